// A walk of the running program: the real Program and main window on five
// accounts, one of them logged in to the fake service and syncing a long
// follower list, while the walk switches between the accounts every 50-200 ms
// and on each one adds, removes and toggles on the content pages, changes
// settings and clicks list cards. Then it quits (or is killed), and the walk
// checks:
// - every action asked is in its own account's file, in the order asked
//   (triggers in each file record what reached it);
// - no page ever shows another account's row, value or name, and every
//   automation switch shows the shown account's setting (looked at on every
//   turn of the event loop);
// - the GUI thread never uses an account's file;
// - after a kill -9 the next start is clean and loses at most the last second
//   of clicks.
// With the whole-account commands (PLUMORA_WALK_ACCOUNTS=1) it also renames,
// resets, optimizes, and removes and adds again the account shown while an
// import and adds are queued on it, opens an account whose file cannot be
// opened that once (then opens it again), and quits during an import longer
// than the shutdown's bound; then it checks that each account's file holds
// what was asked on it since its last reset (a reset is the removal of every
// row it empties), that the old file of a rename is gone once it was done,
// that a file made anew by Add again passes integrity_check and keeps its
// adds, and that the process holds no deleted account file open.
// Each kind of failure is counted and reported with its first examples.
//
// WalkAccounts.Short is the short walk ctest runs; the DISABLED_ phases are the
// full walk that scripts/walk-accounts runs, one process per phase:
//   PLUMORA_WALK_DIR       the data folder (kept between phases)
//   PLUMORA_WALK_ROUNDS    rounds of the walk (200)
//   PLUMORA_WALK_FOLLOWERS followers of the syncing account (200000)
//   PLUMORA_WALK_QUIT      0: walk without end, until the script kills it
//   PLUMORA_WALK_KILLED_AT when the kill came (ms since the epoch)
//   PLUMORA_WALK_SEED      the random walk's seed
//   PLUMORA_WALK_CALM      1: wait for each account to open and a second
//                          after each action (the walk's own check)
//   PLUMORA_WALK_ACCOUNTS  1: the whole-account commands (the default),
//                          0: none
#include "account/accountdb.h"
#include "account/accountreset.h"
#include "account/accountsettings.h"
#include "lists/userrowcard.h"
#include "mainwindow/frmmain.h"
#include "navrail/navrailapi.h"
#include "pages/automationswitch.h"
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "pages/pagelist.h"
#include "platform/transaction.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "program/currentaccount.h"
#include "program/shutdownsequence.h"
#include "shellfixture.h"
#include "store/globaldb.h"
#include "support/messagerecorder.h"
#include "support/syncingservice.h"
#include "support/tempdatadir.h"
#include "text/catalogue.h"
#include "trydriver.h"
#include "windows/frmsetuser.h"
#include "worker/accountrename.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <QHash>
#include <QMap>
#include <QSet>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <unistd.h>

namespace {

const QStringList kLogins{"alpha", "bravo", "charlie", "delta", "bigsync"};
constexpr int kBig = 4; // logged in, syncing its followers
// With the whole-account commands: one every few rounds; the account whose
// file fails to open once; the shutdown's bound (short, so that the import
// before the quit lasts longer, but long enough that a worker still starting
// on a loaded machine is not taken for a stuck one).
constexpr int kCommandRounds = 5;
constexpr int kFailingOnce = 2;
constexpr int kShutdownBoundMs = 2000;
const QStringList kSwitchKeys{"autotweet", "autothanks", "autorss", "autoretweet"};
const QStringList kSettingKeys{"_updatelistsmindelay", "_datadays"};

// An account of the walk keeps its first login as its name: the texts,
// values and follower names it gets carry that name, and a rename adds a
// number to it (alpha2, alpha3, ...).
QString slotOf(const QString &login)
{
    QString slot = login.toLower();
    while (!slot.isEmpty() && slot.back().isDigit())
        slot.chop(1);
    return slot;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The account whose walk text, value or list row this is ("" when none).
QString ownerOfText(const QString &text)
{
    static const QRegularExpression token(QStringLiteral("(alpha|bravo|charlie|delta|bigsync)[-_]"));
    return token.match(text).captured(1);
}
QString ownerOfUser(const QString &screenName)
{
    static const QRegularExpression own(QStringLiteral("^(alpha|bravo|charlie|delta)f\\d+$"));
    static const QRegularExpression synced(QStringLiteral("^user\\d+$"));
    if (synced.match(screenName).hasMatch())
        return kLogins[kBig];
    return own.match(screenName).captured(1);
}
// Account i writes the settings values i*200+130 .. i*200+189 (apart from
// the defaults and the 120 a log-in sets).
QString ownerOfValue(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 130 || v > 989 || (v - 130) % 200 >= 60)
        return QString();
    return kLogins[(v - 130) / 200];
}
QString valueFor(int account, int n)
{
    return QString::number(account * 200 + 130 + n % 60);
}

// One action the walk asked for. `table` is the account table it goes to
// ("settings" for a setting); `op` is "+" or "-", or the setting's key.
struct Asked
{
    qint64 at = 0;
    QString login, table, op, value;
    QString text() const { return table + QLatin1Char(' ') + op + QLatin1Char(' ') + value; }
};

// The walk's journal: one line per action, written (and handed to the
// system) before the click, so that it survives a kill of the process.
class Journal
{
public:
    explicit Journal(const QString &path) : m_file(path) {}
    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Append); }
    void write(const Asked &a)
    {
        const QString line = QStringList{QString::number(a.at), a.login, a.table, a.op, a.value}.join('\t');
        m_file.write(line.toUtf8() + '\n');
        m_file.flush();
    }
    static QList<Asked> read(const QString &path)
    {
        QList<Asked> out;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QStringList p = QString::fromUtf8(raw).split('\t');
            if (p.size() == 5)
                out.append({p[0].toLongLong(), p[1], p[2], p[3], p[4]});
        }
        return out;
    }

private:
    QFile m_file;
};

// Each kind of failure with its count and first examples.
class Failures
{
public:
    void add(const QString &kind, const QString &detail)
    {
        Kind &k = m_kinds[kind];
        if (k.examples.size() < 8 && !k.examples.contains(detail))
            k.examples.append(detail);
        ++k.count;
    }
    int count(const QString &kind) const
    {
        const auto it = m_kinds.find(kind);
        return it == m_kinds.end() ? 0 : it->second.count;
    }
    std::set<QString> kinds() const
    {
        std::set<QString> out;
        for (const auto &[kind, k] : m_kinds)
            out.insert(kind);
        return out;
    }
    void print() const
    {
        if (m_kinds.empty())
            std::printf("walk: no failure\n");
        for (const auto &[kind, k] : m_kinds) {
            std::printf("walk FAILURE %s: %d times\n", qPrintable(kind), k.count);
            for (const QString &e : k.examples)
                std::printf("    %s\n", qPrintable(e));
        }
        std::fflush(stdout);
    }

private:
    struct Kind
    {
        int count = 0;
        QStringList examples;
    };
    std::map<QString, Kind> m_kinds;
};

// The tables whose changes the triggers record, with the column that names a row.
struct Audited
{
    const char *table;
    const char *value; // an SQL expression over new./old.
};
constexpr Audited kAudited[] = {
    {"updatestosend", "%1.message"}, {"thankyoumessages", "%1.message"}, {"messagestosend", "%1.message"},
    {"autorss", "%1.url"},           {"autoretweet", "%1.user"},         {"blacklist", "%1.txtid"},
};

