#include "windows/updatecheck.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/postingcontext.h"

#include <optional>

namespace UpdateCheck {

namespace {

// The body of a 200 reply; nothing for any other outcome.
std::optional<QString> get(const QString &path)
{
    MyCURL transfer;
    transfer.setOptionURL(Endpoints::get().webService + path);
    transfer.setOptionTimeOut(kTimeOutSeconds);
    if (transfer.Perform() != 0 || transfer.GetInfoResponseCode() != 200)
        return std::nullopt;
    return QString::fromUtf8(transfer.output);
}

} // namespace

bool leadingBuild(const QString &version, double *number)
{
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty() || !trimmed.front().isDigit())
        return false;
    *number = Posting::leadingNumber(trimmed);
    return true;
}

Outcome run(int buildNumber)
{
    Outcome outcome;
    const std::optional<QString> version = get(QStringLiteral("/plumora/version4.php"));
    double newest = 0;
    if (!version || !leadingBuild(*version, &newest))
        return outcome;
    outcome.version = *version;
    if (!(double(buildNumber) < newest)) {
        outcome.kind = Kind::Latest;
        return outcome;
    }
    const std::optional<QString> changelog = get(QStringLiteral("/plumora/changelog4.txt"));
    outcome.changelog = changelog.value_or(QString());
    outcome.kind = changelog && changelog->contains(QLatin1String("mandatory"), Qt::CaseInsensitive)
                       ? Kind::Mandatory
                       : Kind::Optional;
    return outcome;
}

QUrl installerUrl()
{
#if defined(Q_OS_MACOS)
    const char *file = "/plumora/plumora4.dmg";
#elif defined(Q_OS_WIN)
    const char *file = "/plumora/plumora4.exe";
#else
    const char *file = "/plumora/plumora4-x86.zip";
#endif
    return QUrl(Endpoints::get().webService + QLatin1String(file));
}

} // namespace UpdateCheck
