#include "worker/userthread.h"

#include "account/accountdb.h"
#include "platform/clock.h"
#include "platform/fileholders.h"
#include "store/activitylog.h"
#include "text/catalogue.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {

WorkerEnvironment completed(WorkerEnvironment env)
{
    if (!env.clock)
        env.clock = &Clock::system();
    if (!env.random)
        env.random = std::make_shared<SystemRandom>();
    if (!env.window)
        env.window = &WindowServices::none();
    if (!env.overview || !env.shared)
        throw std::logic_error("an account worker needs the program's overview table and shared state");
    return env;
}

} // namespace

userthread::userthread(QString login, WorkerEnvironment env)
    : m_login(std::move(login)), m_env(completed(std::move(env)))
{
    setName(QStringLiteral("account ") + m_login);
    if (m_env.makeActions)
        m_actions = m_env.makeActions(*this);
    if (!m_actions)
        m_actions = std::make_unique<NoAccountActions>(); // never logs in
}

userthread::~userthread()
{
    requestStop();
    wait(-1);
}

void userthread::stopAllManual()
{
    manualDMs = false;
    manuallogin = false;
    manualloadlists = false;
}

void userthread::close()
{
    requestStop();
    wait(-1);
    // The thread closes its connection when it ends; this covers a worker
    // whose thread never ran.
    if (!onWorkerThread())
        m_userDB.close();
}

void userthread::run()
{
    m_threadId = std::this_thread::get_id();
    struct Closer
    {
        userthread *self;
        ~Closer()
        {
            self->m_userDB.close();
            self->m_threadId = std::thread::id();
        }
    } closer{this};
    Event_Run();
}

bool userthread::pause(int ms)
{
    // A request to serve (an overview refresh, new delays) is served and the
    // pause goes on for the rest of its time; a wake() (a manual request, an
    // account command) ends it, and so does a stop.
    using namespace std::chrono;
    int left = m_env.clock->realSleepMs(ms);
    const auto end = steady_clock::now() + milliseconds(left);
    for (;;) {
        serveRequests();
        // A sleeping worker keeps none of its file's pages: with many
        // accounts open, each would hold a dozen or more (some 20 KiB) from
        // one pass to the next; the few a pass needs are read again.
        m_userDB.releaseMemory();
        switch (sleepFor(left)) {
        case SleepEnd::Stopped:
            return false;
        case SleepEnd::Woken:
        case SleepEnd::Elapsed:
            serveRequests();
            return true;
        case SleepEnd::Serve:
            break;
        }
        left = int(std::max<milliseconds::rep>(0, ceil<milliseconds>(end - steady_clock::now()).count()));
    }
}

bool userthread::request(Request request)
{
    if (state() == State::Ended)
        return false;
    switch (request) {
    case Request::Login:
        manuallogin = true;
        break;
    case Request::LoadLists:
        stopAllManual();
        manualloadlists = true;
        break;
    case Request::ManualDMs:
        stopAllManual();
        manualDMs = true;
        break;
    case Request::StopManualDMs:
        // Nothing to wake for: the batch looks at the flag before each message.
        manualDMs = false;
        return true;
    case Request::Overview:
        // Served at the next pause without cutting it short.
        m_overviewRequested = true;
        wakeToServe();
        return true;
    case Request::Delays:
        m_delaysRequested = true;
        wakeToServe();
        return true;
    case Request::PurgeProfiles:
        m_purgeRequested = true;
        wakeToServe();
        return true;
    case Request::OpenAgain:
        // A running worker's pause is not cut short for nothing.
        if (!m_openFailed)
            return true;
        m_openAgainRequested = true;
        break;
    }
    wake();
    return true;
}

void userthread::serveRequests()
{
    if (!onWorkerThread())
        return;
    // Taken before the flags are read: a request made after this wakes the
    // next sleep, one made before is served here.
    takeServeWake();
    if (m_userDB.isOpen() && m_overviewRequested.exchange(false))
        writeOverview(std::nullopt, m_userDB);
    if (m_delaysRequested.exchange(false))
        updatedelays();
    if (m_purgePending && m_userDB.isOpen() &&
        (m_purgeRequested.exchange(false) || m_env.clock->now() >= m_purgeDue)) {
        m_purgePending = false;
        purgeProfiles();
    }
}

