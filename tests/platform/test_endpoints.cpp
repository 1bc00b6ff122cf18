// Which service addresses name a host this build has.
#include "platform/endpoints.h"

#include <gtest/gtest.h>

TEST(Endpoints, AHostUnderTheReservedInvalidDomainIsNoHost)
{
    const struct
    {
        const char *address;
        bool hosted;
    } cases[] = {
        {"https://www.plumora.invalid", false},
        {"http://www.plumora.invalid/proxycheck.php", false},
        {"https://WWW.Plumora.INVALID./x", false},
        {"http://invalid/", false},
        {"", false},
        {"http://127.0.0.1:4711", true},
        {"https://api.twitter.com", true},
        {"https://invalid.example.org", true},
        {"https://plumorainvalid", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Endpoints::hosted(QString::fromLatin1(c.address)), c.hosted) << c.address;
}

// This build has no host for the program's own services; the named public
// services keep theirs.
TEST(Endpoints, TheProgramsOwnServicesHaveNoHostInThisBuild)
{
    const EndpointSet e;
    for (const QString &none : {e.webService, e.profileSearch, e.mp3Host})
        EXPECT_FALSE(Endpoints::hosted(none)) << none.toStdString();
    for (const QString &named : {e.api, e.oauth, e.web, e.geocoder})
        EXPECT_TRUE(Endpoints::hosted(named)) << named.toStdString();
}
