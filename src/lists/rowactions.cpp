/*
 * Turns a row button into statements on the account's file, which run off the GUI thread through
 * ListAccount::write, and rows in the global work queue, which GlobalDb writes at once on the
 * calling thread. done() then receives what becomes of the card. A queue row refused as a
 * duplicate is logged and treated as success. A list insert that hits a constraint counts as made.
 * lookUpGreyedButtons() sends its reads down the same write channel, so they see every write asked
 * for earlier.
 */
#include "lists/rowactions.h"

#include "account/followlists.h"
#include "account/profiles.h"
#include "account/userlists.h"
#include "platform/asciidigits.h"
#include "platform/transaction.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "text/catalogue.h"

#include <memory>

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
    // A constraint error, such as a row that already holds this user, is treated like success.
    return status.ok() || status.error().isConstraint();
}

// Queues `action` for the user. A waiting row for the same id refuses the
// new one: that is logged and counts as done.
DbStatus queue(GlobalDb &global, const QString &login, const QString &action, const QString &screenname,
               qint64 id)
{
    const DbStatus st = global.enqueue({login, action, screenname, id});
    // Errors other than a constraint violation reach the caller unchanged.
    if (st.ok() || !st.error().isConstraint())
        return st;
    // The waiting row is looked up only to name its action and login in the log; "?" stands in
    // when the look-up finds none.
    const auto waiting = global.queuedFor(id);
    doActivity(Text::get(u"Lists.Queue_refused")
                   .arg(action, screenname, waiting ? waiting->action : QStringLiteral("?"),
                        waiting ? waiting->login : QStringLiteral("?")),
               login);
    // An empty status means success, so callers go on as if the row had been queued.
    return DbStatus();
}

RowActionResult removeRow()
{
    RowActionResult r;
    r.removeRow = true;
    return r;
}

// Roles whose edits take the user out of the list remove the row; other roles keep the card and
// grey the buttons given.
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
    // Any role other than Whitelist maps to the blacklist table.
    return role == ListRole::Whitelist ? UserLists::Table::Whitelist : UserLists::Table::Blacklist;
}

// A look-up that failed counts as not found.
bool listed(const DbResult<bool> &found)
{
    return found.ok() && *found;
}

} // namespace

