#include "service/percentencoding.h"

#include <gtest/gtest.h>

using namespace PercentEncoding;

TEST(PercentEncoding, PercentEncodings)
{
    const QString unreserved = "ABCXYZabcxyz0123456789-._~";
    EXPECT_EQ(oauthencode(unreserved), unreserved);
    struct Case
    {
        const char *in, *oauth, *url;
    } cases[] = {
        {" ", "%20", "%20"},
        {"+", "%2B", "%2B"},
        {"/", "%2F", "%2F"},
        {"~", "~", "%7E"},
        {"%7E", "%257E", "%257E"},
        {"a=b&c", "a%3Db%26c", "a%3Db%26c"},
        {"é", "%C3%A9", "%C3%A9"},
        {"€", "%E2%82%AC", "%E2%82%AC"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80", "%F0%9F%98%80"},
        {"!*'();:@$,?#[]", "%21%2A%27%28%29%3B%3A%40%24%2C%3F%23%5B%5D",
         "%21%2A%27%28%29%3B%3A%40%24%2C%3F%23%5B%5D"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(oauthencode(QString::fromUtf8(c.in)), c.oauth) << c.in;
        EXPECT_EQ(urlComponentEncode(QString::fromUtf8(c.in)), c.url) << c.in;
    }
}

TEST(PercentEncoding, Dic2Post)
{
    EXPECT_EQ(dic2post({}), "");
    EXPECT_EQ(dic2post({{"z key", "a b~c"}, {"a", "ü&="}, {"m", ""}}), "z key=a%20b%7Ec&a=%C3%BC%26%3D&m=");
}
