/*
 * Checks that isAsciiDigits accepts only a non-empty run of ASCII 0 to 9, refusing signs, spaces,
 * letters and other scripts' digits, and that asciiDigitsValue gives a number only when the text
 * is such a run and fits in qint64.
 */
#include "platform/asciidigits.h"

#include <QString>

#include <gtest/gtest.h>

TEST(AsciiDigits, OnlyPlainDigitsThatFitCount)
{
    struct Case
    {
        const char *text;
        bool digits;
        std::optional<qint64> value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"9223372036854775807", true, Q_INT64_C(9223372036854775807)},
        {"9223372036854775808", true, std::nullopt}, // digits, but too large for an id
        {"", false, std::nullopt},
        {"+1", false, std::nullopt},
        {"-1", false, std::nullopt},
        {" 1", false, std::nullopt},
        {"1a", false, std::nullopt},
        {"\xD9\xA1", false, std::nullopt}, // ARABIC-INDIC DIGIT ONE
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isAsciiDigits(text), c.digits) << c.text;
        EXPECT_EQ(asciiDigitsValue(text), c.value) << c.text;
    }
}
