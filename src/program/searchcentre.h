#pragma once
// The searches of the work pages and what the people pages share: the
// program side of every search run (SearchHost) and how a page reaches an
// account's requests. The program owns the one centre (Program::searches())
// and hands it to the pages through their PageContext.
//
// Searches: one per account at a time. start() refuses while the account
// runs any search (the user stops it or waits), so two searches never share
// one account's `tempsearch`. Each run gets a host of its own that knows the
// account and kind it runs for and holds the run's stop flag (the page's Stop
// sets it). What a run does to its page (wheel, status, Search Now) is kept
// per account and kind; the page attached to a kind is shown the state of the
// shown account. When a run ends with results, shownResultsReady() follows if
// its account is still shown, then resultsReady() names its account.
//
// Ending: stopAll() asks every run to stop; allEnded() says whether their
// threads have ended; joinEnded() joins those. The shutdown polls the two from
// the event loop; the destructor stops and joins what still runs.
//
// Thread: GUI thread only. The hosts' calls come on the runs' threads and
// reach the centre through UiBridge, in order.
#include "search/accountrun.h"
#include "search/searchhost.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AccountSession;
class SearchRun;
class TaskList;

class SearchCentre final : public QObject
{
    Q_OBJECT
public:
    // Its runs' one-shot work (the people pages' loads and downloads, the
    // trends fetch) runs on `tasks`, the program's one list.
    explicit SearchCentre(TaskList &tasks, QObject *parent = nullptr);
    ~SearchCentre() override;

    // The account a run or download works for. Default: the session's worker
    // signs the requests; tests replace it.
    using AccountOf = std::function<SearchAccount(AccountSession *session)>;
    AccountOf accountOf;
    // The raw reply view (empty: nothing is shown).
    std::function<void(const QString &body)> rawReply;

    // What a search page shows of a run of its kind.
    struct PageState
    {
        bool busy = false;         // the progress wheel
        bool statusVisible = true; // the status text
        QString status;
        bool startEnabled = true; // Search Now
    };
    // The page of `kind` shows what it is given; it is given the shown
    // account's state now and whenever that changes.
    using View = std::function<void(const PageState &state)>;
    void attach(SearchKind kind, View view);

    using MakeRun = std::function<std::unique_ptr<SearchRun>(SearchHost &host, SearchAccount account)>;
    // Starts a run of `kind` for the session. Returns the empty text when it
    // started, else the message to show: no account, a search of the account
    // running, or the run's own refusal (AccountRun::begin). A run that then
    // cannot open the account's database ends as a failed run does: Search
    // Now on again, its message told.
    QString start(SearchKind kind, AccountSession *session, const MakeRun &make);
    // The page's Stop: the account's run of `kind` stops at its next check;
    // the status reads "Stopping..." either way.
    void stop(SearchKind kind, AccountSession *session);
    // Why an account's searches stop without the user's Stop.
    enum class AccountStop { Removed, Renamed };
    // The login's account is removed or renamed: every run of it stops at its
    // next check and delivers nothing, and so does the trends fetch when that
    // account is the one shown. A run that was going is told stopped, with
    // its account and why (once: not a run that was asked to stop before).
    void stopAccount(const QString &login, AccountStop why);
    // Whether a search of the login runs.
    bool running(const QString &login) const;
    // Runs not yet reaped (any account).
    int runCount() const { return int(m_runs.size()); }
    // The program's one task list, on which the pages' searches and loads run.
    TaskList &tasks() { return m_tasks; }

    // Asks every run to stop; never blocks.
    void stopAll();
    // True when no run's thread is running.
    bool allEnded() const;
    // Joins and drops the runs whose thread has ended.
    void joinEnded() { reap(); }

    // The account the window shows (null: none): the pages show its state.
    void setShown(AccountSession *session);
    const QString &shownLogin() const { return m_shown; }

signals:
    // A run of `login` emptied the results / ended with results to show.
    void resultsCleared(const QString &login);
    void resultsReady(const QString &login);
    // A run of the shown account ended with results: the results page shows.
    void shownResultsReady();

private:
    class RunHost;
    struct Run
    {
        quint64 id = 0;
        QString login;
        SearchKind kind = SearchKind::Keyword;
        std::unique_ptr<RunHost> host;
        std::unique_ptr<SearchRun> run;
    };

    PageState &state(const QString &login, SearchKind kind);
    void changed(const QString &login, SearchKind kind);
    void show(SearchKind kind);
    void reap();

    TaskList &m_tasks;
    std::array<View, 5> m_views{};
    QHash<QString, std::array<PageState, 5>> m_states; // by login in lower case
    std::vector<Run> m_runs;
    QString m_shown; // lower case
    quint64 m_nextId = 1;
    QTimer m_reaper;
};
