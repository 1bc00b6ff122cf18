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
#include "account/accountdb.h"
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
#include "shellfixture.h"
#include "store/globaldb.h"
#include "support/messagerecorder.h"
#include "support/syncingservice.h"
#include "support/tempdatadir.h"
#include "text/catalogue.h"
#include "trydriver.h"
#include "worker/accountsession.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <QHash>
#include <QMap>
#include <QSet>

#include <map>
#include <set>
#include <utility>

namespace {

const QStringList kLogins{"alpha", "bravo", "charlie", "delta", "bigsync"};
constexpr int kBig = 4; // logged in, syncing its followers
const QStringList kSwitchKeys{"autotweet", "autothanks", "autorss", "autoretweet"};
const QStringList kSettingKeys{"_updatelistsmindelay", "_datadays"};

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
    QString sql = QStringLiteral("create table if not exists walkaudit (seq integer primary key "
                                 "autoincrement, tbl text, op text, val text);");
    for (const Audited &a : kAudited) {
        const QString table = QString::fromLatin1(a.table);
        sql += QStringLiteral("create trigger if not exists walk_add_%1 after insert on %1 begin insert into "
                              "walkaudit (tbl, op, val) values ('%1', '+', %2); end;")
                   .arg(table, QString::fromLatin1(a.value).arg(QStringLiteral("new")));
        sql += QStringLiteral("create trigger if not exists walk_del_%1 after delete on %1 begin insert into "
                              "walkaudit (tbl, op, val) values ('%1', '-', %2); end;")
                   .arg(table, QString::fromLatin1(a.value).arg(QStringLiteral("old")));
    }
    const QString keys =
        QStringLiteral("'") + (kSwitchKeys + kSettingKeys).join(QStringLiteral("','")) + QStringLiteral("'");
    for (const char *when : {"insert", "update"})
        sql +=
            QStringLiteral("create trigger if not exists walk_set_%1 after %1 on settings when new.setname "
                           "in (%2) begin insert into walkaudit (tbl, op, val) values ('settings', "
                           "new.setname, new.setval); end;")
                .arg(QString::fromLatin1(when), keys);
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
    const char *tag; // in the texts added
};
constexpr ContentPageUse kContentPages[] = {
    {"Module1.Tweets", Nav::TweetQueue, "updatestosend", "StyleGrid7", "TextField6", "PictureButton34",
     "PictureButton29", "PictureButton53", "autotweet", "tw"},
    {"Module1.Thank_You_Message", Nav::ThankYou, "thankyoumessages", "StyleGrid20", "TextField66",
     "PictureButton110", "PictureButton116", "PictureButton52", "autothanks", "ty"},
    {"Module1.Other_Messages", Nav::DirectMessages, "messagestosend", "StyleGrid21", "TextField69",
     "PictureButton121", "PictureButton122", nullptr, nullptr, "dm"},
    {"Module1.RSS_Feed", Nav::RssFeeds, "autorss", "StyleGrid14", "TextField37", "PictureButton92",
     "PictureButton61", "PictureButton54", "autorss", "rss"},
    {"Module1.Re_Tweets", Nav::ReTweets, "autoretweet", "StyleGrid15", "TextField41", "PictureButton93",
     "PictureButton94", "PictureButton55", "autoretweet", "rt"},
};
const char *const kSettingFields[] = {"TextField81", "TextField97"}; // as kSettingKeys

// The least number of actions of each kind a walk makes (see WalkOptions).
const std::map<QString, int> kLeastActions{{QStringLiteral("add"), 10},    {QStringLiteral("remove"), 3},
                                           {QStringLiteral("switch"), 2},  {QStringLiteral("setting"), 2},
                                           {QStringLiteral("card"), 2}};

struct WalkOptions
{
    QString dir;
    int rounds = 25;
    int followers = 20000;
    bool quit = true;
    qint64 killedAt = 0;
    quint32 seed = 1;
    bool calm = false;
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
        m_previousObserver = Database::setGuiUseObserver([this](const Database &db, const QString &sql) {
            m_failures.add(QStringLiteral("gui-thread-db"),
                           db.path().section(QLatin1Char('/'), -1) + QStringLiteral(": ") + sql.left(80));
        });
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        w->setOpenUrl([](const QUrl &) {});
        program->setActionsFactory([](userthread &worker) -> std::unique_ptr<AccountActions> {
            if (worker.login().compare(kLogins[kBig], Qt::CaseInsensitive) == 0)
                return std::make_unique<SyncOnlyActions>(worker);
            return std::make_unique<NoAccountActions>();
        });
        program->setExitHandler([this](int) { m_ended = true; });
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

    QString shownLogin() const
    {
        const AccountSession *s = program->currentAccount().current();
        return s ? s->login().toLower() : QString();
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
            const QString title = rail->Categories()->GetAt(0)->Text().toLower();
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
            m_lastValue[login + QLatin1Char(' ') + op] = value;
    }

