/*
 * Binds account settings keys to typed values through kRows, where each row gives a stored key,
 * its kind and, for a popup, its number of menu rows. parse and format convert one stored text to
 * a Value of that kind and back, and defaultValue parses the key's default text. load and save
 * walk the table in order, so the value list is indexed like kRows. load yields one value per row,
 * using the default for a missing or malformed text, and save expects that same list back.
 */
#include "account/settingsbinding.h"

#include "store/storedtext.h"

#include <QStringList>

namespace SettingsBinding {

namespace {
using K = Kind;

// clang-format off
constexpr Row kRows[] = {
    {"_bool_automatedtimes",  K::Check},
    {"_starttime",            K::Time},
    {"_endtime",              K::Time},
    {"_updatelists",          K::Check},
    {"_updatelistsmindelay",  K::Text},
    {"_updatelistsmaxdelay",  K::Text},
    {"_dataonlogin",          K::Check},
    {"_datadays",             K::Text},
    {"_useproxies",           K::Check},
    {"_waittounfollow",       K::Check},
    {"_unfollowdays",         K::Text},
    {"_thankyoucheckmin",     K::Text},
    {"_thankyoucheckmax",     K::Text},
    {"_dmorder",              K::Popup, 3},
    {"_dmstosend",            K::Text},
    {"_dmdelaymin",           K::Text},
    {"_dmdelaymax",           K::Text},
    {"_tweetdelaymin",        K::Text},
    {"_tweetdelaymax",        K::Text},
    {"_tweetlimit",           K::Text},
    {"_tweetorder",           K::Check},
    {"_tweetrecurring",       K::Check},
    {"_rsstweetdelaymin",     K::Text},
    {"_rsstweetdelaymax",     K::Text},
    {"_rsstweetlimit",        K::Text},
    {"_rssshortenurl",        K::Check},
    {"_retweetdelaymin",      K::Text},
    {"_retweetdelaymax",      K::Text},
    {"_retweetorder",         K::Check},
    {"_retweetlimit",         K::Text},
    {"_whotounfollow",        K::Check},
    {"_unfollowlang",         K::Popup, 29},
    {"_unfollowinactivedays", K::Text},
    {"_unfollowtalk",         K::Text},
    {"_unfollowquiet",        K::Text},
};
// clang-format on

// A whole number of ASCII digits (no sign, no blanks), at most `maxDigits` long.
std::optional<int> digits(const QString &text, int maxDigits)
{
    // Empty and over-long texts are refused before the loop, so with the limits of 2 and 3 used
    // here the result stays below 1000.
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int n = 0;
    for (const QChar c : text) {
        // Any non-digit, including a sign, a blank or a non-ASCII digit, rejects the whole text.
        // Example: "07" gives 7, and "+7" gives nothing.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}
} // namespace

std::span<const Row> rows()
{
    return kRows;
}

std::optional<Value> parse(const Row &row, const QString &stored)
{
    switch (row.kind) {
    case Kind::Check:
        if (stored.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return Value(true);
        if (stored.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return Value(false);
        return std::nullopt;
    case Kind::Text:
        return Value(stored);
    case Kind::Popup: {
        // "-1" is checked first because the digit reader refuses the sign; it is the one value
        // allowed below zero.
        if (stored == QLatin1String("-1"))
            return Value(-1);
        const std::optional<int> index = digits(stored, 3);
        // The index must name a row of the menu: for _dmorder, with 3 rows, "2" parses and "3"
        // does not.
        if (!index || *index >= row.popupRows)
            return std::nullopt;
        return Value(*index);
    }
    case Kind::Time: {
        const QStringList parts = stored.split(QLatin1Char(':'));
        if (parts.size() != 2)
            return std::nullopt;
        const std::optional<int> hour = digits(parts[0], 2);
        const std::optional<int> minute = digits(parts[1], 2);
        // Example: "9:05" gives 09:05, while "24:00", "9" and "009:30" are refused.
        if (!hour || !minute || *hour > 23 || *minute > 59)
            return std::nullopt;
        return Value(QTime(*hour, *minute));
    }
    }
    return std::nullopt;
}

QString format(const Row &row, const Value &value)
{
    switch (row.kind) {
    case Kind::Check:
        // Each case expects the Value alternative that matches its kind; any other alternative
        // makes std::get throw.
        return StoredText::Bool2Str(std::get<bool>(value));
    case Kind::Text:
        return std::get<QString>(value);
    case Kind::Popup:
        return QString::number(std::get<int>(value));
    case Kind::Time: {
        const QTime t = std::get<QTime>(value);
        // There is no zero padding, so 09:05 is written "9:5". parse reads it back, since each
        // part has one or two digits.
        return QString::number(t.hour()) + QLatin1Char(':') + QString::number(t.minute());
    }
    }
    return QString();
}

Value defaultValue(const Row &row)
{
    const QString key = QString::fromLatin1(row.key);
    // The first default for the key that parses is used; a default that does not parse is skipped.
    for (const auto &[k, v] : AccountSettings::defaults())
        if (k == key)
            if (std::optional<Value> value = parse(row, v))
                return *value;
    // Every bound key has a well-formed default; this is never reached.
    Q_ASSERT(false);
    return Value(QString());
}

QList<Value> load(const QHash<QString, QString> &stored)
{
    QList<Value> out;
    for (const Row &row : rows()) {
        const auto it = stored.constFind(QString::fromLatin1(row.key));
        if (row.kind == Kind::Check) {
            // As the worker reads the same text: on for "true" in any letter
            // case, off for anything else and for a key without a value.
            out.append(Value(it != stored.constEnd() && StoredText::Str2Bool(*it)));
            continue;
        }
        // A missing key and a text of the wrong form both fall back to the default.
        std::optional<Value> value = it == stored.constEnd() ? std::nullopt : parse(row, *it);
        out.append(value ? *value : defaultValue(row));
    }
    return out;
}

AccountSettings::Pairs save(const QList<Value> &values)
{
    AccountSettings::Pairs out;
    const std::span<const Row> all = rows();
    Q_ASSERT(values.size() == qsizetype(all.size()));
    // Stopping at the shorter of the two keeps indexing in range when the sizes differ and the
    // assert is compiled out. Extra rows or values are then not saved.
    for (std::size_t i = 0; i < all.size() && i < std::size_t(values.size()); ++i)
        out.append({QString::fromLatin1(all[i].key), format(all[i], values[qsizetype(i)])});
    return out;
}

} // namespace SettingsBinding
