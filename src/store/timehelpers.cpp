#include "store/timehelpers.h"

#include <QStringList>

namespace Module1 {

namespace {

// Month number 1..12 of a three-letter month name, letter case ignored;
// anything else reads as January.
int monthNumber(const QString &field)
{
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (field.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 1;
}

// The value of a field of 1..maxDigits ASCII digits, or -1.
int digitsValue(QStringView field, int minDigits, int maxDigits)
{
    if (field.size() < minDigits || field.size() > maxDigits)
        return -1;
    int v = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// The GMT moment of the given calendar fields, or an invalid value when they
// do not form a date ("2019", 7, "13", "02:27:47").
QDateTime gmtFromFields(const QString &yearField, int month, const QString &dayField,
                        const QString &timeField)
{
    const int year = digitsValue(yearField, 4, 4);
    const int day = digitsValue(dayField, 1, 2);
    const QStringList hms = timeField.split(u':');
    if (year < 0 || day < 0 || hms.size() != 3)
        return {};
    const int h = digitsValue(hms[0], 1, 2);
    const int m = digitsValue(hms[1], 1, 2);
    const int s = digitsValue(hms[2], 1, 2);
    const QDate date(year, month, day);
    const QTime time(h, m, s);
    if (h < 0 || m < 0 || s < 0 || !date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QDateTime twittertime(const QString &text)
{
    const QStringList f = text.split(u' ');
    if (f.size() != 6)
        return {};
    const QDateTime gmt = gmtFromFields(f[5], monthNumber(f[1]), f[2], f[3]);
    // Local time at the offset in effect at that moment (daylight saving included).
    return gmt.isValid() ? gmt.toLocalTime() : QDateTime();
}

QDateTime headertime(const QString &text)
{
    const QStringList f = text.split(u' ');
    if (f.size() != 6)
        return {};
    return gmtFromFields(f[3], monthNumber(f[2]), f[1], f[4]);
}

QString MakeTimeStamp()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

QString sqlDateTime(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString sqlDateTimeOrNow(const QDateTime &at)
{
    return sqlDateTime(at.isValid() ? at : QDateTime::currentDateTime());
}

} // namespace Module1
