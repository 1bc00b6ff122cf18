#include "worker/fubthread.h"

#include "platform/fileholders.h"

#include "account/accountdb.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/mycurl.h"
#include "service/request.h"
#include "service/twittercurl.h"
#include "store/activitylog.h"
#include "store/datafolder.h"
#include "text/catalogue.h"
#include "worker/accountauth.h"
#include "worker/postingworker.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>

namespace {
// The least wait after a refused request, or after a used-up limit whose
// reset is not named.
constexpr qint64 kLeastWaitSeconds = 60;
} // namespace

// The account database connections of the worker, by login in lower case.
struct fubthread::Connections
{
    std::map<QString, std::unique_ptr<Database>> open;

    // The worker's connection to the account's database, opened on first use.
    // Throws DbError when the file cannot be opened.
    Database &get(const QString &login)
    {
        std::unique_ptr<Database> &slot = open[login.toLower()];
        if (!slot) {
            auto db = std::make_unique<Database>();
            if (const DbStatus st = AccountDb::openConnection(*db, login); !st) {
                open.erase(login.toLower());
                throw st.error();
            }
            slot = std::move(db);
        }
        return *slot;
    }
    void drop(const QString &login) { open.erase(login.toLower()); }
    void clear() { open.clear(); }
};

fubthread::AccountLookup fubthread::registryLookup(const UserThreads &accounts,
                                                   std::function<void(const QByteArray &body)> rawReply)
{
    return [&accounts, rawReply](const QString &login) -> std::optional<Account> {
        const std::shared_ptr<userthread> worker = accounts.find(login);
        if (!worker)
            return std::nullopt;
        Account account;
        account.context =
            Posting::contextFor(*worker, AccountAuth::signedRequests(worker), Posting::ContextThread::Other);
        account.context.rawReply = rawReply;
        // The account's worker refreshes its row on its own connection; a
        // keyed open here per queued row cost tens of milliseconds each.
        account.context.updateoverview = [worker](const QString &) {
            (void)worker->request(userthread::Request::Overview);
        };
        WindowServices *window = worker->environment().window;
        account.messageBox = [window](const QString &text) {
            (window ? *window : WindowServices::none()).showMessage(text);
        };
        return account;
    };
}

fubthread::fubthread(AccountLookup lookup, QString globalDbPath, QByteArray key)
    : m_lookup(std::move(lookup)), m_path(std::move(globalDbPath)), m_key(std::move(key)),
      m_clock(&Clock::system())
{
    setName(QStringLiteral("fubthread"));
}

fubthread::~fubthread()
{
    requestStop();
    wait(-1);
}

void fubthread::run()
{
    const QString path = m_path.isEmpty() ? GlobalDb::defaultPath() : m_path;
    const QByteArray key = m_key.isEmpty() ? DataFolder::encryptionKey() : m_key;
    GlobalDb queue;
    Connections connections;
    bool connectReported = false;
    // The rowid and contents of the row served last.
    std::optional<std::pair<qint64, GlobalDb::QueueRow>> lastServed;

    while (!stopRequested()) {
        if (!queue.isOpen()) {
            if (const DbStatus st = queue.connect(path, key); !st) {
                if (!connectReported)
                    doActivity(QStringLiteral("The follow queue cannot be read: ") + st.error().message(),
                               Text::get(u"Module1.system1"));
                connectReported = true;
                sleepMs(m_idleMs);
                continue;
            }
        }

        // An account's file that changes hands (removed, renamed) is let go.
        std::erase_if(connections.open,
                      [](const auto &held) { return FileHolders::barred(held.second->path()); });
        const qint64 now = nowSeconds();
        std::erase_if(m_heldUntil, [now](const auto &held) { return held.second <= now; });
        qint64 rowid = 0;
        const std::optional<GlobalDb::QueueRow> row = queue.firstQueued(
            [this](const QString &login) { return m_heldUntil.contains(login.toLower()); }, &rowid);
        if (!row) {
            lastServed.reset();
            if (m_heldUntil.empty()) {
                connections.clear();
                sleepMs(m_idleMs);
            } else {
                // Rows wait for a reset: a second of the clock at a time, so
                // that other accounts' new rows and the reset are met soon.
                sleepMs(m_clock->realSleepMs(1000));
            }
            continue;
        }
        if (lastServed && lastServed->first == rowid && lastServed->second == *row) {
            // Its delete by id did not take (a row without a usable id): drop
            // it by its rowid so that it is not carried out again and again.
            (void)queue.removeQueuedRow(rowid);
            lastServed.reset();
            continue;
        }
        if (serve(queue, connections, *row))
            lastServed.emplace(rowid, *row);
        else
            lastServed.reset();
    }
}

