#include "jobs/listsync.h"

#include "account/accountsettings.h"
#include "platform/cancel.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/transaction.h"
#include "service/postingcontext.h"
#include "store/module1.h"
#include "text/catalogue.h"

#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <vector>

namespace ListSync {
namespace {

// The texts and the endpoint of one list.
struct ListTexts
{
    const char *path;
    const char16_t *loadingStatus;
    const char16_t *loadingLine;
    const char16_t *loadedStatus;
    const char16_t *loadedLine;
    const char16_t *failedStatus;
    const char16_t *failedLine;
    const char *waitingLine;
    const char *waitingStatus;
};

const ListTexts kFollowers = {
    "/1.1/followers/ids.json",
    u"Module1.Loading_Followers",
    u"Module1.Loading_Followers_List",
    u"Module1.Loaded_Followers_Success",
    u"Module1.Loaded_Followers_Success",
    u"Module1.Loading_Followers_Failed",
    u"Module1.Loading_Followers_List_F",
    "Downloading Followers - Waiting for rate limit to reset",
    "Downloading Followers - Rate Limited",
};

const ListTexts kFriends = {
    "/1.1/friends/ids.json",
    u"Module1.Loading_Following",
    u"Module1.Loading_Following_List",
    u"Module1.Idle1",
    u"Module1.Loaded_Following_List_Su",
    u"Module1.Loading_Following_Failed",
    u"Module1.Loading_Following_List_F",
    "Downloading Following - Waiting for rate limit to reset",
    "Downloading Following - Rate Limited",
};

QString text(const char16_t *key)
{
    return Text::get(QStringView(key));
}

void status(const PostingContext &ctx, const QString &text)
{
    if (ctx.updatestatus)
        ctx.updatestatus(text);
}

// How the gathering of one list ended.
enum class Outcome {
    Complete, // every page read; the ids are the whole list
    Empty,    // the first page held no id: nothing to apply
    Failed,   // a page could not be used: nothing to apply
    Quit,     // the program is ending
};

// A cursor as the service writes it: digits with an optional leading minus.
bool isCursor(const QString &cursor)
{
    static const QRegularExpression form(QStringLiteral("^-?[0-9]+$"));
    return form.match(cursor).hasMatch();
}

bool isPositive(const QString &cursor)
{
    return !cursor.startsWith(u'-') &&
           std::any_of(cursor.begin(), cursor.end(), [](QChar c) { return c != u'0'; });
}

// Reads every page of one list into `ids`.
Outcome gather(const PostingContext &ctx, const SyncHooks &hooks, const ListTexts &texts,
               std::vector<qint64> &ids)
{
    QString cursor = QStringLiteral("-1");
    const QString url = Request::apiUrl(QString::fromLatin1(texts.path));
    const QString screenName = Module1::oauthencode(hooks.screenName);
    for (;;) {
        const ServiceReply reply = Posting::performRequest(ctx, QStringLiteral("GET"), url,
                                                           QStringLiteral("cursor=") + cursor +
                                                               QStringLiteral("&screen_name=") + screenName);
        // A stop during the request (the program quits, the worker is
        // stopped and its transfer aborted) is no failure of the list.
        if ((hooks.quitting && hooks.quitting()) || Cancel::requested())
            return Outcome::Quit;

        const JsonDocument doc = JsonDocument::parse(reply.body);
        const JsonNode page = doc.root().value(QStringLiteral("ids"));
        if (!page.isArray())
            return Outcome::Failed;
        if (page.childCount() == 0) // an empty page ends the list
            return ids.empty() ? Outcome::Empty : Outcome::Complete;
        ids.reserve(ids.size() + size_t(page.childCount()));
        for (JsonNode id : page.children()) {
            bool ok = false;
            const qint64 value = id.isNumber() ? id.toInt64(0, &ok) : 0;
            if (!ok)
                return Outcome::Failed;
            ids.push_back(value);
        }

        const JsonNode next = doc.root().value(QStringLiteral("next_cursor"));
        if (!next)
            return Outcome::Complete;
        const QString nextCursor = next.Text();
        if (!isCursor(nextCursor))
            return Outcome::Failed;
        if (!isPositive(nextCursor))
            return Outcome::Complete;
        cursor = nextCursor;

        // A missing header reads 0.
        const RateLimit limit = reply.limit(RateLimit::Reading::LeadingNumber);
        const qint64 reset = limit.reset.value_or(0);
        if (limit.remaining.value_or(0) == 0 && reset >= 2) {
            ctx.log(QString::fromLatin1(texts.waitingLine));
            status(ctx, QString::fromLatin1(texts.waitingStatus));
            if (!Posting::waitForReset(ctx, reset, 10, hooks.quitting))
                return Outcome::Quit;
        }
    }
}

// The ids of a list in a temporary table of the connection, in id order, for
// the set operations of the apply step.
class IdTable final
{
public:
    explicit IdTable(Database &db) : m_db(db) {}
    ~IdTable() { (void)m_db.exec(QStringLiteral("drop table if exists temp.listsync_ids")); }