bool userthread::openDB()
{
    // The purge of unreferenced profiles comes after the start (serveRequests()).
    const AccountDb::OpenOutcome outcome = AccountDb::open(m_userDB, m_login, false);
    if (!outcome.ok()) {
        // The account is being removed or renamed: its file is barred for
        // the hand-over, which waits for this worker to end. The refusal is
        // no failure of the account's file, and there is no one to tell.
        if (stopRequested() && FileHolders::barred(AccountDb::filePath(m_login)))
            return false;
        const QString message = Text::get(AccountDb::messageKey(outcome.result));
        updatestatus(message);
        m_env.window->showMessage(forAccount(message));
        m_openFailureTold = true;
        return false;
    }
    databasePath.set(m_userDB.path());
    settings.writeDefaultsIfFew(m_userDB);
    return true;
}

void userthread::purgeProfiles()
{
    if (const DbStatus st = AccountDb::purgeProfiles(m_userDB); !st)
        m_env.window->showMessage(forAccount(st.error().message()));
}

QString userthread::forAccount(const QString &message) const
{
    return Text::get(u"App.kFor_account").arg(message, m_login);
}

void userthread::loadsettings()
{
    const AccountSettings::Loaded loaded = settings.loadsettings(m_userDB);
    isenabled = loaded.isenabled;
    gOAuth_Access_Token.set(loaded.accessToken);
    gOAuth_Access_Token_Secret.set(loaded.accessTokenSecret);
    gScreen_Name.set(loaded.screenName);
    followers = loaded.followers;
    following = loaded.following;
    if (!loaded.ok) {
        doActivity(QStringLiteral("An error occurred while loading the settings "), m_login);
        m_env.window->showMessage(
            QStringLiteral("An error occurred while loading the settings for account: ") + m_login);
    }
}

void userthread::updatedelays()
{
    m_scheduler.updatedelays(settings, *m_env.random);
    m_targetsDrawn = true;
}

void userthread::updateStartStop()
{
    m_scheduler.updateStartStop(settings, m_env.clock->now());
}

int userthread::getrandomnumber(int low, int span)
{
    return low + static_cast<int>(span * m_env.random->fraction());
}

void userthread::saveSetting(const QString &key, const QString &value)
{
    if (onWorkerThread()) {
        (void)settings.saveSetting(m_userDB, key, value);
        return;
    }
    Database db;
    if (AccountDb::openConnection(db, m_login))
        (void)settings.saveSetting(db, key, value);
    else
        settings.setCached(key, value);
}

QString userthread::getsetting(const QString &key)
{
    if (onWorkerThread())
        return settings.getsetting(m_userDB, key);
    Database db;
    if (!AccountDb::openConnection(db, m_login))
        return QString();
    return settings.getsetting(db, key);
}

void userthread::saveSettingFast(const QString &key, const QString &value)
{
    if (onWorkerThread()) {
        settings.saveSettingFast(m_userDB, key, value);
        return;
    }
    settings.setCached(key, value);
    std::lock_guard lock(m_batchMutex);
    m_batch.append({key, value});
}

void userthread::saveSettingCommit()
{
    if (onWorkerThread()) {
        (void)settings.saveSettingCommit(m_userDB);
        return;
    }
    AccountSettings::Pairs batch;
    {
        std::lock_guard lock(m_batchMutex);
        batch.swap(m_batch);
    }
    if (batch.isEmpty())
        return;
    Database db;
    if (AccountDb::openConnection(db, m_login))
        (void)settings.saveSettings(db, batch);
}

std::optional<int> userthread::getlistrow() const
{
    return m_env.overview->find(m_login);
}

int userthread::getlistrownumber() const
{
    const std::optional<int> row = getlistrow();
    return row ? *row + 1 : 0;
}

void userthread::updatestatus(const QString &status)
{
    m_env.overview->setStatus(m_login, status, &removed);
}

