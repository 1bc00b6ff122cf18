/*
 * Works out what the accounts overview screen shows and forwards its commands to account workers.
 * onOffButton picks the button from a row's status text, contextMenu builds the row menu, and
 * profileUrl forms the profile address. turnOn and loadLists both go through serving, which checks
 * the worker before any request is made. turnOff looks the worker up on its own. None of the
 * commands waits for the worker: each reports an Outcome at once.
 */
#include "worker/accountsoverview.h"

#include "platform/endpoints.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "worker/userthread.h"

namespace AccountsOverview {

namespace {
// The worker of a login that can still serve a request; the outcome otherwise.
std::shared_ptr<userthread> serving(UserThreads &threads, const QString &login, Outcome &outcome)
{
    std::shared_ptr<userthread> worker = threads.find(login);
    if (!worker) {
        outcome = Outcome::NoSuchAccount;
        return nullptr;
    }
    // A worker whose thread has ended would never pick up the request flag, so it is reported as
    // WorkerEnded rather than given a request.
    if (worker->state() == WorkerThread::State::Ended) {
        outcome = Outcome::WorkerEnded;
        return nullptr;
    }
    outcome = Outcome::Done;
    return worker;
}
} // namespace

OnOffButton onOffButton(const QString &status)
{
    // The status is compared with the catalogue's current text, so it must match exactly; any
    // other status, including an empty one, falls through to the turn-off button.
    if (status == Text::get(u"Module1.Login_Failed"))
        return {QStringLiteral("login"), QStringLiteral("Module1.Retry_Login"), OnOffButton::Command::Login};
    // A failed login and a turned-off account both lead to Command::Login; only the icon and
    // caption differ.
    if (status == Text::get(u"Module1.Turned_Off"))
        return {QStringLiteral("enableuser1"), QStringLiteral("Module1.Turn_Account_On"),
                OnOffButton::Command::Login};
    return {QStringLiteral("disableuser1"), QStringLiteral("Module1.Turn_Account_Off"),
            OnOffButton::Command::TurnOff};
}

QList<MenuItem> contextMenu(bool loggedIn)
{
    QList<MenuItem> items{{QStringLiteral("Module1.Open_User"), QStringLiteral("open")},
                          {QStringLiteral("Module1.Visit_Twitter_Profile"), QStringLiteral("profile")}};
    if (loggedIn) {
        items.append({QStringLiteral("Module1.Turn_Account_Off"), QStringLiteral("turnoff")});
        items.append({QStringLiteral("Module1.Update_Followers_Followin"), QStringLiteral("loadlists")});
    } else {
        items.append({QStringLiteral("Module1.Turn_Account_On"), QStringLiteral("turnon")});
    }
    return items;
}

QUrl profileUrl(const QString &login)
{
    // An empty QUrl stands for "nothing to open" and is also returned when the endpoint's scheme
    // is neither http nor https.
    if (!GlobalDb::isValidLogin(login))
        return QUrl();
    QUrl url(Endpoints::get().web);
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return QUrl();
    // One path segment, percent-encoded whatever it holds.
    url.setPath(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(login)), QUrl::StrictMode);
    return url;
}

Outcome turnOn(UserThreads &threads, const QString &login)
{
    // serving sets outcome on every path, so it is always assigned before it is returned.
    Outcome outcome;
    if (const auto worker = serving(threads, login, outcome))
        worker->request(userthread::Request::Login);
    return outcome;
}

Outcome loadLists(UserThreads &threads, const QString &login)
{
    Outcome outcome;
    if (const auto worker = serving(threads, login, outcome))
        worker->request(userthread::Request::LoadLists);
    return outcome;
}

Outcome turnOff(UserThreads &threads, const QString &login)
{
    // Unlike turnOn and loadLists, turnOff skips serving, so a worker whose thread has ended still
    // gets DisableAcct, and only a missing worker is reported.
    const std::shared_ptr<userthread> worker = threads.find(login);
    if (!worker)
        return Outcome::NoSuchAccount;
    worker->actions().DisableAcct();
    return Outcome::Done;
}

} // namespace AccountsOverview