    // The kind of an action, as the walk's least numbers count them.
    static QString kindOf(const Asked &a)
    {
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
        const std::optional<int> row = program->overview().find(kLogins[account]);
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
        const QString login = kLogins[account];
        const QString table = QString::fromLatin1(use.table);
        auto *grid = page->controls().get<StyleGrid>(QString::fromLatin1(use.grid));
        const int choice = random(0, 99);
        if (choice < 15 && use.switchButton) {
            auto *button = page->controls().get<PictureButton>(QString::fromLatin1(use.switchButton));
            const QString key = QString::fromLatin1(use.switchKey);
            if (!button || !button->isEnabled())
                return;
            const QString last = m_lastValue.value(login + QLatin1Char(' ') + key, QStringLiteral("false"));
            ask(login, QStringLiteral("settings"), key,
                last == u"true" ? QStringLiteral("false") : QStringLiteral("true"));
            click(button);
        } else if (choice < 40 && grid && grid->Rows() > 0) {
            const int row = random(1, grid->Rows());
            const QString text = grid->CellText(1, row);
            auto *remove = page->controls().get<PictureButton>(QString::fromLatin1(use.remove));
            if (ownerOfText(text) != login || !remove || !remove->isEnabled())
                return; // another account's row is counted by the turn's check
            grid->SelectRow(row);
            ask(login, table, QStringLiteral("-"), text);
            click(remove);
        } else {
            auto *field = page->controls().get<QLineEdit>(QString::fromLatin1(use.field));
            auto *add = page->controls().get<PictureButton>(QString::fromLatin1(use.add));
            if (!field || !add || !field->isEnabled() || !add->isEnabled())
                return;
            const QString n = QString::number(++m_texts);
            const QString text = use.page == Nav::RssFeeds
                                     ? QStringLiteral("http://127.0.0.1:9/%1-rss%2").arg(login, n)
                                     : QStringLiteral("%1_%2%3").arg(login, QString::fromLatin1(use.tag), n);
            field->setText(text);
            if (use.page == Nav::ReTweets)
                if (auto *keyword = page->controls().get<QLineEdit>(QStringLiteral("TextField42")))
                    keyword->setText(QStringLiteral("k") + n);
            ask(login, table, QStringLiteral("+"), text);
            click(add);
        }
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
        m_typed.append({0, kLogins[account], QStringLiteral("settings"), kSettingKeys[i], value});
    }

    void cardAction(int account)
    {
        Page *page = openPage("Module1.Followers", Nav::Followers);
        if (!page)
            return;
        const QString login = kLogins[account];
        std::vector<UserRowCard *> cards;
        for (UserRowCard *card : page->findChildren<UserRowCard *>()) {
            PictureButton *button = card->button(RowButton::BlackList);
            if (card->isVisible() && card->data() && button && button->isVisible() && button->isEnabled() &&
                ownerOfUser(card->data()->screenname()) == login &&
                !m_blacklisted.contains(login + ' ' + card->data()->screenname()))
                cards.push_back(card);
        }
        if (cards.empty())
            return;
        UserRowCard *card = cards[size_t(random(0, int(cards.size()) - 1))];
        const QString name = card->data()->screenname();
        m_blacklisted.insert(login + ' ' + name);
        ask(login, QStringLiteral("blacklist"), QStringLiteral("+"), name);
        click(card->button(RowButton::BlackList));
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
        for (; m_options.rounds == 0 || round < m_options.rounds ||
               (round < cap && !shortKinds().isEmpty());
             ++round) {
            int next = random(0, kLogins.size() - 2);
            account = next >= account && account >= 0 ? next + 1 : next;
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
            runLoop(random(50, 200));
            if (round % 50 == 49)
                (void)program->loadLists(kLogins[kBig]); // the sync goes on
            if (round % 20 == 19)
                std::printf("walk: round %d, %d actions, %d turns looked at\n", round + 1,
                            int(m_asked.size()), m_turns);
        }
        flushTyped();
        QStringList made;
        for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
            made.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        std::printf("walk: %d rounds, actions made: %s\n", round, qPrintable(made.join(QStringLiteral(", "))));
        for (const QString &missing : shortKinds())
            m_failures.add(QStringLiteral("too-few-actions"), missing);
        std::printf("walk: the fake service answered %d requests (the sync's)\n",
                    int(m_service->service().requestCount()));
    }

