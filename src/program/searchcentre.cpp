/*
 * Keeps one record per search run (id, login, kind, host and the run itself), the page state of
 * each account per kind, and one view per kind. start() refuses a second run for an account, makes
 * the run's host and run, turns Search Now off and starts a 100 ms reaper. Each host posts its
 * calls to the GUI thread through UiBridge; those calls change the run account's PageState, and
 * changed() redraws the attached view only when that account is the shown one. reap() frees the
 * runs whose threads have ended and joined, and stops the timer once none remain.
 */
#include "program/searchcentre.h"

#include "platform/task.h"
#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "search/searchrun.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"
#include "worker/searchaccount.h"
#include "worker/userthread.h"

#include <atomic>

namespace {

// The kind's underlying value is the slot in the five-slot view and state arrays, so each kind's
// value must be below five.
int index(SearchKind kind)
{
    return int(kind);
}

} // namespace

// The window side of one run: every call is posted to the centre with the
// account and kind of the run; the stop flag is the run's own.
class SearchCentre::RunHost final : public SearchHost
{
public:
    RunHost(SearchCentre *centre, QString login) : m_centre(centre), m_login(std::move(login)) {}

    // Written on the GUI thread by stop(), stopAccount() and stopAll(), and read on the run's
    // thread through stopRequested(), hence atomic.
    std::atomic_bool stop{false};

    void setBusyVisible(SearchKind kind, bool visible) override
    {
        page(kind, [visible](PageState &s) { s.busy = visible; });
    }
    void setStatusVisible(SearchKind kind, bool visible) override
    {
        page(kind, [visible](PageState &s) { s.statusVisible = visible; });
    }
    void setStatusText(SearchKind kind, const QString &text) override
    {
        page(kind, [text](PageState &s) { s.status = text; });
    }
    void setStartEnabled(SearchKind kind, bool enabled) override
    {
        page(kind, [enabled](PageState &s) { s.startEnabled = enabled; });
    }
    // The kind is ignored: the host belongs to one run, so its flag is that run's flag.
    bool stopRequested(SearchKind) const override { return stop.load(); }

    void clearSearchResults() override
    {
        // The login is copied into the queued call, so the call does not read the host, which
        // reap() may already have freed.
        post([login = m_login](SearchCentre &c) { emit c.resultsCleared(login); });
    }
    void showSearchResults() override
    {
        post([login = m_login](SearchCentre &c) {
            // The results page shows the shown account's results; a search
            // of another account leaves its results for when it is shown.
            if (login.compare(c.m_shown, Qt::CaseInsensitive) == 0)
                emit c.shownResultsReady();
            // Emitted for every account, shown or not, after shownResultsReady() when there is
            // one.
            emit c.resultsReady(login);
        });
    }
    void showRawReply(const QString &body) override
    {
        post([body](SearchCentre &c) {
            // An empty rawReply means no raw reply view, and the body is dropped.
            if (c.rawReply)
                c.rawReply(body);
        });
    }
    void showMessage(const QString &text) override
    {
        post([text](SearchCentre &c) { UserMessages::showModal(&c, text); });
    }

    // A search shows no progress window.
    void setDownloadMaximum(int) override {}
    void setDownloadValue(int) override {}
    void setDownloadLabel(const QString &) override {}
    bool downloadStopRequested() const override { return false; }
    void closeDownloadWindow() override {}

private:
    // The centre travels as a QPointer, so a call queued after the centre is destroyed finds it
    // null and is dropped.
    void post(std::function<void(SearchCentre &)> call)
    {
        const QPointer<QObject> centre = m_centre;
        UiBridge::post(centre, [centre, call = std::move(call)] {
            if (centre)
                call(*static_cast<SearchCentre *>(centre.data()));
        });
    }
    // The state of an account that is not shown is still updated, so the page shows it once that
    // account becomes the shown one.
    void page(SearchKind kind, std::function<void(PageState &)> change)
    {
        post([login = m_login, kind, change = std::move(change)](SearchCentre &c) {
            change(c.state(login, kind));
            c.changed(login, kind);
        });
    }

    QPointer<QObject> m_centre; // made on the GUI thread, read there only
    const QString m_login;
};

SearchCentre::SearchCentre(TaskList &tasks, QObject *parent) : QObject(parent), m_tasks(tasks)
{
    // A null session gives a default SearchAccount, which is not valid, so AccountRun::begin()
    // refuses it.
    accountOf = [](AccountSession *session) {
        return session ? searchAccountOf(workerOf(session->worker())) : SearchAccount();
    };
    // The reaper runs only while runs exist: start() starts it and reap() stops it when the list
    // is empty.
    m_reaper.setInterval(100);
    connect(&m_reaper, &QTimer::timeout, this, &SearchCentre::reap);
}

SearchCentre::~SearchCentre()
{
    // A stop aborts a run's transfer and ends its waits, so the joins are short.
    for (Run &r : m_runs)
        r.run->requestStop();
    // Every run is asked to stop before any join, so the runs wind down together instead of one
    // after another.
    for (Run &r : m_runs)
        r.run->wait(-1);
}

