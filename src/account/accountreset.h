#pragma once
#include "account/accountsettings.h"
#include "platform/database.h"

#include <QStringList>

// The statements of the two resets of an account: Reset User Data empties
// the account's data and settings tables (the tweet queue, proxies, retweet
// users and the histories of retweets and replies and the search scratch
// table keep their rows); Reset 0Auth clears the stored access token.
//
// Each reset is one transaction: a statement or commit that fails takes the
// whole reset back and is returned, never passed over.
//
// Thread: the connection's thread.
namespace AccountReset {

// The 19 tables Reset User Data empties, in the order they are emptied.
const QStringList &userDataTables();
// The nine automation switches; after Reset User Data they read as off.
const QStringList &automationSwitches();

// Empties the tables of userDataTables(). On failure `failedTable` (when
// given) names the table whose statement failed (empty when the begin or
// the commit failed).
DbStatus resetUserData(Database &db, QString *failedTable = nullptr);

// Stores the empty text as the access token and its secret (cache included).
DbStatus resetOAuth(Database &db, AccountSettings &settings);

} // namespace AccountReset
