#pragma once
#include "platform/database.h"

// Compacts an existing database file with VACUUM on a connection of its own
// (the account's worker keeps its own connection; connections are not shared
// across threads). A VACUUM the database refuses (for instance while another
// connection writes) comes back as the database's error.
//
// Thread: any; blocks for the length of the VACUUM, so run it off the GUI thread
// (the connection is marked with Database::forbidGuiThread).
DbStatus vacuumDatabase(const QString &path, const QByteArray &key, int busyTimeoutMs = 20000);
