#pragma once
// The searches of the work pages and what the people pages share: the
// window side of every search run (SearchHost), the pages' tasks and how a
// page reaches an account's requests.
//
// One centre serves the work-page panel: SearchCentre::of() makes it the
// first time a page asks, as a child of the panel, so the pages share it
// without a global instance.
//
// Searches: one per account at a time. start() refuses while the account
// runs any search (the user stops it or waits), so two searches never share
// one account's `tempsearch`. Each run gets a host of its own that knows the
// account and kind it runs for and holds the run's stop flag (the page's Stop
// sets it). What a run does to its page (wheel, status, Search Now) is kept
// per account and kind, and the page shows the state of the shown account;
// when a run ends with results, resultsReady() names its account, and the
// work panel switches to the search results only if that account is still
// shown.
//
// Thread: GUI thread only. The hosts' calls come on the runs' threads and
// reach the centre through UiBridge, in order.
#include "search/accountrun.h"
#include "search/searchhost.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AccountSession;
class PagePanel;
class PictureButton;
class ProgressWheel;
class QLabel;
class SearchRun;
class TaskList;
struct PageContext;

class SearchCentre final : public QObject
{
    Q_OBJECT
public:
    // The centre of `panel` (made now when it has none). `context` gives the
    // message boxes; the first caller's context is kept.
    static SearchCentre &of(PagePanel *panel, const PageContext *context);
    SearchCentre(PagePanel *panel, const PageContext *context);
    ~SearchCentre() override;

    // The account a run or download works for. Default: the session's worker
    // signs the requests; tests replace it.
    using AccountOf = std::function<SearchAccount(AccountSession *session)>;
    AccountOf accountOf;
    // The raw reply view. Default: the context's raw reply screen.
    std::function<void(const QString &body)> rawReply;

    // The tasks of the people pages (stopped and joined with the centre).
    TaskList &tasks() { return *m_tasks; }

    // A search page's controls for its kind.
    struct Controls
    {
        ProgressWheel *wheel = nullptr;
        QLabel *status = nullptr;
        PictureButton *start = nullptr;
    };
    void attach(SearchKind kind, Controls controls);

    using MakeRun = std::function<std::unique_ptr<SearchRun>(SearchHost &host, SearchAccount account)>;
    // Starts a run of `kind` for the session. Returns the empty text when it
    // started, else the message to show: no account, a search of the account
    // running, or the run's own refusal (AccountRun::begin).
    QString start(SearchKind kind, AccountSession *session, const MakeRun &make);
    // The page's Stop: the account's run of `kind` stops at its next check;
    // the status reads "Stopping..." either way.
    void stop(SearchKind kind, AccountSession *session);
    // The login's account was removed: every run of it stops at its next
    // check and delivers nothing, and so does the trends fetch when that
    // account is the one shown.
    void stopAccount(const QString &login);
    // Whether a search of the login runs.
    bool running(const QString &login) const;
    // Runs not yet ended (any account).
    int runCount() const { return int(m_runs.size()); }

    // The account the window shows (null: none): the pages show its state.
    void setShown(AccountSession *session);

signals:
    // A run of `login` emptied the results / ended with results to show.
    void resultsCleared(const QString &login);
    void resultsReady(const QString &login);

private:
    class RunHost;
    struct PageState
    {
        bool busy = false;
        bool statusVisible = true;
        QString status;
        bool startEnabled = true;
    };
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
    void fromRun(quint64 id, const std::function<void(Run &run)> &apply);
    void reap();

    QPointer<PagePanel> m_panel;
    const PageContext *m_context;
    std::unique_ptr<TaskList> m_tasks;
    std::array<Controls, 5> m_controls{};
    QHash<QString, std::array<PageState, 5>> m_states; // by login in lower case
    std::vector<Run> m_runs;
    QString m_shown; // lower case
    quint64 m_nextId = 1;
    QTimer m_reaper;
};
