#pragma once
// The base of every work page, top-level screen and page-like tool view.
//
// A page is a QWidget that fills one page of a PagePanel (the screens of the
// screen container, the work pages of the work-page container). It is made by
// its factory in the PageRegistry the first time its page is shown, builds its
// controls from its layout table into its own ControlMap, binds them to its
// Controls struct by role (the table's object names appear only in its
// *_layout.cpp file), and connects each control's events to a member function
// named by what it does.
//
// Adding a page (see also pagelist.cpp):
//
//     // followers.h
//     class FollowersPage final : public Page
//     {
//     public:
//         explicit FollowersPage(const PageSetup &setup);
//         void accountSwitched(AccountSession *session) override; // optional
//         void save() override;                                   // optional
//         void load() override;                                   // optional
//     private:
//         void refreshList();
//         struct Controls { PictureButton *refreshButton = nullptr; void bind(const ControlMap &map); } c;
//     };
//
//     // followers_layout.cpp, next to the table:
//     void FollowersPage::Controls::bind(const ControlMap &map)
//     {
//         ControlBinder binder(map);
//         BIND_AS(refreshButton, "RefreshButton");
//     }
//
//     // followers.cpp
//     FollowersPage::FollowersPage(const PageSetup &setup) : Page(setup)
//     {
//         build(followersRows());
//         c.bind(controls());
//         connect(c.refreshButton, &PictureButton::Action, this, &FollowersPage::refreshList);
//     }
//
// Places in a page's table are window coordinates, as for every table; a
// page's own controls name no parent (the page itself is the root).
//
// The shown account: a page is handed the AccountSession of the account the
// window shows (null: no account is shown, a state every page handles) when
// it is built and whenever the window switches accounts. What else it uses of
// the program (the global database, the task list, the searches, the account
// commands) it gets through its PageContext; it never reaches for a global
// instance.
//
// The GUI thread never waits on an account database: a worker may hold an
// account file's write lock for seconds, so every read or write of an account
// file that a page (or a window it opens) makes runs off the GUI thread:
// ordered work (a write, or a read that must see the writes before it) on
// the account's ordered path through AccountSession::write() and
// saveSettings() (a connection of its own), list loads as tasks on the
// account's reader (PeopleAccess::onConnection, ContentList); the
// result comes back through the UI bridge, and a failed
// write is told to the user. Settings are read from the session's settings
// cache (AccountSession::setting()), never from the file.
//
// Thread: GUI thread only.
#include "pages/boundcontrol.h"
#include "platform/widgets/layouttable.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <span>

class AccountCommands;
class AccountRemoval;
class AccountSession;
struct ComposerControls;
class CurrentAccount;
class GlobalDb;
class GlobalSettings;
class PagePanel;
class PictureButton;
class QLineEdit;
class PictureFetcher;
class QLabel;
class SearchCentre;
class TaskList;

// The composer tool windows that the buttons beside a composer field open.
enum class ComposerTool {
    UrlShortener, // shortens a typed link and appends the short link
    LinkHistory,  // appends a short link made earlier
    Symbols,      // appends one symbol character
    Mp3,          // uploads an MP3 file and appends its link
};

// What the window gives every page: the parts of the program (Program) and
// the window's services that pages share. Members may be empty (tests); a
// page checks what it uses.
struct PageContext
{
    QWidget *window = nullptr; // parent of the page's dialogs and message boxes
    GlobalDb *db = nullptr;    // the GUI thread's connection to the global database
    // The program's settings model: the Settings screen edits it, the user
    // lists follow its `loadimages`.
    GlobalSettings *settings = nullptr;
    CurrentAccount *current = nullptr; // which account the window shows
    // The account commands (Add, Remove, the resets, on/off) over the
    // program's accounts.
    AccountCommands *accounts = nullptr;
    // Finishes a Remove User once the account's worker has ended.
    AccountRemoval *removals = nullptr;
    // The program's one list of one-shot tasks (work off the GUI thread that
    // the shutdown stops and joins).
    TaskList *tasks = nullptr;
    // The program's searches (the search pages, the people pages' loads).
    SearchCentre *searches = nullptr;
    std::function<void(const QUrl &url)> openUrl; // system browser
    // Shows a top-level screen (a value of the screen container,
    // Screen::Value in pagelist.h) after the shown screen saved.
    std::function<void(int screen)> showScreen;
    // The program's build number (the support form's OS / App Version).
    int buildNumber = 0;
    // The picture of a side-panel node (0-based category and node), as the
    // automation switches mark theirs "on" or "off".
    std::function<void(int category, int node, const QString &picture)> changeicon;
    // The raw reply screen: shows a reply body the service sent (any thread).
    std::function<void(const QByteArray &body)> rawReply;

