#include "lists/rowactions.h"

#include "account/followlists.h"
#include "account/profiles.h"
#include "account/userlists.h"
#include "platform/asciidigits.h"
#include "platform/transaction.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "text/catalogue.h"

namespace {

using Status = RowActionResult::Status;

RowActionResult failed(const QString &message)
{
    RowActionResult r;
    r.status = Status::Failed;
    r.message = message;
    return r;
}

RowActionResult failed(const DbStatus &status)
{
    return failed(status.error().message());
}

// A list insert or a follow-later row that exists already counts as made.
bool addedOrThere(const DbStatus &status)
{
    return status.ok() || status.error().isConstraint();
}

// Queues `action` for the user. A waiting row for the same id refuses the
// new one: that is logged and counts as done.
DbStatus queue(ListAccount &account, const QString &action, const itemdata &user, qint64 id)
{
    GlobalDb &global = account.globalDb();
    const DbStatus st = global.enqueue({account.login(), action, user.screenname(), id});
    if (st.ok() || !st.error().isConstraint())
        return st;
    const auto waiting = global.queuedFor(id);
    doActivity(Text::get(u"Lists.Queue_refused")
                   .arg(action, user.screenname(), waiting ? waiting->action : QStringLiteral("?"),
                        waiting ? waiting->login : QStringLiteral("?")),
               account.login());
    return DbStatus();
}

RowActionResult removeRow()
{
    RowActionResult r;
    r.removeRow = true;
    return r;
}

RowActionResult removeOr(bool removes, std::vector<RowButton> disable)
{
    if (removes)
        return removeRow();
    RowActionResult r;
    r.disable = std::move(disable);
    return r;
}

// The table of a Remove, from the fixed pair.
UserLists::Table tableOf(ListRole role)
{
    return role == ListRole::Whitelist ? UserLists::Table::Whitelist : UserLists::Table::Blacklist;
}

// A look-up that failed counts as not found.
bool listed(const DbResult<bool> &found)
{
    return found.ok() && *found;
}

} // namespace

RowActionResult runRowAction(ListRole role, RowButton button, const itemdata &user, ListAccount *account)
{
    if (!account) {
        RowActionResult r;
        r.status = Status::NoAccount;
        return r;
    }
    if (!cardButton(role, button))
        return failed(QStringLiteral("no such button on this list"));
    Database &db = account->accountDb();
    const bool removes = roleTraits(role).listEditRemoves;
    // The queue and the follow-later rows keep ids as numbers: a record whose
    // id is not one is refused before anything is written.
    const std::optional<qint64> id = asciiDigitsValue(user.id());
    const bool needsNumber = button != RowButton::Remove && button != RowButton::Whitelist && button != RowButton::BlackList;
    if (needsNumber && !id)
        return failed(Text::get(u"Lists.Not_a_user_id").arg(user.id()));

    switch (button) {
    case RowButton::Follow:
        if (DbStatus st = queue(*account, QStringLiteral("Follow"), user, *id); !st)
            return failed(st);
        if (role == ListRole::SearchResults) {
            if (DbStatus st = Profiles::deleteSearchResult(db, *id); !st)
                return failed(st);
        }
        return removeRow();
    case RowButton::Later: {
        Transaction tx(db);
        if (!tx.ok())
            return failed(tx.status());
        if (DbStatus st = FollowLists::addFollowLater(db, user.id(), user.screenname()); !addedOrThere(st))
            return failed(st);
        if (DbStatus st = Profiles::deleteSearchResult(db, *id); !st)
            return failed(st);
        if (DbStatus st = tx.commit(); !st)
            return failed(st);
        return removeRow();
    }
    case RowButton::Discard: {
        const DbStatus st = role == ListRole::SearchResults ? Profiles::deleteSearchResult(db, *id)
                                                            : UserLists::removeEntry(db, UserLists::Table::Ids, UserLists::Column::Id, user.id());
        return st ? removeRow() : failed(st);
    }
    case RowButton::Remove: {
        const DbStatus st = UserLists::removeEntry(db, tableOf(role), UserLists::Column::Id, user.id());
        return st ? removeRow() : failed(st);
    }
    case RowButton::UnFollow: {
        const DbStatus st = queue(*account, QStringLiteral("UnFollow"), user, *id);
        return st ? removeRow() : failed(st);
    }
    case RowButton::Whitelist: {
        const DbStatus st = UserLists::addEntry(db, UserLists::Table::Whitelist, user.screenname(), user.id());
        if (!addedOrThere(st))
            return failed(st);
        return removeOr(removes, {RowButton::UnFollow, RowButton::Whitelist});
    }
    case RowButton::FollowBack: {
        const DbStatus st = queue(*account, QStringLiteral("FollowBack"), user, *id);
        return st ? removeOr(removes, {RowButton::FollowBack}) : failed(st);
    }
    case RowButton::BlackList: {
        const DbStatus st = UserLists::addEntry(db, UserLists::Table::Blacklist, user.screenname(), user.id());
        return addedOrThere(st) ? removeOr(removes, {RowButton::BlackList}) : failed(st);
    }
    case RowButton::Block: {
        const DbStatus listed = UserLists::addEntry(db, UserLists::Table::Blacklist, user.screenname(), user.id());
        if (!addedOrThere(listed))
            return failed(listed);
        const DbStatus st = queue(*account, QStringLiteral("Block"), user, *id);
        return st ? removeRow() : failed(st);
    }
    }
    return failed(QStringLiteral("unknown button"));
}

std::vector<RowButton> greyedButtons(ListRole role, const itemdata &user, ListAccount *account)
{
    std::vector<RowButton> out;
    if (!account)
        return out;
    const RoleTraits &traits = roleTraits(role);
    Database &db = account->accountDb();
    if (traits.whitelistLookup && listed(UserLists::isListed(db, UserLists::Table::Whitelist, user.id()))) {
        out.push_back(RowButton::UnFollow);
        out.push_back(RowButton::Whitelist);
    }
    if (traits.followerLookups) {
        if (listed(UserLists::isListed(db, UserLists::Table::Blacklist, user.id())))
            out.push_back(RowButton::BlackList);
        if (listed(FollowLists::isFollowing(db, user.id())))
            out.push_back(RowButton::FollowBack);
    }
    return out;
}