// Adds the audit table and its triggers to an account file (fixed SQL text).
bool addAudit(Database &db)
{
    // `at`: when the row reached the table (ms since the epoch).
    QString sql = QStringLiteral("create table if not exists walkaudit (seq integer primary key "
                                 "autoincrement, tbl text, op text, val text, at integer);");
    const QString now = QStringLiteral("cast((julianday('now') - 2440587.5) * 86400000 as integer)");
    for (const Audited &a : kAudited) {
        const QString table = QString::fromLatin1(a.table);
        sql += QStringLiteral("create trigger if not exists walk_add_%1 after insert on %1 begin insert into "
                              "walkaudit (tbl, op, val, at) values ('%1', '+', %2, %3); end;")
                   .arg(table, QString::fromLatin1(a.value).arg(QStringLiteral("new")), now);
        sql += QStringLiteral("create trigger if not exists walk_del_%1 after delete on %1 begin insert into "
                              "walkaudit (tbl, op, val, at) values ('%1', '-', %2, %3); end;")
                   .arg(table, QString::fromLatin1(a.value).arg(QStringLiteral("old")), now);
    }
    const QString keys =
        QStringLiteral("'") + (kSwitchKeys + kSettingKeys).join(QStringLiteral("','")) + QStringLiteral("'");
    for (const char *when : {"insert", "update"})
        sql +=
            QStringLiteral("create trigger if not exists walk_set_%1 after %1 on settings when new.setname "
                           "in (%2) begin insert into walkaudit (tbl, op, val, at) values ('settings', "
                           "new.setname, new.setval, %3); end;")
                .arg(QString::fromLatin1(when), keys, now);
    return db.execScript(sql).ok();
}

// A content page as the walk drives it, by its controls' object names.
struct ContentPageUse
{
    const char *node; // the side-panel caption's key
    int page;
    const char *table;
    const char *grid, *field, *add, *remove;
    const char *switchButton; // null: no automation switch
    const char *switchKey;
    const char *tag;          // in the texts added
    const char *importButton; // null: no import
};
constexpr ContentPageUse kContentPages[] = {
    {"Module1.Tweets", Nav::TweetQueue, "updatestosend", "StyleGrid7", "TextField6", "PictureButton34",
     "PictureButton29", "PictureButton53", "autotweet", "tw", "PictureButton25"},
    {"Module1.Thank_You_Message", Nav::ThankYou, "thankyoumessages", "StyleGrid20", "TextField66",
     "PictureButton110", "PictureButton116", "PictureButton52", "autothanks", "ty", "PictureButton109"},
    {"Module1.Other_Messages", Nav::DirectMessages, "messagestosend", "StyleGrid21", "TextField69",
     "PictureButton121", "PictureButton122", nullptr, nullptr, "dm", "PictureButton125"},
    {"Module1.RSS_Feed", Nav::RssFeeds, "autorss", "StyleGrid14", "TextField37", "PictureButton92",
     "PictureButton61", "PictureButton54", "autorss", "rss", nullptr},
    {"Module1.Re_Tweets", Nav::ReTweets, "autoretweet", "StyleGrid15", "TextField41", "PictureButton93",
     "PictureButton94", "PictureButton55", "autoretweet", "rt", nullptr},
};
const char *const kSettingFields[] = {"TextField81", "TextField97"}; // as kSettingKeys

// The least number of actions of each kind a walk makes (see WalkOptions).
const std::map<QString, int> kLeastActions{{QStringLiteral("add"), 10},
                                           {QStringLiteral("remove"), 3},
                                           {QStringLiteral("switch"), 2},
                                           {QStringLiteral("setting"), 2},
                                           {QStringLiteral("card"), 2}};

// ... and of the whole-account commands, when the walk makes them.
const std::map<QString, int> kLeastCommands{
    {QStringLiteral("account remove"), 1},   {QStringLiteral("account add"), 1},
    {QStringLiteral("account rename"), 1},   {QStringLiteral("account reset"), 1},
    {QStringLiteral("account optimize"), 1}, {QStringLiteral("account import"), 4},
    {QStringLiteral("account fail-open"), 1}};

struct WalkOptions
{
    QString dir;
    int rounds = 25;
    int followers = 20000;
    bool quit = true;
    qint64 killedAt = 0;
    quint32 seed = 1;
    bool calm = false;
    // The commands on whole accounts (PLUMORA_WALK_ACCOUNTS): rename,
    // reset, optimize, remove and add again, each while an import and adds
    // are queued on the account; an account whose file fails to open once;
    // a quit during an import longer than the shutdown's bound.
    bool accounts = false;
    int importLines = 5000;       // the import queued before each command
    int quitImportLines = 400000; // the import the quit comes during
    // The least number of actions of each kind the walk makes: when the
    // rounds asked end short of one, it walks on (up to three times as many
    // rounds) until it has them all; a walk that cannot make them fails.
    std::map<QString, int> least;
};