    // The walk's end: the program quits as the user quits it.
    void quit()
    {
        flushTyped();
        w->quit();
        if (!QTest::qWaitFor([&] { return m_ended; }, 120000))
            m_failures.add(QStringLiteral("quit-hangs"), QStringLiteral("no end 120 s after quit"));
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
        for (const QString &login : kLogins) {
            Database db;
            if (!AccountDb::openConnection(db, login)) {
                m_failures.add(QStringLiteral("file-not-opened"), login);
                continue;
            }
            const std::optional<SqlValue> integrity = db.scalar(QStringLiteral("pragma integrity_check"));
            if (!integrity || integrity->toString() != u"ok")
                m_failures.add(QStringLiteral("file-damaged"), login);
            QList<Asked> stored;
            SqlStatement st = db.query(QStringLiteral("select tbl, op, val from walkaudit order by seq"));
            while (st.next())
                stored.append({0, login, st.text(0), st.text(1), st.text(2)});
            checkRows(login, asked, stored, killedAt);
            checkSettings(login, asked, stored, killedAt);
        }
        Database::setGuiUseObserver(std::move(before));
    }

    void checkRows(const QString &login, const QList<Asked> &asked, const QList<Asked> &stored,
                   qint64 killedAt)
    {
        QStringList want, got;
        int required = 0;
        for (const Asked &a : asked)
            if (a.login == login && a.table != u"settings") {
                want.append(a.text());
                if (killedAt == 0 || a.at < killedAt - 1000)
                    required = int(want.size());
            }
        for (const Asked &s : stored)
            if (s.table != u"settings") {
                const QString owner = s.table == u"blacklist" ? ownerOfUser(s.value) : ownerOfText(s.value);
                if (!owner.isEmpty() && owner != login) {
                    m_failures.add(QStringLiteral("stored-in-other-account"),
                                   login + QStringLiteral(": ") + s.text());
                    continue;
                }
                got.append(s.text());
            }
        // What is stored is what was asked, in order: all of it after a quit,
        // all but what the last second asked after a kill.
        const std::set<QString> gotSet(got.begin(), got.end()), wantSet(want.begin(), want.end());
        for (int i = 0; i < required; ++i)
            if (!gotSet.count(want[i]))
                m_failures.add(QStringLiteral("asked-but-not-stored"),
                               login + QStringLiteral(": ") + want[i]);
        for (const QString &g : got)
            if (!wantSet.count(g))
                m_failures.add(QStringLiteral("stored-but-not-asked"), login + QStringLiteral(": ") + g);
        QStringList askedStored, storedAsked;
        for (const QString &a : want)
            if (gotSet.count(a))
                askedStored.append(a);
        for (const QString &g : got)
            if (wantSet.count(g))
                storedAsked.append(g);
        for (int i = 0; i < storedAsked.size(); ++i)
            if (storedAsked[i] != askedStored[i]) {
                m_failures.add(QStringLiteral("stored-out-of-order"),
                               QStringLiteral("%1: stored '%2' where '%3' was asked first")
                                   .arg(login, storedAsked[i], askedStored[i]));
                break;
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
    void checkSettings(const QString &login, const QList<Asked> &asked, const QList<Asked> &stored,
                       qint64 killedAt)
    {
        for (const QString &key : kSwitchKeys + kSettingKeys) {
            QStringList want, got;
            int required = 0;
            for (const Asked &a : asked)
                if (a.login == login && a.table == u"settings" && a.op == key) {
                    // A value typed again right after itself is no change
                    // (nothing is written), as repeats of the stored ones are one.
                    if (want.isEmpty() || want.last() != a.value)
                        want.append(a.value);
                    if (killedAt == 0 || a.at < killedAt - 1000)
                        required = int(want.size());
                }
            for (const Asked &s : stored)
                if (s.table == u"settings" && s.op == key) {
                    wrongAccount(QStringLiteral("stored-in-other-account"), ownerOfValue(s.value), login,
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
            else if (killedAt == 0 && (got.isEmpty() || got.last() != want.last()))
                m_failures.add(QStringLiteral("setting-last-value-not-kept"),
                               QStringLiteral("%1 %2: asked %3, stored %4")
                                   .arg(login, key, want.join(','), got.join(',')));
        }
    }

    // What was told during the walk, apart from the note that an opened
    // account is not logged in.
    void checkTold()
    {
        const QString notLoggedIn = Text::displayText(u"Module1.is_not_currently_logged");
        for (const QString &text : m_told)
            if (!text.contains(notLoggedIn))
                m_failures.add(QStringLiteral("told"), text.left(160));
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
    QHash<QString, QString> m_lastValue; // "login key" -> the value asked last
    QSet<QString> m_blacklisted;
    QMap<QString, int> m_made; // actions asked, by kind
    int m_texts = 0;
    Failures m_failures;
};

} // namespace

// The short walk: 5 accounts, one syncing 20,000 followers, 25 rounds, quit.
// It fails on every kind of failure, as the full walk of scripts/walk-accounts
// does, and when it could not make a few actions of each kind.
TEST_F(WalkAccounts, Short)
{
    m_options = fromEnvironment({.least = kLeastActions});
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
    m_options = fromEnvironment({.rounds = 200, .followers = 200000, .least = kLeastActions});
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
