/*
 * Checks that TextEncoding::GetEncodingByName finds common encodings whatever their letter case
 * and rejects unknown, empty and special names. It also checks that a found encoding decodes bytes
 * correctly and reports its canonical name.
 */
#include "platform/textencoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, EncodingByName)
{
    struct Case
    {
        const char *name;
        bool found;
    } cases[] = {
        {"UTF-8", true},         {"utf-8", true},        {"ISO-8859-1", true}, {"iso-8859-1", true},
        {"UTF-16LE", true},      {"windows-1252", true}, {"none", false},      {"", false},
        {"no-such-code", false}, {"Locale", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextEncoding::GetEncodingByName(c.name).isValid(), c.found) << c.name;

    EXPECT_EQ(TextEncoding::GetEncodingByName("UTF-8").decode(QByteArray("caf\xC3\xA9")),
              QString::fromUtf8("café"));
    EXPECT_EQ(TextEncoding::GetEncodingByName("ISO-8859-1").decode(QByteArray("caf\xE9")),
              QString::fromUtf8("café"));
    // Byte 0x80 differs between windows-1252 and ISO-8859-1, so this case shows the two encodings
    // are kept apart.
    EXPECT_EQ(TextEncoding::GetEncodingByName("Windows-1252").decode(QByteArray("\x80 5")),
              QString::fromUtf8("€ 5"));
    // Decoding with an invalid encoding gives empty text, not the input bytes.
    EXPECT_EQ(TextEncoding::GetEncodingByName("none").decode(QByteArray("x")), QString());
    EXPECT_EQ(TextEncoding::GetEncodingByName("iso-8859-1").name(), "ISO-8859-1");
}