void userthread::updateoverview(const QString &status)
{
    if (onWorkerThread()) {
        writeOverview(status, m_userDB);
        return;
    }
    if (removed)
        return; // the file of the login may be a new account's by now
    Database db;
    (void)AccountDb::openConnection(db, m_login); // a failure shows as a failed count
    writeOverview(status, db);
}

void userthread::updateoverview(const QString &status, Database &db)
{
    writeOverview(status, db);
}

void userthread::writeOverview(const std::optional<QString> &status, Database &db)
{
    if (removed)
        return; // its row is gone; a row of the same login is another account's
    const std::optional<int> index = m_env.overview->find(m_login);
    std::optional<OverviewRow> current = index ? m_env.overview->row(*index) : std::nullopt;
    if (!current) {
        doActivity(QStringLiteral("An error occurred while refreshing the overview screen"), m_login);
        return;
    }
    // Counted first; after a failed count the rest keep what they had.
    OverviewRow counted = *current;
    counted.updates = updates;
    const std::optional<QString> failed = countOverview(db, m_env.clock->now().date(), counted);
    if (counted.countsKnown) {
        following = counted.following;
        followingtoday = counted.followingtoday;
        followers = counted.followers;
        followerstoday = counted.followerstoday;
        updatestoday = counted.updatestoday;
    }
    counted.autotweet = settings.flag(QStringLiteral("autotweet"));
    counted.autothanks = settings.flag(QStringLiteral("autothanks"));
    counted.autorss = settings.flag(QStringLiteral("autorss"));
    counted.autoretweet = settings.flag(QStringLiteral("autoretweet"));
    // Only the cells worked out here are written, under the table's lock: a
    // status another thread set while the counts ran is not replaced by the
    // copy read before them.
    const bool on = isenabled;
    const bool in = isloggedin;
    const bool written = m_env.overview->edit(
        m_login,
        [&](OverviewRow &cells) {
            if (on && in) {
                cells.icon = OverviewRow::Icon::enableuser1;
                if (status)
                    cells.status = *status;
            } else if (on) {
                cells.icon = OverviewRow::Icon::loginfail;
                cells.status = Text::get(u"Module1.Login_Failed");
            } else {
                cells.icon = OverviewRow::Icon::disableuser1;
                cells.status = Text::get(u"Module1.Turned_Off");
            }
            cells.countsKnown = counted.countsKnown;
            cells.following = counted.following;
            cells.followingtoday = counted.followingtoday;
            cells.followers = counted.followers;
            cells.followerstoday = counted.followerstoday;
            cells.updates = counted.updates;
            cells.updatestoday = counted.updatestoday;
            cells.unfollowedtoday = counted.unfollowedtoday;
            cells.followback = counted.followback;
            cells.queuedtweets = counted.queuedtweets;
            if (!failed) {
                cells.autotweet = counted.autotweet;
                cells.autothanks = counted.autothanks;
                cells.autorss = counted.autorss;
                cells.autoretweet = counted.autoretweet;
            }
        },
        &removed);
    if (removed)
        return;
    if (failed || !written)
        doActivity(QStringLiteral("An error occurred while refreshing the overview screen"), m_login);
}

QString userthread::DecodeUnicodeString(const QString &text)
{
    const QByteArray in = text.toUtf8();
    if (!in.contains("\\u"))
        return text;
    QByteArray out;
    qsizetype i = 0;
    while (i < in.size()) {
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == 'u') {
            // Up to four bytes after "\u"; the value of the hex digits they begin with.
            qsizetype digits = 0;
            while (digits < 4 && i + 2 + digits < in.size() && std::isxdigit(uchar(in[i + 2 + digits])))
                ++digits;
            char32_t code = digits ? char32_t(in.mid(i + 2, digits).toUInt(nullptr, 16)) : 0;
            if (code >= 0xD800 && code <= 0xDFFF)
                code = 0xFFFD; // half of a surrogate pair: UTF-8 cannot hold it alone
            out += QString::fromUcs4(&code, 1).toUtf8();
            i += 6;
        } else {
            out += in[i];
            ++i;
        }
    }
    return QString::fromUtf8(out);
}