void SearchCentre::attach(SearchKind kind, View view)
{
    m_views[size_t(index(kind))] = std::move(view);
    show(kind);
}

QString SearchCentre::start(SearchKind kind, AccountSession *session, const MakeRun &make)
{
    // Runs that have already ended are dropped first; running() below ignores ended runs in any
    // case.
    reap();
    if (!session)
        return Text::get(u"Module1.You_must_select_a_user_f");
    const QString login = session->login();
    // Logins are compared case-insensitively, so "Bob" and "bob" count as one account.
    if (running(login))
        return Text::get(u"App.kSearch_running");

    Run r;
    r.id = m_nextId++;
    r.login = login;
    r.kind = kind;
    r.host = std::make_unique<RunHost>(this, login);
    // The run keeps a reference to *r.host, which must outlive it; an empty accountOf gives an
    // invalid account, which begin() refuses.
    r.run = make(*r.host, accountOf ? accountOf(session) : SearchAccount());
    // On a refusal, r goes out of scope with its host and run, and the page state is left
    // untouched.
    if (const QString refused = r.run->begin(); !refused.isEmpty())
        return refused;

    // Search Now stays off until the run ends (the run turns it on again).
    PageState &s = state(login, kind);
    s.startEnabled = false;
    changed(login, kind);
    // Moving the unique_ptr keeps the RunHost at the same address, so the run's reference stays
    // valid when the vector reallocates.
    m_runs.push_back(std::move(r));
    m_reaper.start();
    return QString();
}

void SearchCentre::stop(SearchKind kind, AccountSession *session)
{
    if (!session)
        return;
    const QString login = session->login();
    // Only the host flag is set, without requestStop(), so the run stops when it next checks
    // stopRequested().
    for (Run &r : m_runs)
        if (r.kind == kind && r.login.compare(login, Qt::CaseInsensitive) == 0)
            r.host->stop = true;
    state(login, kind).status = Text::get(u"Module1.Stopping");
    changed(login, kind);
}

void SearchCentre::stopAccount(const QString &login, AccountStop why)
{
    // exchange() both sets the flag and reports whether it was already set, so a run already asked
    // to stop is not told again. A run that has ended still gets its flag set, because the login
    // test comes first.
    for (Run &r : m_runs) {
        if (r.login.compare(login, Qt::CaseInsensitive) != 0 || r.host->stop.exchange(true) ||
            r.run->state() == WorkerThread::State::Ended)
            continue;
        const QString text = Text::get(why == AccountStop::Removed ? u"App.kSearch_stopped_removed"
                                                                   : u"App.kSearch_stopped_renamed")
                                 .arg(r.login);
        // Told from the event loop: the stop comes in the middle of the
        // removal or the rename.
        UiBridge::post(this, [this, text] { UserMessages::showModal(this, text); });
    }
    // m_shown is lower case, so the comparison must ignore case.
    if (login.compare(m_shown, Qt::CaseInsensitive) == 0)
        m_tasks.stop(QStringLiteral("trends"));
}

void SearchCentre::stopAll()
{
    // The flag serves the host's stop checks; requestStop() is the thread's own stop, which aborts
    // a transfer.
    for (Run &r : m_runs) {
        r.host->stop = true;
        r.run->requestStop();
    }
}

bool SearchCentre::allEnded() const
{
    for (const Run &r : m_runs)
        if (r.run->state() != WorkerThread::State::Ended)
            return false;
    // An empty list counts as all ended.
    return true;
}

bool SearchCentre::running(const QString &login) const
{
    for (const Run &r : m_runs)
        if (r.login.compare(login, Qt::CaseInsensitive) == 0 && r.run->state() != WorkerThread::State::Ended)
            return true;
    return false;
}

void SearchCentre::setShown(AccountSession *session)
{
    // Stored in lower case, so changed() can compare logins with ==.
    m_shown = session ? session->login().toLower() : QString();
    for (int k = 0; k < int(m_views.size()); ++k)
        show(SearchKind(k));
}

SearchCentre::PageState &SearchCentre::state(const QString &login, SearchKind kind)
{
    // operator[] adds default states for a login not seen before: not busy, status visible, Search
    // Now on.
    return m_states[login.toLower()][size_t(index(kind))];
}

void SearchCentre::changed(const QString &login, SearchKind kind)
{
    // Both sides are lower case; an empty m_shown matches no login that has a run.
    if (login.toLower() == m_shown)
        show(kind);
}

void SearchCentre::show(SearchKind kind)
{
    const View &view = m_views[size_t(index(kind))];
    // Kinds with no attached view are skipped; with no shown account, the view gets a default
    // PageState.
    if (view)
        view(m_shown.isEmpty() ? PageState() : state(m_shown, kind));
}

void SearchCentre::reap()
{
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        // A run is freed once its thread has left, looked at again by the
        // reaper until then: joining a thread still leaving would block.
        if (it->run->state() == WorkerThread::State::Ended && it->run->tryJoin()) {
            // erase() returns the next element, so the loop does not advance past it a second
            // time.
            it = m_runs.erase(it);
        } else {
            ++it;
        }
    }
    if (m_runs.empty())
        m_reaper.stop();
}
