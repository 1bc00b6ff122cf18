#include "store/loginentry.h"

#include "store/globaldb.h"
#include "store/screenname.h"

#include <algorithm>

namespace LoginEntry {

QString cleaned(const QString &typed)
{
    QString text = typed;
    text.remove(QLatin1Char('@'));
    return text.trimmed();
}

Verdict check(const QString &login, const QStringList &listed)
{
    if (login.isEmpty())
        return Verdict::Empty;
    if (!GlobalDb::isValidLogin(login))
        return Verdict::Invalid;
    const bool taken = std::any_of(listed.begin(), listed.end(), [&](const QString &other) {
        return other.compare(login, Qt::CaseInsensitive) == 0;
    });
    return taken ? Verdict::Taken : Verdict::Ok;
}

QString messageKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return QString();
    case Verdict::Empty:
        return QStringLiteral("Module1.You_must_enter_your_Twit");
    case Verdict::Invalid:
        return QStringLiteral("Module1.You_have_entered_an_invali");
    case Verdict::Taken:
        return QStringLiteral("Module1.This_account_is_listed_alr");
    }
    return QString();
}

Typing typing(const QString &text)
{
    // A text that may still grow into a screen name: allowed characters only,
    // at most 15 (a reserved name is refused only when the login is added).
    const QString clean = cleaned(text);
    if (ScreenName::isPrefix(clean))
        return Typing{clean, false};
    return Typing{QString(), true};
}

} // namespace LoginEntry
