#include "jobs/profilerefresh.h"

#include "account/followlists.h"
#include "account/profiles.h"

#include "account/accountsettings.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/transaction.h"
#include "service/oauth.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
#include "store/timehelpers.h"

#include <QStringList>

#include <algorithm>

namespace Profiles {
namespace {

constexpr int kBatchSize = 100;
// The least wait after a refused request (429).
constexpr qint64 kRefusedWaitSeconds = 60;

// The texts and the wait of one list.
struct ListTexts
{
    DbResult<QStringList> (*stale)(Database &db, const std::optional<QDate> &freshSince);
    const char *status;
    const char *start;
    const char *waiting;
    const char *finished;
    int extraWaitSeconds;
};

const ListTexts kFollowers = {
    &FollowLists::followersWithStaleProfile,
    "Downloading follower data",
    "Downloading profile data of your followers..",
    "Downloading profile data of your followers - waiting for rate limit to reset.",
    "Finished downloading profile data of your followers.",
    0,
};

const ListTexts kFriends = {
    &FollowLists::followingWithStaleProfile,
    "Downloading friend data..",
    "Downloading friend's profile data..",
    "Downloading friend's profile data - waiting for rate limit to reset.",
    "Finished downloading friend's profile data.",
    10,
};

// The local date `_datadays` days before today: a profile updated on that
// day or later is fresh. A setting that is not a whole number gives none, so
// that every profile counts as stale.
std::optional<QDate> freshSince(const PostingContext &ctx)
{
    bool ok = false;
    const int days = ctx.settings ? ctx.settings->value(QStringLiteral("_datadays")).trimmed().toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return ctx.currentTime().addDays(-days).date();
}

} // namespace

bool refresh(const PostingContext &ctx, List list, const RefreshHooks &hooks)
{
    const ListTexts &texts = list == List::Followers ? kFollowers : kFriends;
    Database &db = *ctx.userDB;

    // The stale ids; the batches are taken from the end of the selection.
    QStringList stale = texts.stale(db, freshSince(ctx)).valueOrThrow();

    if (ctx.updatestatus)
        ctx.updatestatus(QString::fromLatin1(texts.status));
    ctx.log(QString::fromLatin1(texts.start));
    const QString lastupdated = ctx.stamp();
    const QString txnid = OAuth::RandomString(32);

    qint64 remaining = 1;
    qint64 reset = 1;
    while (!stale.isEmpty()) {
        if (remaining == 0 && reset >= 2) {
            ctx.log(QString::fromLatin1(texts.waiting));
            if (!Posting::waitForReset(ctx, reset, texts.extraWaitSeconds, hooks.quitting))
                return false;
        }

        QStringList batch;
        while (batch.size() < kBatchSize && !stale.isEmpty())
            batch.append(stale.takeLast());

        const ServiceReply reply = Posting::performRequest(
            ctx, QStringLiteral("POST"), Request::apiUrl(QStringLiteral("/1.1/users/lookup.json")),
            QStringLiteral("user_id=") + PercentEncoding::oauthencode(batch.join(QLatin1Char(','))));
        // A missing header reads 0.
        const RateLimit limit = reply.limit(RateLimit::Reading::LeadingNumber);
        remaining = limit.remaining.value_or(0);
        reset = limit.reset.value_or(0);
        if (reply.status == 429) {
            // Refused: the batch goes back, whole and in order, and is asked
            // again after the reset, at least a minute from now (a refusal
            // without rate-limit headers names no reset at all).
            for (auto it = batch.crbegin(); it != batch.crend(); ++it)
                stale.append(*it);
            remaining = 0;
            reset = std::max(reset, ctx.currentTime().toSecsSinceEpoch() + kRefusedWaitSeconds);
            continue;
        }

        // A reply that is not JSON, or holds no value at all, ends the refresh.
        const JsonDocument doc = JsonDocument::parse(reply.body);
        const JsonNode first = doc.root().ChildNode();
        if (!first)
            break;

        Transaction tx(db);
        tx.status().orThrow();
        {
            ProfileRowWriter writer(db);
            writer.prepare(ProfileRowWriter::Tables::UserinfoOnly).orThrow();
            for (JsonNode user = first; user; user = user.NextNode()) {
                const std::optional<SqlParams> values = rowValues(user, lastupdated, txnid);
                if (!values)
                    continue;
                const DbStatus st = writer.write(*values, ProfileRowWriter::Tables::UserinfoOnly);
                if (!st && hooks.messageBox)
                    hooks.messageBox(QString::number(st.error().code() & 0xff) + QStringLiteral(" - ") +
                                     st.error().message());
            }
        }
        tx.commit().orThrow();
    }

    ctx.log(QString::fromLatin1(texts.finished));
    if (ctx.updateoverview)
        ctx.updateoverview(QStringLiteral("Idle"));
    return true;
}

} // namespace Profiles