class WalkAccounts : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_turnWatch.reset();
        w.reset();
        program.reset();
        m_recorder.reset();
        Database::setGuiUseObserver(std::move(m_previousObserver));
        AccountSession::setOpenObserver({});
        m_service.reset();
        DataFolder::setOverride(QString());
    }

    static WalkOptions fromEnvironment(WalkOptions o)
    {
        o.dir = qEnvironmentVariable("PLUMORA_WALK_DIR");
        if (qEnvironmentVariableIsSet("PLUMORA_WALK_ROUNDS"))
            o.rounds = qEnvironmentVariableIntValue("PLUMORA_WALK_ROUNDS");
        if (qEnvironmentVariableIsSet("PLUMORA_WALK_FOLLOWERS"))
            o.followers = qEnvironmentVariableIntValue("PLUMORA_WALK_FOLLOWERS");
        o.quit = qEnvironmentVariable("PLUMORA_WALK_QUIT") != u"0";
        o.killedAt = qEnvironmentVariable("PLUMORA_WALK_KILLED_AT").toLongLong();
        o.calm = qEnvironmentVariable("PLUMORA_WALK_CALM") == u"1";
        if (qEnvironmentVariableIsSet("PLUMORA_WALK_ACCOUNTS"))
            o.accounts = qEnvironmentVariable("PLUMORA_WALK_ACCOUNTS") == u"1";
        if (qEnvironmentVariableIsSet("PLUMORA_WALK_SEED"))
            o.seed = quint32(qEnvironmentVariableIntValue("PLUMORA_WALK_SEED"));
        else
            o.seed = quint32(nowMs());
        return o;
    }

    QString journalPath() const { return m_options.dir + QStringLiteral("/walk-journal.txt"); }

    // ---------------------------------------------------------------- setting up

    // The data folder with the five accounts, each file with its audit
    // triggers; the small accounts with a few followers of their own.
    void prepareFolder()
    {
        DataFolder::setOverride(m_options.dir + QStringLiteral("/Plumora3"));
        ASSERT_TRUE(DataFolder::ensure());
        {
            GlobalDb g;
            ASSERT_EQ(g.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()),
                      GlobalDb::OpenResult::Ok);
            for (const QString &login : kLogins)
                ASSERT_TRUE(g.addAccount(login));
            // The opening reads the consumer key and secret from here.
            ASSERT_TRUE(SyncingService::saveConsumer(g));
        }
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (int i = 0; i < kLogins.size(); ++i) {
            Database db;
            ASSERT_TRUE(AccountDb::open(db, kLogins[i]).ok());
            AccountSettings store;
            ASSERT_TRUE(store.writeDefaultsIfFew(db));
            AccountSettings::Pairs pairs;
            for (const QString &key : kSwitchKeys)
                pairs.append({key, QStringLiteral("false")});
            if (i == kBig)
                pairs += SyncingService::loginSettings(kLogins[i]);
            ASSERT_TRUE(store.saveSettings(db, pairs));
            if (i != kBig) {
                Transaction tx(db);
                for (int k = 1; k <= 40; ++k) {
                    const qint64 id = qint64(i + 1) * 1000000 + k;
                    ASSERT_TRUE(db.exec(
                        QStringLiteral("insert into followers (id, status, dateadded) values (?, 1, ?)"),
                        {id, now}));
                    ASSERT_TRUE(db.exec(
                        QStringLiteral("insert into userinfo (id, screenname, lastupdated) values (?, ?, ?)"),
                        {id, kLogins[i] + QStringLiteral("f") + QString::number(k), now}));
                }
                ASSERT_TRUE(tx.commit());
            }
            ASSERT_TRUE(addAudit(db));
        }
    }

    // The fake service: the syncing account's log-in and its follower and
    // friend lists.
    void startService()
    {
        m_service = std::make_unique<SyncingService>(size_t(m_options.followers), 2000);
        m_service->addAccount(kLogins[kBig], 5);
    }

    // The program on the data folder, as a start-up makes it, with the
    // message boxes recorded and the uses of account files on the GUI thread
    // counted from now on.
    void startProgram()
    {
        m_recorder.emplace(m_told);
        m_recorder->answer = true;
        // Set before any session opens (see failIfArmed()).
        AccountSession::setOpenObserver(
            [this](const QString &login) { failIfArmed(AccountDb::filePath(login)); });
        m_previousObserver = Database::setGuiUseObserver([this](const Database &db, const QString &sql) {
            m_failures.add(QStringLiteral("gui-thread-db"),
                           db.path().section(QLatin1Char('/'), -1) + QStringLiteral(": ") + sql.left(80));
        });
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        w->setOpenUrl([](const QUrl &) {});
        program->setActionsFactory([](userthread &worker) -> std::unique_ptr<AccountActions> {
            if (slotOf(worker.login()) == kLogins[kBig])
                return std::make_unique<SyncOnlyActions>(worker);
            return std::make_unique<NoAccountActions>();
        });
        program->setExitHandler([this](int) { m_ended = true; });
        if (m_options.accounts)
            program->setShutdownBound(kShutdownBoundMs);
        standInQueue(*program);
        ASSERT_TRUE(openWindow(*program, *w));
        w->show();
        ASSERT_EQ(program->db().accounts(), kLogins);
        // Every turn of the event loop, once its events are handled: what
        // the window shows now.
        m_turnWatch = std::make_unique<QObject>();
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         m_turnWatch.get(), [this] { checkTurn(); });
    }

    // ---------------------------------------------------------------- every turn

    // The walk's name of the account shown.
    QString shownLogin() const
    {
        const AccountSession *s = program->currentAccount().current();
        return s ? slotOf(s->login()) : QString();
    }

    // Counted once per stretch of turns that show it.
    void wrongAccount(const QString &what, const QString &owner, const QString &shown, const QString &detail)
    {
        if (owner.isEmpty() || owner == shown)
            return;
        shownWrong(what, QStringLiteral("%1 shown while %2 is: %3")
                             .arg(owner, shown.isEmpty() ? QStringLiteral("none") : shown, detail));
    }
    void shownWrong(const QString &what, const QString &text)
    {
        m_shownWrong.insert(what + text);
        if (!m_shownWrongBefore.count(what + text))
            m_failures.add(what, text);
    }

    // A visible automation switch shows the shown account's setting once its
    // values are read (until then its page is greyed): the value stored, or
    // while writes of it are on their way, the value stored before them or by
    // the last of them whose outcome came back; Off with no account shown. A
    // value carries no account's name, so a switch showing another account's
    // value is seen as a value the shown account's setting does not have.
    void checkSwitch(Page *page, const ContentPageUse &use)
    {
        auto *button = page->controls().get<PictureButton>(QString::fromLatin1(use.switchButton));
        if (!button || !button->isVisible())
            return;
        const AccountSession *s = program->currentAccount().current();
        if (s && !s->isReady())
            return;
        const QString key = QString::fromLatin1(use.switchKey);
        const bool on = s && AccountSettings::Str2Bool(s->storedSetting(key));
        const bool showsOn = button->caption() == Text::get(u"Module1.Automation_On") &&
                             button->pictureName() == QLatin1String("on1");
        const bool showsOff = button->caption() == Text::get(u"Module1.Automation_Off") &&
                              button->pictureName() == QLatin1String("off1");
        if (on ? showsOn : showsOff)
            return;
        shownWrong(QStringLiteral("switch-shows-wrong-value"),
                   QStringLiteral("%1 switch shows '%2' (%3) while %4 has %5")
                       .arg(key, button->caption(), button->pictureName(),
                            s ? s->login().toLower() : QStringLiteral("none"),
                            on ? QStringLiteral("true") : QStringLiteral("false")));
    }

    // No page shows another account's row, value or name.
    void checkTurn()
    {
        if (!program || !w || m_ended || program->isShuttingDown() || !w->mainView())
            return;
        ++m_turns;
        m_shownWrongBefore = std::exchange(m_shownWrong, {});
        if (w->screenPanel()->value() != Screen::MainView)
            return;
        const QString shown = shownLogin();
        MainViewPage *view = w->mainView();
        if (Navrail *rail = view->navrail()) {
            const QString title = slotOf(rail->Categories()->GetAt(0)->Text());
            if (kLogins.contains(title))
                wrongAccount(QStringLiteral("shows-other-name"), title, shown,
                             QStringLiteral("side panel title"));
        }
        const int value = view->c.workPanel->value();
        Page *page = view->workPages().page(value);
        if (!page || !page->isVisible())
            return;
        for (const ContentPageUse &use : kContentPages) {
            if (use.page != value)
                continue;
            if (use.switchButton)
                checkSwitch(page, use);
            if (auto *grid = page->controls().get<StyleGrid>(QString::fromLatin1(use.grid)))
                for (int row = 1; row <= grid->Rows(); ++row) {
                    const QString text = grid->CellText(1, row);
                    wrongAccount(QStringLiteral("shows-other-row"), ownerOfText(text), shown,
                                 QString::fromLatin1(use.table) + QStringLiteral(" row ") + text);
                }
        }
        if (value == Nav::AccountSettings)
            for (int i = 0; i < 2; ++i)
                if (auto *field = page->controls().get<QLineEdit>(QString::fromLatin1(kSettingFields[i])))
                    wrongAccount(QStringLiteral("shows-other-value"), ownerOfValue(field->text()), shown,
                                 kSettingKeys[i] + QStringLiteral(" = ") + field->text());
        if (value == Nav::Followers)
            for (const UserRowCard *card : page->findChildren<UserRowCard *>())
                if (card->isVisible() && card->data())
                    wrongAccount(QStringLiteral("shows-other-row"), ownerOfUser(card->data()->screenname()),
                                 shown, QStringLiteral("follower card ") + card->data()->screenname());
    }

    // ---------------------------------------------------------------- the walk

    int random(int low, int high) { return low + int(m_random.bounded(quint32(high - low + 1))); }

    void click(QWidget *widget) { TryDriver::click(widget); }

    // The event loop for `ms`, as the running program's: each turn ends
    // waiting for events, where the turn's check runs.
    void runLoop(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Asked now: into the journal, then the click.
    void ask(const QString &login, const QString &table, const QString &op, const QString &value)
    {
        const Asked a{nowMs(), login, table, op, value};
        m_journal->write(a);
        m_asked.append(a);
        ++m_made[kindOf(a)];
        if (table == u"settings")
            m_lastValue[slotOf(login) + QLatin1Char(' ') + op] = value;
    }

    // The kind of an action, as the walk's least numbers count them.
    static QString kindOf(const Asked &a)
    {
        if (a.table == u"account")
            return QStringLiteral("account ") + a.op;
        if (a.table == u"settings")
            return kSwitchKeys.contains(a.op) ? QStringLiteral("switch") : QStringLiteral("setting");
        if (a.table == u"blacklist")
            return QStringLiteral("card");
        return a.op == u"+" ? QStringLiteral("add") : QStringLiteral("remove");
    }

    // The kinds the walk has not made enough of yet.
    QStringList shortKinds() const
    {
        QStringList out;
        for (const auto &[kind, least] : m_options.least)
            if (m_made.value(kind) < least)
                out.append(QStringLiteral("%1 %2 of %3").arg(kind).arg(m_made.value(kind)).arg(least));
        return out;
    }

    // Typed settings are asked for when the page saves them: at the next
    // side-panel click, screen switch or quit.
    void flushTyped()
    {
        for (const Asked &a : std::exchange(m_typed, {}))
            ask(a.login, a.table, a.op, a.value);
    }

    void openAccount(int account)
    {
        flushTyped();
        QAction *overview = w->toolbar()->findChild<QAction *>(QStringLiteral("overview"));
        click(w->toolbar()->widgetForAction(overview));
        StyleGrid *grid = overviewGrid(*w);
        const std::optional<int> row = program->overview().find(m_logins[account]);
        ASSERT_TRUE(row);
        const QRect cell = grid->visualRect(grid->model()->index(*row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        if (grid->FirstSelectedRow() != *row + 1)
            grid->SelectRow(*row + 1);
        click(w->findChild<PictureButton *>(QStringLiteral("PictureButton24")));
    }

    Page *openPage(const char *nodeKey, int value)
    {
        flushTyped();
        w->mainView()->openNodeByKey(QString::fromLatin1(nodeKey));
        Page *page = w->mainView()->workPages().page(value);
        return page && w->mainView()->c.workPanel->value() == value ? page : nullptr;
    }

    void contentAction(int account, const ContentPageUse &use)
    {
        Page *page = openPage(use.node, use.page);
        if (!page)
            return;
        const QString login = m_logins[account], slot = kLogins[account];
        const QString table = QString::fromLatin1(use.table);
        auto *grid = page->controls().get<StyleGrid>(QString::fromLatin1(use.grid));
        const int choice = random(0, 99);
        // To remove a row the user waits for the list's rows (they come
        // after the reads and writes queued before, such as an import).
        if (choice >= 15 && choice < 40 && grid && grid->Rows() == 0)
            (void)QTest::qWaitFor([&] { return !page->isVisible() || grid->Rows() > 0; }, 1000);
        if (choice < 15 && use.switchButton) {
            auto *button = page->controls().get<PictureButton>(QString::fromLatin1(use.switchButton));
            const QString key = QString::fromLatin1(use.switchKey);
            if (!button || !button->isEnabled())
                return;
            const QString last = m_lastValue.value(slot + QLatin1Char(' ') + key, QStringLiteral("false"));
            ask(login, QStringLiteral("settings"), key,
                last == u"true" ? QStringLiteral("false") : QStringLiteral("true"));
            click(button);
        } else if (choice < 40 && grid && grid->Rows() > 0) {
            const int row = random(1, grid->Rows());
            const QString text = grid->CellText(1, row);
            auto *remove = page->controls().get<PictureButton>(QString::fromLatin1(use.remove));
            if (ownerOfText(text) != slot || !remove || !remove->isEnabled())
                return; // another account's row is counted by the turn's check
            grid->SelectRow(row);
            ask(login, table, QStringLiteral("-"), text);
            click(remove);
        } else {
            addText(account, use, *page);
        }
    }

    // Types a new text into a content page's field and presses Add.
    void addText(int account, const ContentPageUse &use, Page &page)
    {
        const QString login = m_logins[account], slot = kLogins[account];
        auto *field = page.controls().get<QLineEdit>(QString::fromLatin1(use.field));
        auto *add = page.controls().get<PictureButton>(QString::fromLatin1(use.add));
        if (!field || !add || !field->isEnabled() || !add->isEnabled())
            return;
        const QString n = QString::number(++m_texts);
        const QString text = use.page == Nav::RssFeeds
                                 ? QStringLiteral("http://127.0.0.1:9/%1-rss%2").arg(slot, n)
                                 : QStringLiteral("%1_%2%3").arg(slot, QString::fromLatin1(use.tag), n);
        field->setText(text);
        if (use.page == Nav::ReTweets)
            if (auto *keyword = page.controls().get<QLineEdit>(QStringLiteral("TextField42")))
                keyword->setText(QStringLiteral("k") + n);
        ask(login, QString::fromLatin1(use.table), QStringLiteral("+"), text);
        click(add);
    }

    void settingsAction(int account)
    {
        Page *page = openPage("Module1.Settings1", Nav::AccountSettings);
        if (!page)
            return;
        const int i = random(0, 1);
        auto *field = page->controls().get<QLineEdit>(QString::fromLatin1(kSettingFields[i]));
        if (!field || !field->isEnabled())
            return;
        const QString value = valueFor(account, ++m_texts);
        field->setText(value);
        m_typed.removeIf([&](const Asked &a) { return a.op == kSettingKeys[i]; });
        m_typed.append({0, m_logins[account], QStringLiteral("settings"), kSettingKeys[i], value});
    }

    void cardAction(int account)
    {
        Page *page = openPage("Module1.Followers", Nav::Followers);
        if (!page)
            return;
        const QString login = m_logins[account], slot = kLogins[account];
        // The list comes a moment after the page: the user waits for its cards.
        (void)QTest::qWaitFor(
            [&] {
                const QList<UserRowCard *> shown = page->findChildren<UserRowCard *>();
                return !page->isVisible() || std::any_of(shown.begin(), shown.end(), [](UserRowCard *card) {
                    return card->isVisible() && card->data();
                });
            },
            2000);
        std::vector<UserRowCard *> cards;
        for (UserRowCard *card : page->findChildren<UserRowCard *>()) {
            PictureButton *button = card->button(RowButton::BlackList);
            if (card->isVisible() && card->data() && button && button->isVisible() && button->isEnabled() &&
                ownerOfUser(card->data()->screenname()) == slot &&
                !m_blacklisted.contains(slot + ' ' + card->data()->screenname()))
                cards.push_back(card);
        }
        if (cards.empty())
            return;
        UserRowCard *card = cards[size_t(random(0, int(cards.size()) - 1))];
        const QString name = card->data()->screenname();
        m_blacklisted.insert(slot + ' ' + name);
        ask(login, QStringLiteral("blacklist"), QStringLiteral("+"), name);
        click(card->button(RowButton::BlackList));
    }

    // ---------------------------------------------------------------- whole accounts

    // Answers the next file dialog with `path`: once it shows, `beforeAccept`
    // runs (the journal of what the file asks for), then the dialog is
    // accepted (a dialog that does not come within `ms` is not waited for).
    void answerFileDialog(const QString &path, std::function<void()> beforeAccept, int ms = 10000)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        QObject::connect(timer.get(), &QTimer::timeout, [path, beforeAccept, t = timer.get()] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            t->stop();
            beforeAccept();
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the file
        });
        timer->start();
        QTimer::singleShot(ms, timer.get(), &QTimer::stop);
        m_dialogTimer = std::move(timer);
    }

    // Queues an import of `lines` new texts on a content page of the account,
    // through its Import button and the file dialog it opens. Each text is
    // asked for once the dialog shows, before it is accepted.
    bool importTexts(int account, const ContentPageUse &use, int lines)
    {
        Page *page = openPage(use.node, use.page);
        if (!page || !use.importButton)
            return false;
        auto *button = page->controls().get<PictureButton>(QString::fromLatin1(use.importButton));
        if (!button || !button->isEnabled())
            return false;
        const QString login = m_logins[account], slot = kLogins[account];
        const QString path = m_options.dir + QStringLiteral("/import-%1.txt").arg(++m_imports);
        QStringList texts;
        for (int i = 1; i <= lines; ++i)
            texts.append(
                QStringLiteral("%1_%2i%3n%4").arg(slot, QString::fromLatin1(use.tag)).arg(m_imports).arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(texts.join(QLatin1Char('\n')).toUtf8() + '\n');
        file.close();
        bool asked = false;
        answerFileDialog(path, [&, login, table = QString::fromLatin1(use.table)] {
            ask(login, QStringLiteral("account"), QStringLiteral("import"), QString::number(lines));
            for (const QString &text : texts)
                ask(login, table, QStringLiteral("+"), text);
            asked = true;
        });
        click(button);
        m_dialogTimer.reset();
        if (!asked)
            m_failures.add(QStringLiteral("walk-import-not-asked"),
                           login + QStringLiteral(": no file dialog"));
        return asked;
    }

    // The Manage Users screen with the account's row selected; false when
    // the account is not listed.
    bool selectOnManageUsers(const QString &login)
    {
        flushTyped();
        TryDriver::pressTool(*w, "manage");
        StyleGrid *grid = manageGrid(*w);
        for (int row = 1; row <= grid->Rows(); ++row)
            if (grid->CellText(1, row).compare(login, Qt::CaseInsensitive) == 0) {
                const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                if (grid->SelectedRows() != QList<int>{row})
                    grid->SelectRow(row);
                return true;
            }
        m_failures.add(QStringLiteral("walk-account-not-listed"), login);
        return false;
    }

    PictureButton *manageButton(const char *name)
    {
        return screenControl<PictureButton>(*w, Screen::ManageUsers, name);
    }

    // One command on the whole account shown, while an import and a few
    // adds are queued on it: remove and add again, rename, reset, optimize
    // in turn (the syncing account is only optimized).
    void accountCommand(int account)
    {
        QElapsedTimer took;
        took.start();
        const auto done = qScopeGuard([&] {
            std::printf("walk: %s on %s: %lld ms\n", qPrintable(m_lastCommand), qPrintable(kLogins[account]),
                        took.elapsed());
        });
        enum { Reset, Rename, RemoveAndAdd, Optimize };
        const int command = account == kBig ? Optimize : m_commands % 4;
        const ContentPageUse &use = kContentPages[command == Reset ? 1 : 0]; // reset: a table it empties
        // The user waits for the account to open (one that cannot be opened gets no command).
        (void)QTest::qWaitFor(
            [this] {
                AccountSession *s = program->currentAccount().current();
                return s && (s->isReady() || s->openHasFailed());
            },
            10000);
        if (!importTexts(account, use, m_options.importLines))
            return;
        if (account != kBig)
            ++m_commands;
        for (int n = random(1, 2); n > 0; --n)
            if (Page *page = openPage(use.node, use.page))
                addText(account, use, *page);
        const QString login = m_logins[account];
        if (!selectOnManageUsers(login))
            return;
        m_lastCommand = QStringList{"reset", "rename", "remove and add", "optimize"}[command];
        switch (command) {
        case RemoveAndAdd:
            ask(login, QStringLiteral("account"), QStringLiteral("remove"), QString());
            click(manageButton("PictureButton18"));
            m_gone.insert(account);
            runLoop(random(0, 300));
            addAgain(account);
            break;
        case Rename:
            rename(account);
            break;
        case Reset:
            ask(login, QStringLiteral("account"), QStringLiteral("reset"), QString());
            click(manageButton("PictureButton42"));
            // The switches show Off from now on; the cards of the followers are gone.
            for (const QString &key : kSwitchKeys)
                m_lastValue.remove(kLogins[account] + QLatin1Char(' ') + key);
            break;
        case Optimize:
            if (!manageButton("PictureButton43")->isEnabled())
                return;
            ask(login, QStringLiteral("account"), QStringLiteral("optimize"), QString());
            click(manageButton("PictureButton43"));
            break;
        }
    }

    // Update Username to the account's name and the next number, through
    // its window; waits for the window to close (it is modal).
    void rename(int account)
    {
        const QString login = m_logins[account];
        click(manageButton("PictureButton19"));
        QPointer<frmsetuser> window = w->findChild<frmsetuser *>();
        if (!window) {
            m_failures.add(QStringLiteral("walk-rename-window-missing"), login);
            return;
        }
        const QString to = kLogins[account] + QString::number(++m_renames[account] + 1);
        window->controls().get<QLineEdit>(QStringLiteral("TextField1"))->setText(to);
        ask(login, QStringLiteral("account"), QStringLiteral("rename"), to);
        click(window->controls().get<PictureButton>(QStringLiteral("PictureButton1")));
        bool renamed = false;
        if (window)
            QObject::connect(window, &QDialog::finished, [&renamed, window] {
                renamed = window->lastResult().outcome == AccountRename::Outcome::Renamed;
            });
        if (!QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 60000)) {
            m_failures.add(QStringLiteral("rename-hangs"), login + QStringLiteral(" -> ") + to);
            window->close();
        }
        if (renamed || program->overview().find(to)) {
            m_logins[account] = to;
        } else {
            m_failures.add(QStringLiteral("rename-refused"), login + QStringLiteral(" -> ") + to);
            ask(login, QStringLiteral("account"), QStringLiteral("rename-failed"), to);
        }
    }

    // Add User of a removed account's login. While the removal has not
    // finished, Manage Users holds the add and makes it once it has: the
    // account stays gone (the walk looks again at the next round, without a
    // second click) until it is listed.
    void addAgain(int account)
    {
        const QString login = m_logins[account];
        if (m_addHeld.contains(account)) {
            if (!program->overview().find(login)) {
                if (++m_addTries[account] > 50)
                    m_failures.add(QStringLiteral("add-again-never-works"), login);
                return;
            }
            // The held add was made: from now on the rows go to the new file.
            ask(login, QStringLiteral("account"), QStringLiteral("add"), QString());
        } else {
            flushTyped();
            if (w->screenPanel()->value() != Screen::ManageUsers)
                TryDriver::pressTool(*w, "manage");
            auto *field = screenControl<QLineEdit>(*w, Screen::ManageUsers, "TextField2");
            field->setText(login);
            ask(login, QStringLiteral("account"), QStringLiteral("add"), QString());
            click(manageButton("PictureButton17"));
            if (!program->overview().find(login)) {
                ask(login, QStringLiteral("account"), QStringLiteral("add-failed"), QString());
                m_addHeld.insert(account);
                return;
            }
        }
        m_addHeld.remove(account);
        m_gone.remove(account);
        const QString slot = kLogins[account];
        m_lastValue.removeIf([&](auto it) { return it.key().startsWith(slot + QLatin1Char(' ')); });
        m_blacklisted.removeIf([&](const QString &key) { return key.startsWith(slot + QLatin1Char(' ')); });
    }

    // The account's file fails to open once: the next session's own open
    // of it finds it moved away (not the reader's, nor the
    // worker's or a search's). Called on the session's opening thread.
    void failIfArmed(const QString &path)
    {
        std::lock_guard lock(m_failMutex);
        if (m_failPath.isEmpty() || path != m_failPath)
            return;
        m_failPath.clear();
        m_failMoved = QFile::rename(path, path + QStringLiteral(".away"));
    }

    // Opens the account while its file cannot be opened (moved away), waits
    // for the failure, then puts the file back. The walk opens the account
    // again later; the end checks that it opens then.
    void openFailingOnce(int account)
    {
        const QString login = m_logins[account];
        const std::shared_ptr<userthread> worker = program->accounts().find(login);
        // The worker's own open at its start is not the one that fails.
        (void)QTest::qWaitFor([&] { return !worker || worker->startDone; }, 60000);
        const QString path = AccountDb::filePath(login);
        {
            std::lock_guard lock(m_failMutex);
            m_failPath = path;
        }
        ask(login, QStringLiteral("account"), QStringLiteral("fail-open"), QString());
        openAccount(account);
        const bool failed = QTest::qWaitFor(
            [&] {
                AccountSession *s = program->currentAccount().session(login);
                return m_failMoved && s && (s->openHasFailed() || s->isReady());
            },
            30000);
        {
            std::lock_guard lock(m_failMutex);
            m_failPath.clear();
        }
        if (m_failMoved && !QFile::rename(path + QStringLiteral(".away"), path))
            m_failures.add(QStringLiteral("walk-file-not-put-back"), path);
        if (!failed)
            m_failures.add(QStringLiteral("walk-open-did-not-fail"), login);
        m_failedOnce = account;
        m_failedLogin = login;
    }

    // The account whose file failed once opens now.
    void checkOpensAfterFailing()
    {
        if (m_failedOnce < 0 || m_gone.contains(m_failedOnce))
            return;
        openAccount(m_failedOnce);
        const QString login = m_logins[m_failedOnce];
        if (!QTest::qWaitFor(
                [&] {
                    AccountSession *s = program->currentAccount().current();
                    return s && s->login().compare(login, Qt::CaseInsensitive) == 0 && s->isReady();
                },
                20000))
            m_failures.add(
                QStringLiteral("failed-open-not-retried"),
                login + QStringLiteral(": not open 20 s after it was opened again with its file back"));
    }

    // The account files deleted while the process still holds them open.
    static QStringList deletedFilesHeldOpen()
    {
        QStringList out;
        const QString folder = DataFolder::path();
        for (const QString &fd :
             QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
            const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
            char target[4096];
            const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
            if (n <= 0)
                continue;
            const QString path = QFile::decodeName(QByteArray(target, int(n)));
            if (path.startsWith(folder) && path.endsWith(QStringLiteral(" (deleted)")))
                out.append(path);
        }
        return out;
    }

    void checkNoDeletedFileHeld()
    {
        QStringList held;
        if (!QTest::qWaitFor([&] { return (held = deletedFilesHeldOpen()).isEmpty(); }, 20000))
            for (const QString &path : held)
                m_failures.add(QStringLiteral("deleted-file-held-open"), path);
    }

    // Before the quit: an import on an account that lasts longer than the
    // shutdown's bound (set short for the walk).
    void importBeforeQuit()
    {
        for (int account = 0; account < kBig; ++account) {
            if (m_gone.contains(account))
                continue;
            openAccount(account);
            const QString login = m_logins[account];
            (void)QTest::qWaitFor(
                [&] {
                    AccountSession *s = program->currentAccount().current();
                    return s && s->isReady();
                },
                20000);
            if (importTexts(account, kContentPages[0], m_options.quitImportLines))
                return;
        }
        m_failures.add(QStringLiteral("walk-import-not-asked"),
                       QStringLiteral("no account took the import before the quit"));
    }

    // Rounds of: another account, then one to three actions on its pages,
    // then 50-200 ms of the event loop. Without end when `rounds` is 0.
    void walk()
    {
        m_journal = std::make_unique<Journal>(journalPath());
        ASSERT_TRUE(m_journal->open());
        std::printf("walk: seed %u, %d rounds, %d followers\n", m_options.seed, m_options.rounds,
                    m_options.followers);
        int account = -1;
        const int cap = m_options.rounds * 3;
        int round = 0;
        for (; m_options.rounds == 0 || round < m_options.rounds || (round < cap && !shortKinds().isEmpty());
             ++round) {
            for (const int gone : QSet<int>(m_gone))
                addAgain(gone);
            int next = random(0, kLogins.size() - 2);
            account = next >= account && account >= 0 ? next + 1 : next;
            while (m_gone.contains(account))
                account = (account + 1) % int(kLogins.size());
            if (m_options.accounts && account == kFailingOnce && m_failedOnce < 0)
                openFailingOnce(account);
            else
                openAccount(account);
            if (m_options.calm)
                (void)QTest::qWaitFor(
                    [this] {
                        AccountSession *s = program->currentAccount().current();
                        return s && s->isReady();
                    },
                    10000);
            for (int n = random(1, 3); n > 0; --n) {
                const int what = random(0, 6);
                if (what < 5)
                    contentAction(account, kContentPages[what]);
                else if (what == 5)
                    settingsAction(account);
                else
                    cardAction(account);
                runLoop(m_options.calm ? 1000 : random(0, 30));
            }
            if (m_options.accounts && round % kCommandRounds == kCommandRounds - 1)
                accountCommand(account);
            runLoop(random(50, 200));
            if (round % 50 == 49)
                (void)program->loadLists(m_logins[kBig]); // the sync goes on
            if (round % 20 == 19)
                std::printf("walk: round %d, %d actions, %d turns looked at\n", round + 1,
                            int(m_asked.size()), m_turns);
        }
        flushTyped();
        QStringList made;
        for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
            made.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        std::printf("walk: %d rounds, actions made: %s\n", round,
                    qPrintable(made.join(QStringLiteral(", "))));
        for (const QString &missing : shortKinds())
            m_failures.add(QStringLiteral("too-few-actions"), missing);
        std::printf("walk: the fake service answered %d requests (the sync's)\n",
                    int(m_service->service().requestCount()));
    }

    // The walk's end: the program quits as the user quits it (with the
    // whole-account commands: once the failed account opens again, no
    // deleted file is held open, and during a long import).
    void quit()
    {
        QElapsedTimer took;
        took.start();
        if (m_options.accounts && program) {
            checkOpensAfterFailing();
            checkNoDeletedFileHeld();
            std::printf("walk: the checks before the quit: %lld ms\n", took.restart());
            importBeforeQuit();
        }
        flushTyped();
        w->quit();
        if (!QTest::qWaitFor([&] { return m_ended; }, 120000))
            m_failures.add(QStringLiteral("quit-hangs"), QStringLiteral("no end 120 s after quit"));
        std::printf("walk: the quit: %lld ms\n", took.elapsed());
        // The program itself leaves at once when a worker did not end, as
        // what it still had to store would be cut off there.
        if (m_ended && !program->allWorkersEnded())
            m_failures.add(QStringLiteral("quit-gave-up-on-work"),
                           QStringLiteral("the shutdown gave up on: ") +
                               (program->shutdownSequence() ? program->shutdownSequence()->stuck().join(u", ")
                                                            : QString()));
        m_turnWatch.reset();
        w.reset();
        program.reset();
        Database::setGuiUseObserver(std::move(m_previousObserver));
        m_previousObserver = {};
    }

    // ---------------------------------------------------------------- the files

    // Every action asked is in its own account's file, in order. With a
    // kill, what was asked in its last second may be missing, and what
    // came after may be stored in part (in order).
    void checkFiles(qint64 killedAt)
    {
        const QList<Asked> asked = Journal::read(journalPath());
        // The check's own reads on the test's thread are not the program's.
        Database::GuiUseObserver before =
            Database::setGuiUseObserver([](const Database &, const QString &) {});
        std::printf("walk: %d actions asked in all\n", int(asked.size()));
        for (const QString &slot : kLogins) {
            QList<Asked> own;
            for (const Asked &a : asked)
                if (slotOf(a.login) == slot)
                    own.append(a);
            checkAccount(slot, own, killedAt);
        }
        Database::setGuiUseObserver(std::move(before));
    }

    // Whether the whole-account command asked at `i` went through: the walk
    // notes right after it when it did not.
    static bool wentThrough(const QList<Asked> &asked, int i)
    {
        return i + 1 >= asked.size() || asked[i + 1].table != u"account" ||
               asked[i + 1].op != asked[i].op + QStringLiteral("-failed");
    }

    // What reached the file's audited tables, in order; nothing when it has
    // no audit (a file the program made anew).
    static std::optional<QList<Asked>> auditOf(Database &db, const QString &login)
    {
        SqlStatement st = db.query(QStringLiteral("select tbl, op, val, at from walkaudit order by seq"));
        QList<Asked> out;
        while (st.next())
            out.append({st.integer(3), login, st.text(0), st.text(1), st.text(2)});
        if (st.failed())
            return std::nullopt;
        return out;
    }

    // One account's file against what was asked on it under each of its
    // logins: since its last Add again, the rows asked are in its tables;
    // else its audit is what was asked, in order, a reset being the removal
    // of every row it empties; the old login's file of each rename is gone.
    void checkAccount(const QString &slot, const QList<Asked> &asked, qint64 killedAt)
    {
        QStringList logins{slot};
        int readded = -1, removed = -1;
        QList<std::pair<QString, QString>> copies; // the renames since the last Add again
        for (int i = 0; i < asked.size(); ++i) {
            const Asked &a = asked[i];
            if (a.table != u"account" || !wentThrough(asked, i))
                continue;
            if (a.op == u"remove") {
                removed = i;
            } else if (a.op == u"add") {
                readded = i;
                copies.clear();
            } else if (a.op == u"rename") {
                copies.append({logins.last(), a.value});
                logins.append(a.value);
            }
        }
        const QString login = logins.last();
        if (removed > readded) {
            std::printf("walk: %s: removed at the end\n", qPrintable(login));
            return;
        }
        Database db;
        if (!AccountDb::openConnection(db, login)) {
            m_failures.add(QStringLiteral("file-not-opened"), login);
            return;
        }
        const std::optional<SqlValue> integrity = db.scalar(QStringLiteral("pragma integrity_check"));
        if (!integrity || integrity->toString() != u"ok")
            m_failures.add(QStringLiteral("file-damaged"), login);
        if (readded >= 0) {
            checkAddedAgain(login, db, asked, readded);
            return;
        }
        const std::optional<QList<Asked>> stored = auditOf(db, login);
        if (!stored) {
            m_failures.add(QStringLiteral("file-lost-its-tables"), login);
            return;
        }
        // What the audit should hold: each row asked, and at a reset the
        // removal of every row of the tables it empties, in its order.
        QList<Asked> want;
        int required = 0;
        std::map<QString, QStringList> rows; // by table, in the order added
        for (const Asked &a : asked) {
            if (a.table == u"account" && a.op == u"reset") {
                for (const QString &table : AccountReset::userDataTables())
                    for (const QString &value : std::exchange(rows[table], {}))
                        want.append({a.at, a.login, table, QStringLiteral("-"), value});
            } else if (a.table != u"account" && a.table != u"settings") {
                want.append(a);
                if (a.op == u"+")
                    rows[a.table].append(a.value);
                else
                    rows[a.table].removeOne(a.value);
            } else {
                continue;
            }
            if (killedAt == 0 || a.at < killedAt - 1000)
                required = int(want.size());
        }
        checkRows(slot, login, want, required, *stored);
        checkSettings(slot, login, asked, *stored, killedAt);
        for (const auto &[from, to] : copies)
            checkCopy(from, to);
    }

    // The old login's file of a rename went, journal files and all, once the
    // rename was recorded: nothing can open it under the old login again.
    void checkCopy(const QString &from, const QString &to)
    {
        const QString file = AccountDb::filePath(from);
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(file + suffix))
                return m_failures.add(QStringLiteral("old-file-left-after-rename"),
                                      QStringLiteral("%1 (renamed %2): %3 is still there")
                                          .arg(from, to, QFileInfo(file + suffix).fileName()));
    }

    // A file made anew by Add again keeps what was added since: each row
    // added and not removed is in its table, and nothing asked before is.
    void checkAddedAgain(const QString &login, Database &db, const QList<Asked> &asked, int readded)
    {
        std::map<QString, QStringList> kept, before;
        for (int i = 0; i < asked.size(); ++i) {
            const Asked &a = asked[i];
            if (i > readded && a.table == u"account" && a.op == u"reset" && wentThrough(asked, i))
                for (const QString &table : AccountReset::userDataTables())
                    kept.erase(table);
            if (a.table == u"account" || a.table == u"settings")
                continue;
            QStringList &rows = (i > readded ? kept : before)[a.table];
            if (a.op == u"+")
                rows.append(a.value);
            else
                rows.removeOne(a.value);
        }
        int found = 0, lost = 0;
        for (const Audited &t : kAudited) {
            const QString table = QString::fromLatin1(t.table);
            const QString column = QString::fromLatin1(t.value).section(QLatin1Char('.'), 1);
            // The table read once: it may hold 100,000 rows with no index on the column.
            QSet<QString> stored;
            SqlStatement st = db.query(QStringLiteral("select %1 from %2").arg(column, table));
            while (st.next())
                stored.insert(st.text(0));
            for (const QString &value : kept[table]) {
                if (stored.contains(value)) {
                    ++found;
                } else {
                    ++lost;
                    m_failures.add(QStringLiteral("added-again-file-lost-rows"),
                                   QStringLiteral("%1: %2 + %3").arg(login, table, value));
                }
            }
            for (const QString &value : before[table])
                if (stored.contains(value))
                    m_failures.add(QStringLiteral("added-again-file-has-old-rows"),
                                   QStringLiteral("%1: %2 %3").arg(login, table, value));
        }
        std::printf("walk: %s: added again; %d rows added since, %d of them kept\n", qPrintable(login),
                    found + lost, found);
    }

    // The rows asked are stored once each, in the order asked; with a kill,
    // all but what the last second asked. A row asked again (the walk
    // removes a row it still sees) is stored for one of its asks: it is a
    // lost click when it came only after the ask that repeated it.
    void checkRows(const QString &slot, const QString &login, const QList<Asked> &asked, int required,
                   const QList<Asked> &stored)
    {
        QStringList want, got;
        QList<qint64> gotAt;
        for (const Asked &a : asked)
            want.append(a.text());
        for (const Asked &s : stored)
            if (s.table != u"settings") {
                const QString owner = s.table == u"blacklist" ? ownerOfUser(s.value) : ownerOfText(s.value);
                if (!owner.isEmpty() && owner != slot) {
                    m_failures.add(QStringLiteral("stored-in-other-account"),
                                   login + QStringLiteral(": ") + s.text());
                    continue;
                }
                got.append(s.text());
                gotAt.append(s.at);
            }
        const std::set<QString> gotSet(got.begin(), got.end()), wantSet(want.begin(), want.end());
        for (int i = 0; i < required; ++i)
            if (!gotSet.count(want[i]))
                m_failures.add(QStringLiteral("asked-but-not-stored"),
                               login + QStringLiteral(": ") + want[i]);
        for (const QString &g : got)
            if (!wantSet.count(g))
                m_failures.add(QStringLiteral("stored-but-not-asked"), login + QStringLiteral(": ") + g);
        // Each stored row against the first ask of it not before the ask of
        // the row stored before it.
        QHash<QString, QList<int>> asks;
        for (int i = 0; i < want.size(); ++i)
            asks[want[i]].append(i);
        int next = 0;
        bool reordered = false;
        for (int k = 0; k < got.size(); ++k) {
            const QList<int> &at = asks.value(got[k]);
            if (at.isEmpty())
                continue;
            const auto it = std::lower_bound(at.begin(), at.end(), next);
            if (it == at.end()) {
                if (!reordered)
                    m_failures.add(QStringLiteral("stored-out-of-order"),
                                   QStringLiteral("%1: stored '%2' after '%3', which was asked later")
                                       .arg(login, got[k], want[next - 1]));
                reordered = true;
                continue;
            }
            if (it != at.begin()) {
                // An earlier ask of the row was passed over: the row came
                // late for it (before the repeat was asked), or its click was
                // lost (the row came with the repeat).
                const int first = *std::prev(it);
                const bool late = gotAt[k] < asked[*it].at;
                m_failures.add(
                    late ? QStringLiteral("stored-out-of-order") : QStringLiteral("click-lost-then-repeated"),
                    QStringLiteral("%1: '%2' asked first at %3 was not stored before '%4' (asked %5 ms "
                                   "later); asked again %6 ms after the first, it was stored %7 ms "
                                   "after the first ask")
                        .arg(login, got[k])
                        .arg(asked[first].at)
                        .arg(want[next - 1])
                        .arg(asked[next - 1].at - asked[first].at)
                        .arg(asked[*it].at - asked[first].at)
                        .arg(gotAt[k] - asked[first].at));
            }
            next = *it + 1;
        }
        int same = 0;
        while (same < got.size() && same < want.size() && got[same] == want[same])
            ++same;
        std::printf("walk: %s: %d row actions asked (%d required), %d stored, %d in order\n",
                    qPrintable(login), int(want.size()), required, int(got.size()), same);
    }

    // Each setting's stored values are the values asked, in order (a save
    // writes every setting again, so repeats are one); the last one asked
    // (before the kill's last second) is stored.
    void checkSettings(const QString &slot, const QString &login, const QList<Asked> &asked,
                       const QList<Asked> &stored, qint64 killedAt)
    {
        for (const QString &key : kSwitchKeys + kSettingKeys) {
            QStringList want, got;
            int required = 0;
            // A reset empties the settings (their defaults come back at the
            // account's next opening): the value kept is the last one asked
            // since the last reset, when one was.
            bool askedSinceReset = false;
            for (int i = 0; i < asked.size(); ++i) {
                const Asked &a = asked[i];
                if (a.table == u"account" && a.op == u"reset" && wentThrough(asked, i))
                    askedSinceReset = false;
                if (a.table == u"settings" && a.op == key) {
                    // A value typed again right after itself is no change
                    // (nothing is written), as repeats of the stored ones are one.
                    if (want.isEmpty() || want.last() != a.value)
                        want.append(a.value);
                    if (killedAt == 0 || a.at < killedAt - 1000)
                        required = int(want.size());
                    askedSinceReset = true;
                }
            }
            for (const Asked &s : stored)
                if (s.table == u"settings" && s.op == key) {
                    wrongAccount(QStringLiteral("stored-in-other-account"), ownerOfValue(s.value), slot,
                                 key + QStringLiteral(" = ") + s.value);
                    if (got.isEmpty() || got.last() != s.value)
                        got.append(s.value);
                }
            if (want.isEmpty())
                continue;
            // Each asked value in turn, among the stored ones in order.
            int at = 0, found = 0;
            for (const QString &v : want) {
                const int i = int(got.indexOf(v, at));
                if (i < 0)
                    break;
                at = i + 1;
                ++found;
            }
            if (found < required)
                m_failures.add(QStringLiteral("setting-asked-but-not-stored"),
                               QStringLiteral("%1 %2: asked %3, stored %4")
                                   .arg(login, key, want.join(','), got.join(',')));
            else if (killedAt == 0 && askedSinceReset && (got.isEmpty() || got.last() != want.last()))
                m_failures.add(QStringLiteral("setting-last-value-not-kept"),
                               QStringLiteral("%1 %2: asked %3, stored %4")
                                   .arg(login, key, want.join(','), got.join(',')));
        }
    }

    // What was told during the walk, apart from the note that an opened
    // account is not logged in and what the whole-account commands tell:
    // a reset or an optimisation done, the file that failed to open once,
    // and what a removal ended (it names the account and its removal).
    void checkTold()
    {
        const QString notLoggedIn = Text::displayText(u"Module1.is_not_currently_logged");
        QStringList expected{Text::displayText(u"App.kReset_user_data_done"),
                             Text::displayText(u"App.kDatabaseOptimized")};
        QString failedFile; // what a read of the file that failed once tells
        if (m_failedOnce >= 0) {
            expected.append(Text::get(u"App.kAccountNotOpened").arg(m_failedLogin, QString()));
            failedFile = AccountDb::filePath(m_failedLogin);
        }
        static const QRegularExpression removal(QStringLiteral("remov|delet"),
                                                QRegularExpression::CaseInsensitiveOption);
        for (const QString &text : m_told) {
            if (text.contains(notLoggedIn))
                continue;
            const bool commands = std::any_of(expected.begin(), expected.end(),
                                              [&](const QString &e) { return text.startsWith(e); }) ||
                                  (!failedFile.isEmpty() && text.contains(failedFile)) ||
                                  (text.contains(removal) &&
                                   std::any_of(kLogins.begin(), kLogins.end(), [&](const QString &slot) {
                                       return text.contains(slot, Qt::CaseInsensitive);
                                   }));
            if (commands && m_options.accounts)
                std::printf("walk: told (a command's): %s\n", qPrintable(text.left(160)));
            else
                m_failures.add(QStringLiteral("told"), text.left(160));
        }
    }

    // Every kind found fails the test.
    void expectNoFailure()
    {
        m_failures.print();
        for (const QString &kind : m_failures.kinds())
            ADD_FAILURE() << "walk: " << kind.toStdString() << " (" << m_failures.count(kind) << " times)";
    }

    WalkOptions m_options;
    TempDataDir m_tmp;
    std::unique_ptr<SyncingService> m_service;
    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> w; // goes before the program
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    Database::GuiUseObserver m_previousObserver;
    std::unique_ptr<QObject> m_turnWatch;               // its life is the turns' check
    std::set<QString> m_shownWrong, m_shownWrongBefore; // this turn's, the turn before's
    bool m_ended = false;
    int m_turns = 0;
    QRandomGenerator m_random;
    std::unique_ptr<Journal> m_journal;
    QList<Asked> m_asked;
    QList<Asked> m_typed;
    QHash<QString, QString> m_lastValue; // "account key" -> the value asked last
    QSet<QString> m_blacklisted;
    QMap<QString, int> m_made; // actions asked, by kind
    int m_texts = 0;
    // The whole-account commands.
    QStringList m_logins = kLogins; // each account's login now
    QSet<int> m_gone;               // removed, not added again yet
    QSet<int> m_addHeld;            // gone, with an Add User held until the removal ends
    QHash<int, int> m_renames, m_addTries;
    int m_commands = 0, m_imports = 0;
    QString m_lastCommand;
    int m_failedOnce = -1; // the account whose file failed to open once
    QString m_failedLogin; // its login then (a rename may follow)
    std::mutex m_failMutex;
    QString m_failPath; // the file whose next open fails
    std::atomic_bool m_failMoved{false};
    std::unique_ptr<QTimer> m_dialogTimer;
    Failures m_failures;
};

} // namespace

