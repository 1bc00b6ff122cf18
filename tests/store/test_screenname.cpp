/*
 * Runs ScreenName::isValid and ScreenName::isPrefix over one table of texts, each case stating the
 * expected answer of both.
 */
#include "store/screenname.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// valid says the text is a complete screen name; prefix says it could still be the start of one.
// The empty text is a prefix but not valid.
struct NameCase
{
    const char *name;
    const char16_t *text;
    bool valid;
    bool prefix;
};

class ScreenNameTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(ScreenNameTest, ValidAndPrefixAgree)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(ScreenName::isValid(text), GetParam().valid);
    EXPECT_EQ(ScreenName::isPrefix(text), GetParam().prefix);
}

// Only ASCII letters, digits and underscore pass, up to fifteen characters. Sixteen characters
// fail both checks, as do accented letters and full-width digits.
INSTANTIATE_TEST_SUITE_P(
    Names, ScreenNameTest,
    testing::Values(NameCase{"Empty", u"", false, true}, NameCase{"OneLetter", u"a", true, true},
                    NameCase{"DigitsOnly", u"12345", true, true},
                    NameCase{"FifteenCharacters", u"abcdefghij_1234", true, true},
                    NameCase{"SixteenCharacters", u"abcdefghij_12345", false, false},
                    NameCase{"Hyphen", u"a-b", false, false}, NameCase{"Space", u"a b", false, false},
                    NameCase{"AtSign", u"@a", false, false},
                    NameCase{"TrailingLineFeed", u"gate\n", false, false},
                    NameCase{"AccentedLetter", u"caf\u00e9", false, false},
                    NameCase{"FullWidthDigit", u"a\uff11", false, false}),
    [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

} // namespace