qint64 fubthread::nowSeconds() const
{
    return m_clock->now().toSecsSinceEpoch();
}

void fubthread::holdBack(const QString &login, qint64 seconds)
{
    qint64 &until = m_heldUntil[login.toLower()];
    until = std::max(until, nowSeconds() + seconds);
}

bool fubthread::serve(GlobalDb &queue, Connections &connections, const GlobalDb::QueueRow &row)
{
    const QString what = row.action + QStringLiteral(" user: ") + row.screenname;
    std::optional<Account> account = m_lookup ? m_lookup(row.login) : std::nullopt;
    if (!account) {
        doActivity(
            what + QStringLiteral(" FAILED - the account no longer exists; the queued action was dropped"),
            row.login);
        (void)queue.removeQueued(row.id);
        return true;
    }

    PostingContext &ctx = account->context;
    // The rate limit as the action's request left it.
    int status = 0;
    QByteArray head;
    ctx.replied = [&status, &head, chained = std::move(ctx.replied)](int code, const QByteArray &block) {
        status = code;
        head = block;
        if (chained)
            chained(code, block);
    };
    if (ctx.login.isEmpty())
        ctx.login = row.login;
    // A refused row stays queued and is sent after the reset: the wait line
    // below says so, not a FAILED line.
    ctx.retriesRateLimited = true;
    const auto is = [&row](const char *word) {
        return row.action.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    try {
        ctx.userDB = &connections.get(ctx.login);
        if (is("Follow") || is("FollowBack")) {
            const QString kind = is("Follow") ? QStringLiteral("1") : QStringLiteral("2");
            if (!FollowActions::doFollow(ctx, row.screenname, kind, false, QStringLiteral("screen_name"),
                                         account->messageBox)) {
                // The account can follow no more people for now.
                (void)queue.removeQueuedFollows(ctx.login);
                if (row.login != ctx.login)
                    (void)queue.removeQueuedFollows(row.login);
            }
        } else if (is("UnFollow")) {
            FollowActions::doUnFollow(ctx, row.screenname);
        } else if (is("Block")) {
            FollowActions::doBlock(ctx, row.screenname);
        }
    } catch (const std::exception &e) {
        ctx.log(what + QStringLiteral(" FAILED - ") + QString::fromUtf8(e.what()));
        connections.drop(ctx.login);
    }
    ctx.userDB = nullptr;

    const RateLimit limit = RateLimit::fromHead(head);
    const qint64 untilReset = limit.reset ? limit.waitSeconds(nowSeconds()) : 0;
    const bool refused = status == 429;
    if (refused || (limit.remaining && *limit.remaining == 0)) {
        // At least a minute when the reply names no reset (or one that has
        // passed): asking again at once would only be refused again.
        const qint64 seconds = refused ? std::max<qint64>(untilReset, kLeastWaitSeconds)
                                       : (untilReset > 0 ? untilReset : kLeastWaitSeconds);
        holdBack(row.login, seconds);
        ctx.log(QStringLiteral("Queued actions wait for the rate limit to reset at ") +
                m_clock->now().addSecs(seconds).toString(QStringLiteral("HH:mm:ss")));
    }
    if (!refused)
        (void)queue.removeQueued(row.id);
    if (ctx.updateoverview)
        ctx.updateoverview(QStringLiteral("Idle"));
    return !refused;
}
