#pragma once
#include "lists/itemdata.h"
#include "lists/listrole.h"

#include "platform/sqlstatement.h"

#include <QString>

#include <functional>
#include <vector>

class Database;
class GlobalDb;
class QObject;

// The account a user list acts for: its login, the way its statements run
// (off the GUI thread), and the global database with the work queue. A list without an account (none shown)
// does nothing when a button is pressed.
//
// Thread: GUI thread.
class ListAccount
{
public:
    virtual ~ListAccount() = default;
    virtual QString login() const = 0;
    virtual GlobalDb &globalDb() = 0;
    // Runs `work` on the account's file off the GUI thread, after the writes
    // asked for before, and hands its status to `done` on the GUI thread,
    // unless `context` is gone by then.
    using WriteDone = std::function<void(const DbStatus &status)>;
    virtual void write(std::function<DbStatus(Database &db)> work, QObject *context, WriteDone done) = 0;
    // A list of the account has loaded (the account may leave work that
    // would slow the read of its first list until then).
    virtual void listLoaded() {}
};

// What a row button did, for the list to show.
struct RowActionResult
{
    enum class Status {
        Done,      // the statements ran (a refused duplicate counts as done)
        NoAccount, // no account shown: nothing happened
        Failed,    // a statement failed: the card stays, `message` says why
    };
    Status status = Status::Done;
    bool removeRow = false;         // take the user out of the list
    std::vector<RowButton> disable; // or grey these buttons of the card
    QString message;                // the database's message when Failed
};

// Runs the button's statements for `user` on the account's tables (through
// ListAccount::write, so the GUI thread never waits for the file) and the
// work queue, each value bound and each change committed at once, and hands
// `done` what becomes of the card, on the GUI thread (never when `context` is
// gone by then).
//
// A statement that fails stops the action: the card stays and the result
// carries the database's message. A user already in the table (the
// follow-later rows, the blacklist, the whitelist) counts as added. A queue
// row refused because another action for that user id is waiting writes an
// activity-log line naming the waiting action and counts as done, as the
// user is taken care of by that action.
void runRowAction(ListRole role, RowButton button, const itemdata &user, ListAccount *account,
                  QObject *context, std::function<void(const RowActionResult &result)> done);

// The buttons of a shown card that the redraw greys: on the friends list both
// buttons of a whitelisted user; on the follower lists "Black List" for a
// blacklisted user and "Follow Back" for a followed one. A failed look-up
// counts as not found. Other roles (or no account) make no look-up and
// `done` never runs. The look-ups run through ListAccount::write, after the
// writes asked for before, and `done` gets the buttons on the GUI thread
// (never when `context` is gone by then).
void lookUpGreyedButtons(ListRole role, const itemdata &user, ListAccount *account, QObject *context,
                         std::function<void(const std::vector<RowButton> &greyed)> done);
