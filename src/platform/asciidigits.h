#pragma once
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Checks for texts that must be plain decimal numbers, such as ids: ASCII
// digits only, no sign, no blanks, no other scripts' digits.
//
// Thread: any; values only.

// True when the text is one or more ASCII digits and nothing else.
inline bool isAsciiDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The value of a text of ASCII digits that fits a signed 64-bit number;
// nothing for any other text.
inline std::optional<qint64> asciiDigitsValue(QStringView text)
{
    if (!isAsciiDigits(text))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}
