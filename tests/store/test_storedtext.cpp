/*
 * StoredText must give the same quoting and Boolean-text results as the Module1 tests: only double
 * quotes are doubled, and only true in any letter case reads as true.
 */
#include "store/storedtext.h"

#include <gtest/gtest.h>

using namespace StoredText;

TEST(StoredText, DbQuoteDoublesDoubleQuotesOnly)
{
    EXPECT_EQ(DbQuote("plain 'single'"), "plain 'single'");
    EXPECT_EQ(DbQuote("\""), "\"\"");
    EXPECT_EQ(DbQuote("a\"b\"\"c"), "a\"\"b\"\"\"\"c");
    EXPECT_EQ(DbQuote(""), "");
}

TEST(StoredText, BooleanTexts)
{
    for (const char *t : {"true", "True", "TRUE", "tRuE"})
        EXPECT_TRUE(Str2Bool(t)) << t;
    for (const char *t : {"", "1", "yes", " true", "true ", "false", "truex"})
        EXPECT_FALSE(Str2Bool(t)) << t;
    EXPECT_EQ(Bool2Str(true), "true");
    EXPECT_EQ(Bool2Str(false), "false");
}