// The short walk: 5 accounts, one syncing 20,000 followers, 25 rounds with the
// whole-account commands (each after a 2,000-line import), quit during a long
// import. It fails on every kind of failure, as the full walk of
// scripts/walk-accounts does, and when it could not make a few actions of
// each kind.
TEST_F(WalkAccounts, Short)
{
    m_options = fromEnvironment({.accounts = true, .importLines = 2000, .least = kLeastActions});
    if (m_options.accounts)
        m_options.least.insert(kLeastCommands.begin(), kLeastCommands.end());
    m_options.dir = m_tmp.path();
    m_options.rounds = std::min(m_options.rounds, 25);
    m_options.followers = std::min(m_options.followers, 20000);
    if (!qEnvironmentVariableIsSet("PLUMORA_WALK_SEED"))
        m_options.seed = 1;
    m_random.seed(m_options.seed);
    prepareFolder();
    startService();
    startProgram();
    walk();
    quit();
    checkTold();
    checkFiles(0);
    expectNoFailure();
}

// The full walk in the script's data folder (prepared when new): the rounds
// asked, then a quit and the check of the files; with PLUMORA_WALK_QUIT=0 it
// walks until the script kills it.
TEST_F(WalkAccounts, DISABLED_Walk)
{
    m_options = fromEnvironment(
        {.rounds = 200, .followers = 200000, .accounts = true, .importLines = 20000, .least = kLeastActions});
    if (m_options.accounts)
        m_options.least.insert(kLeastCommands.begin(), kLeastCommands.end());
    if (m_options.dir.isEmpty())
        GTEST_SKIP() << "PLUMORA_WALK_DIR not set";
    if (!m_options.quit)
        m_options.rounds = 0;
    m_random.seed(m_options.seed);
    prepareFolder();
    startService();
    startProgram();
    walk();
    quit();
    checkTold();
    checkFiles(0);
    expectNoFailure();
}

// After the kill: the next start is clean (every account file whole, nothing
// told, every account listed) and every action asked more than a second
// before the kill is stored, in order.
TEST_F(WalkAccounts, DISABLED_CheckAfterKill)
{
    m_options = fromEnvironment({});
    if (m_options.dir.isEmpty() || m_options.killedAt == 0)
        GTEST_SKIP() << "PLUMORA_WALK_DIR and PLUMORA_WALK_KILLED_AT not set";
    DataFolder::setOverride(m_options.dir + QStringLiteral("/Plumora3"));
    checkFiles(m_options.killedAt);
    startService();
    startProgram();
    runLoop(2000);
    for (const QString &login : kLogins)
        if (!program->overview().find(login))
            m_failures.add(QStringLiteral("restart-not-clean"), login + QStringLiteral(" not listed"));
    quit();
    for (const QString &text : m_told)
        m_failures.add(QStringLiteral("restart-not-clean"), QStringLiteral("told: ") + text.left(160));
    expectNoFailure();
}
