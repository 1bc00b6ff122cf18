#include "jobs/listsync.h"

#include "account/accountsettings.h"
#include "account/followlists.h"
#include "platform/cancel.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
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
    const QString screenName = PercentEncoding::oauthencode(hooks.screenName);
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

// Applies a gathered list (its ids sorted and freed of repeats on the way):
// one transaction that changes nothing when it fails.
using Apply = DbStatus (*)(Database &db, std::vector<qint64> &ids, const QString &stamp);

DbStatus applyFollowers(Database &db, std::vector<qint64> &ids, const QString &stamp)
{
    return FollowLists::replaceFollowers(db, ids, stamp);
}

DbStatus applyFriends(Database &db, std::vector<qint64> &ids, const QString &stamp)
{
    return FollowLists::replaceFollowing(db, ids, stamp, Text::get(u"Module1.N_A"));
}

// One list: gathered, applied, reported. False when the program is ending.
bool syncList(const PostingContext &ctx, const SyncHooks &hooks, const ListTexts &texts, const QString &stamp,
              std::atomic_bool &loaded, bool &refresh, Apply apply)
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
        apply(*ctx.userDB, ids, stamp).orThrow();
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
        if (!syncList(ctx, hooks, kFollowers, stamp, state.followersloaded, refresh, &applyFollowers))
            return;
        if (refresh && dataonlogin && !Profiles::loadfollowerdata(ctx, refreshHooks))
            return;
        if (!syncList(ctx, hooks, kFriends, stamp, state.followingloaded, refresh, &applyFriends))
            return;
        if (refresh && dataonlogin && !Profiles::loadfollowingdata(ctx, refreshHooks))
            return;

        Database &db = *ctx.userDB;
        state.followers = int(FollowLists::followerCount(db).valueOrThrow());
        state.following = int(FollowLists::followingCount(db).valueOrThrow());
        if (state.followersloaded && state.followingloaded)
            state.listsloaded = true;
        if (ctx.updateoverview)
            ctx.updateoverview(QStringLiteral("Idle"));
    } catch (const std::exception &) {
        ctx.log(QStringLiteral("An error occurred while loading the following/followers lists"));
    }
}

} // namespace ListSync