    // The secondary windows (src/windows; the main window fills these with
    // SecondaryWindows::install). Each opens its window modal to the main
    // window and returns at once; the window does its work on its own.
    //
    // The help viewer showing `text` (a page's help icon; see helptopics.h).
    std::function<void(const QString &text)> showHelp;
    // A composer tool for the field `composer` of the account `session` (null:
    // no account shown); what the window makes is appended to the field's text.
    std::function<void(ComposerTool tool, QLineEdit *composer, AccountSession *session)> openComposerTool;
    // The shortener settings of the account `session` (the RSS feed page).
    std::function<void(AccountSession *session)> openShortenerSettings;
    // The place search: Insert writes the chosen place's "latitude,longitude"
    // into `input` (replacing its text), Clear empties it, Cancel and the close
    // box leave it. Nothing reaches `input` once it is gone.
    std::function<void(QLineEdit *input, AccountSession *session)> pickPlace;

    // The program's one profile-picture fetcher, shared by every user list
    // (null: the lists show placeholders).
    PictureFetcher *pictures = nullptr;
};

// Where a page is built: its panel and value, the panel's place in window
// coordinates, the shared context, the session shown at building time and the
// page's title rows (work pages; built before the page's own table).
struct PageSetup
{
    PagePanel *panel = nullptr;
    int value = 0;
    QRect panelWindowRect;
    const PageContext *context = nullptr;
    AccountSession *session = nullptr;
    std::span<const ControlRow> titleRows;
};

class Page : public QWidget
{
    Q_OBJECT
public:
    explicit Page(const PageSetup &setup);
    ~Page() override;

    // The panel value that shows this page.
    int value() const { return m_value; }

    // The window shows another account (or none: null). The base keeps it for
    // session(); a page that shows account data overrides this, calls the
    // base, and refills or empties itself.
    virtual void accountSwitched(AccountSession *session);
    // The account shown was opened again: a page that shows its settings
    // reads them anew, as on a switch; the others keep what they show.
    virtual void accountReopened() {}
    // Writes what the user changed on the page into the account's settings.
    // Called before another page or account is shown and at shutdown.
    virtual void save() {}
    // The page's loader: fills the page; called when the side panel opens it
    // (before or after the switch, as the node table says).
    virtual void load() {}
    // The account settings the page's controls show (BoundSettings), listed
    // in its layout file beside its table; none on most pages.
    virtual std::span<const BoundControl> boundSettings() const { return {}; }

    // The page's controls by name (its own table and its title).
    ControlMap &controls() { return m_controls; }
    const ControlMap &controls() const { return m_controls; }

    // The title label of a work page, or null.
    QWidget *titleLabel() const;

protected:
    // Builds a table into the page. Texts come from the catalogue. A help
    // icon listed in HelpTopics opens the help viewer with its text.
    void build(std::span<const ControlRow> rows);
    void build(std::initializer_list<ControlRow> rows)
    {
        build(std::span<const ControlRow>(rows.begin(), rows.size()));
    }
    AccountSession *session() const { return m_session; }
    const PageContext &context() const { return *m_context; }
    // Message boxes and the browser through the context (nothing when empty).
    void tell(const QString &text) const;
    bool ask(const QString &title, const QString &text) const;
    void openUrl(const QUrl &url) const;
    // The top-level screen `screen` through the context (nothing when empty).
    void showScreen(int screen) const;
    // The secondary windows through the context (nothing when empty), for the
    // account the page shows.
    void showHelp(const QString &text) const;
    void openComposerTool(ComposerTool tool, QLineEdit *composer) const;
    void openShortenerSettings() const;
    // The place search window for the location field `input` (the tweet and
    // location search page's location field).
    void pickPlace(QLineEdit *input) const;
    // Connects the four tool buttons of `composer` (URL Shortener, MP3,
    // Symbols, Link History) to their tools for its composer field.
    void connectComposerTools(const ComposerControls &composer);
    // Makes `label` a link: red while the pointer is over it, blue (the
    // links' layout colour) when it leaves, and a press opens the address
    // `address` gives then in the system's browser.
    void connectLink(QLabel *label, QUrl (*address)());

private:
    int m_value;
    const PageContext *m_context;
    AccountSession *m_session;
    ControlMap m_controls;
    QString m_titleName;
};

// The catalogue text of a key for a control, or an empty text for an unknown
// key (the table's own text is then used).
QString layoutText(const QString &key);
