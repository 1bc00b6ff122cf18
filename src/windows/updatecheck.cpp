/*
 * Runs the update check as two plain GETs on the web-service host: first the version text and
 * then, only for a newer build, the change log. get() folds each transfer into a Reply, and run()
 * turns the replies into an Outcome kind.
 */
#include "windows/updatecheck.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/postingcontext.h"

#include <optional>

namespace UpdateCheck {

namespace {

struct Reply
{
    bool answered = false;       // a server answered, with any status
    std::optional<QString> body; // the body of a 200 reply
};

Reply get(const QString &path)
{
    MyCURL transfer;
    transfer.setOptionURL(Endpoints::get().webService + path);
    transfer.setOptionTimeOut(kTimeOutSeconds);
    if (transfer.Perform() != 0)
        return {};
    if (transfer.GetInfoResponseCode() != 200)
        return {true, std::nullopt};
    return {true, QString::fromUtf8(transfer.output)};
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
    if (!Endpoints::hosted(Endpoints::get().webService)) {
        outcome.kind = Kind::NoService;
        return outcome;
    }
    const Reply reply = get(QStringLiteral("/plumora/version4.php"));
    // A 200 reply with an empty body counts as unreachable, while another status falls through to
    // Failed below.
    if (!reply.answered || (reply.body && reply.body->isEmpty())) {
        outcome.kind = Kind::Unreachable;
        return outcome;
    }
    const std::optional<QString> &version = reply.body;
    double newest = 0;
    // Example with build 412: a reply of "413" goes on to the change log, "412" gives Latest, and
    // "v413" fails the leading-digit test and leaves Failed. The version is stored untrimmed.
    if (!version || !leadingBuild(*version, &newest))
        return outcome;
    outcome.version = *version;
    if (!(double(buildNumber) < newest)) {
        outcome.kind = Kind::Latest;
        return outcome;
    }
    // A failed change-log request still gives Optional, with an empty change log.
    const std::optional<QString> changelog = get(QStringLiteral("/plumora/changelog4.txt")).body;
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
