#include "service/ratelimit.h"

#include <gtest/gtest.h>

#include <optional>

// The searches read the headers as whole numbers; the list download and the
// profile refresh take each value's leading number. Both tell a missing
// header from 0.
TEST(RateLimitReading, WholeAndLeadingNumbers)
{
    struct Case
    {
        const char *value; // nullptr: no such header
        std::optional<qint64> whole;
        std::optional<qint64> leading;
    };
    const Case cases[] = {
        {"867", 867, 867},
        {" 0 ", 0, 0},
        {"-5", -5, -5},
        {"12abc", std::nullopt, 12},
        {"abc", std::nullopt, 0},
        {"99999999999999999999", std::nullopt, 922337203685477579},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        QByteArray head = "HTTP/1.1 200 OK\r\n";
        if (c.value)
            head += QByteArray("x-rate-limit-remaining: ") + c.value + "\r\n";
        head += "x-rate-limit-reset: 1562984895\r\n\r\n";
        const RateLimit whole = RateLimit::fromHead(head);
        const RateLimit leading = RateLimit::fromHead(head, RateLimit::Reading::LeadingNumber);
        EXPECT_EQ(whole.remaining, c.whole) << (c.value ? c.value : "(missing)");
        EXPECT_EQ(leading.remaining, c.leading) << (c.value ? c.value : "(missing)");
        EXPECT_EQ(whole.reset, 1562984895);
        EXPECT_EQ(leading.reset, 1562984895);
    }
}
