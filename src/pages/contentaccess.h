#pragma once
// What the content pages take from the shown account's session, in one place:
// its connection once open, its settings, its worker's overview row and a
// posting context for Tweet Now.
//
// Thread: GUI thread only.
#include "platform/sqlstatement.h"
#include "service/postingcontext.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class AutomationSwitch;
class Database;
class Page;
class AccountReader;
class TaskList;

namespace ContentAccess {

// Whether the session is open (its connections can be used).
bool isOpen(AccountSession *session);
// The session's reader (for reads off the GUI thread); null without a
// session or before it is open (isOpen). Every page takes it from here.
std::shared_ptr<AccountReader> reader(AccountSession *session);
// Whether the account's worker is logged in.
bool loggedIn(AccountSession *session);
// The account's overview row is counted again and shows `status` (the
// switches' "Idle"), on a task of `tasks` on the account's reader;
// nothing before the account is open.
void showStatus(TaskList *tasks, AccountSession *session, const QString &status);
// A posting context usable on a task's thread; nullopt without a worker.
std::optional<PostingContext> postingContext(AccountSession *session);

// Runs the page's loader again once the session's connection is open (a
// page shown while the account is still opening fills itself then).
void reloadWhenReady(AccountSession *session, Page *page);

// Wires a switch to the session (null: presses do nothing) and shows its
// stored value.
void attach(AutomationSwitch &sw, AccountSession *session);

} // namespace ContentAccess