void runRowAction(ListRole role, RowButton button, const itemdata &user, ListAccount *account,
                  QObject *context, std::function<void(const RowActionResult &result)> done)
{
    // No account: done() gets NoAccount and nothing is written.
    if (!account) {
        RowActionResult r;
        r.status = Status::NoAccount;
        done(r);
        return;
    }
    if (!cardButton(role, button))
        return done(failed(QStringLiteral("no such button on this list")));
    const bool removes = roleTraits(role).listEditRemoves;
    const QString userId = user.id();
    const QString screenname = user.screenname();
    // The queue and the follow-later rows keep ids as numbers: a record whose
    // id is not one is refused before anything is written.
    const std::optional<qint64> id = asciiDigitsValue(userId);
    // Remove, Whitelist and BlackList use only the text id. Every other button writes the number.
    // For example, an id "12a" on Follow fails here before any write, while on Remove it goes
    // ahead.
    const bool needsNumber =
        button != RowButton::Remove && button != RowButton::Whitelist && button != RowButton::BlackList;
    if (needsNumber && !id)
        return done(failed(Text::get(u"Lists.Not_a_user_id").arg(userId)));
    // The value 0 is used only by buttons that never write the number.
    const qint64 number = id.value_or(0);
    GlobalDb *global = &account->globalDb();
    const QString login = account->login();

    // The account's statements run off the GUI thread; `then` gets the card's
    // outcome once they are stored.
    const auto onAccount = [account, context, done](std::function<DbStatus(Database & db)> work,
                                                    std::function<RowActionResult()> then) {
        // DbStatus converts to true on success: `then` runs only then, and a failure becomes a
        // Failed result carrying the database's message.
        account->write(std::move(work), context, [done, then = std::move(then)](const DbStatus &st) {
            done(st ? then() : failed(st));
        });
    };
    // A list insert of a user listed already counts as made.
    const auto listEntry = [screenname, userId](UserLists::Table table) {
        return [table, screenname, userId](Database &db) {
            const DbStatus st = UserLists::addEntry(db, table, screenname, userId);
            // The work returns an empty status for a user already listed, so the card is handled
            // as if the insert had been made.
            return addedOrThere(st) ? DbStatus() : st;
        };
    };

    switch (button) {
    case RowButton::Follow:
        // The queue row is written first and at once. If it fails, the search-result row is left
        // alone.
        if (DbStatus st = queue(*global, login, QStringLiteral("Follow"), screenname, number); !st)
            return done(failed(st));
        // Outside search results, nothing is written to the account file, so done() runs before
        // this function returns.
        if (role != ListRole::SearchResults)
            return done(removeRow());
        return onAccount([number](Database &db) { return Profiles::deleteSearchResult(db, number); },
                         removeRow);
    case RowButton::Later:
        return onAccount(
            [userId, screenname, number](Database &db) {
                // The follow-later row and the deleted search result go into one transaction; any
                // failure returns before the commit.
                Transaction tx(db);
                if (!tx.ok())
                    return tx.status();
                if (DbStatus st = FollowLists::addFollowLater(db, userId, screenname); !addedOrThere(st))
                    return st;
                if (DbStatus st = Profiles::deleteSearchResult(db, number); !st)
                    return st;
                return tx.commit();
            },
            removeRow);
    case RowButton::Discard:
        return onAccount(
            [role, userId, number](Database &db) {
                // Search results are deleted by number from their own table; on other lists the
                // user's row leaves the Ids table by its text id.
                return role == ListRole::SearchResults
                           ? Profiles::deleteSearchResult(db, number)
                           : UserLists::removeEntry(db, UserLists::Table::Ids, UserLists::Column::Id, userId);
            },
            removeRow);
    case RowButton::Remove:
        return onAccount(
            [table = tableOf(role), userId](Database &db) {
                return UserLists::removeEntry(db, table, UserLists::Column::Id, userId);
            },
            removeRow);
    case RowButton::UnFollow: {
        // UnFollow writes only to the queue, so done() runs before this function returns.
        const DbStatus st = queue(*global, login, QStringLiteral("UnFollow"), screenname, number);
        return done(st ? removeRow() : failed(st));
    }
    case RowButton::Whitelist:
        return onAccount(listEntry(UserLists::Table::Whitelist), [removes] {
            // When the role keeps edited users, both UnFollow and Whitelist are greyed, matching
            // what the redraw's look-up greys for a whitelisted user.
            return removeOr(removes, {RowButton::UnFollow, RowButton::Whitelist});
        });
    case RowButton::FollowBack: {
        const DbStatus st = queue(*global, login, QStringLiteral("FollowBack"), screenname, number);
        return done(st ? removeOr(removes, {RowButton::FollowBack}) : failed(st));
    }
    case RowButton::BlackList:
        return onAccount(listEntry(UserLists::Table::Blacklist),
                         [removes] { return removeOr(removes, {RowButton::BlackList}); });
    case RowButton::Block:
        // Blacklisted first; the queue row follows once that is stored.
        return onAccount(listEntry(UserLists::Table::Blacklist), [global, login, screenname, number] {
            // When this queue write fails, the blacklist entry stored before it stays and the card
            // reports the failure.
            const DbStatus st = queue(*global, login, QStringLiteral("Block"), screenname, number);
            return st ? removeRow() : failed(st);
        });
    }
    // Reached only by a button value that no case above handles.
    done(failed(QStringLiteral("unknown button")));
}

void lookUpGreyedButtons(ListRole role, const itemdata &user, ListAccount *account, QObject *context,
                         std::function<void(const std::vector<RowButton> &greyed)> done)
{
    const RoleTraits &traits = roleTraits(role);
    // Roles without look-ups, or no account, return without calling done().
    if (!account || (!traits.whitelistLookup && !traits.followerLookups))
        return;
    // Shared because the work fills the vector off the GUI thread and the completion lambda reads
    // it later.
    auto greyed = std::make_shared<std::vector<RowButton>>();
    account->write(
        [greyed, whitelist = traits.whitelistLookup, followers = traits.followerLookups,
         userId = user.id()](Database &db) {
            if (whitelist && listed(UserLists::isListed(db, UserLists::Table::Whitelist, userId))) {
                greyed->push_back(RowButton::UnFollow);
                greyed->push_back(RowButton::Whitelist);
            }
            if (followers) {
                if (listed(UserLists::isListed(db, UserLists::Table::Blacklist, userId)))
                    greyed->push_back(RowButton::BlackList);
                if (listed(FollowLists::isFollowing(db, userId)))
                    greyed->push_back(RowButton::FollowBack);
            }
            // The work always reports success, so done() always receives the list, which is empty
            // when nothing is listed.
            return DbStatus();
        },
        context, [greyed, done = std::move(done)](const DbStatus &) { done(*greyed); });
}
