#include "platform/ipaddress.h"

#include <gtest/gtest.h>

// What a user may type as an IPv6 proxy, and what only looks like one.
TEST(IPv6Address, TellsAnAddressFromWhatOnlyLooksLikeOne)
{
    const struct
    {
        const char16_t *text;
        bool address;
    } cases[] = {
        {u"::1", true},
        {u"::", true},
        {u"2001:db8::7", true},
        {u"2001:0db8:0000:0000:0000:ff00:0042:8329", true},
        {u"::ffff:10.0.0.1", true},
        {u"fe80::1%eth0", true},
        {u"fe80::1%", true}, // an empty zone, as the address libraries take it
        {u"FE80::A", true},
        {u"", false},
        {u"127.0.0.1", false},
        {u"proxy.example", false},
        {u"h:80", false},
        {u"[::1]", false},
        {u" ::1", false},
        {u"1::2::3", false},
        {u"1:2:3:4:5:6:7:8:9", false},
        {u"12345::1", false},
        {u"::g", false},
        {u"%eth0", false},
        {u"::1\u00e9", false},
        {u"::\u0661", false}, // an Arabic-Indic digit one
    };
    for (const auto &c : cases)
        EXPECT_EQ(isIPv6Address(QString::fromUtf16(c.text)), c.address)
            << QString::fromUtf16(c.text).toStdString();
    // A NUL does not end the text early.
    EXPECT_FALSE(isIPv6Address(QString::fromUtf16(u"::1\0junk", 8)));
}