    // Fills the table; call inside the apply transaction.
    DbStatus fill(std::vector<qint64> &ids)
    {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        DbStatus st = m_db.exec(
            QStringLiteral("create temp table if not exists listsync_ids (id integer primary key)"));
        if (st)
            st = m_db.exec(QStringLiteral("delete from temp.listsync_ids"));
        if (!st)
            return st;
        SqlStatement insert = m_db.prepare(QStringLiteral("insert into temp.listsync_ids (id) values (?)"));
        if (insert.failed())
            return insert.status();
        for (const qint64 id : ids) {
            (void)insert.reset();
            if (st = insert.bind(1, id); st)
                st = insert.exec();
            if (!st)
                return st;
        }
        return {};
    }

private:
    Database &m_db;
};

// The statements that apply a gathered list (in temp.listsync_ids) to the
// tables, in order, with their values.
using ApplyStatements = std::vector<std::pair<const char *, SqlParams>>;

// Followers: the listed ids follow now; every other stored follower is lost,
// and those lost without a date get the run's stamp.
ApplyStatements followerStatements(const QString &stamp)
{
    return {
        {"update followers set status=0 where status is not 0 and id not in (select id from "
         "temp.listsync_ids)",
         {}},
        {"update followers set status=1 where status is not 1 and id in (select id from temp.listsync_ids)",
         {}},
        {"insert or ignore into followers (id,status,dateadded) select id, 1, ? from temp.listsync_ids",
         {stamp}},
        {"update followers set datelost=? where status=0 and datelost is null", {stamp}},
    };
}

// Friends: `following` becomes the list; new friends get an `ids` row.
ApplyStatements friendStatements(const QString &stamp)
{
    return {
        {"delete from following", {}},
        {"insert into following (id) select id from temp.listsync_ids", {}},
        {"insert or ignore into ids (id,status,followdate,source) select id, 3, ?, ? from temp.listsync_ids",
         {stamp, Text::get(u"Module1.N_A")}},
    };
}

// Applies a whole list in one transaction; throws DbError (and changes
// nothing) when a step fails.
void apply(Database &db, std::vector<qint64> &ids, const ApplyStatements &statements)
{
    IdTable table(db);
    Transaction tx(db);
    tx.status().orThrow();
    table.fill(ids).orThrow();
    for (const auto &[sql, params] : statements)
        db.exec(QString::fromLatin1(sql), params).orThrow();
    tx.commit().orThrow();
}

// One list: gathered, applied, reported. False when the program is ending.
bool syncList(const PostingContext &ctx, const SyncHooks &hooks, const ListTexts &texts, const QString &stamp,
              std::atomic_bool &loaded, bool &refresh, ApplyStatements (*statements)(const QString &stamp))
{
    status(ctx, text(texts.loadingStatus));
    ctx.log(text(texts.loadingLine));
    std::vector<qint64> ids;
    switch (gather(ctx, hooks, texts, ids)) {
    case Outcome::Quit:
        return false;
    case Outcome::Failed:
        status(ctx, text(texts.failedStatus));
        ctx.log(text(texts.failedLine));
        refresh = true; // the stored rows are refreshed all the same
        return true;
    case Outcome::Empty:
        refresh = false;
        break;
    case Outcome::Complete: {
        const auto started = std::chrono::steady_clock::now();
        apply(*ctx.userDB, ids, statements(stamp));
        if (hooks.databaseTime)
            hooks.databaseTime(std::chrono::steady_clock::now() - started);
        refresh = true;
        break;
    }
    }
    status(ctx, text(texts.loadedStatus));
    ctx.log(text(texts.loadedLine));
    loaded = true;
    return true;
}

} // namespace

void loadlists(const PostingContext &ctx, const ListFlags &state, const SyncHooks &hooks)
{
    try {
        const QString stamp = ctx.stamp();
        state.followersloaded = false;
        state.followingloaded = false;
        const bool dataonlogin = ctx.settings && ctx.settings->flag(QStringLiteral("_dataonlogin"));
        const Profiles::RefreshHooks refreshHooks{hooks.quitting, hooks.messageBox};

        bool refresh = false;
        if (!syncList(ctx, hooks, kFollowers, stamp, state.followersloaded, refresh, &followerStatements))
            return;
        if (refresh && dataonlogin && !Profiles::loadfollowerdata(ctx, refreshHooks))
            return;
        if (!syncList(ctx, hooks, kFriends, stamp, state.followingloaded, refresh, &friendStatements))
            return;
        if (refresh && dataonlogin && !Profiles::loadfollowingdata(ctx, refreshHooks))
            return;

        Database &db = *ctx.userDB;
        const auto followers = db.scalar(QStringLiteral("SELECT COUNT(*) FROM followers WHERE status=1"));
        if (!followers)
            throw db.lastError();
        const auto following = db.scalar(QStringLiteral("SELECT COUNT(*) FROM following"));
        if (!following)
            throw db.lastError();
        state.followers = int(followers->toInt64());
        state.following = int(following->toInt64());
        if (state.followersloaded && state.followingloaded)
            state.listsloaded = true;
        if (ctx.updateoverview)
            ctx.updateoverview(QStringLiteral("Idle"));
    } catch (const std::exception &) {
        ctx.log(QStringLiteral("An error occurred while loading the following/followers lists"));
    }
}

} // namespace ListSync
