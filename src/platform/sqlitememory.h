#pragma once

#include <cstdint>

// SQLite's memory for the whole process. A page of a page cache (a block a
// little over 1 KiB, the size of the program's pages and SQLite's header of
// each) is taken from slots in chunks of one large page each: a page cache
// filling with a large list's pages faults once per 2 MiB instead of once
// per 4 KiB. A freed slot is kept for the next page of its chunk, and a
// chunk whose slots are all free is given back to the system (one such
// chunk is kept for the next need), so that the memory of a large list's
// pages returns once its connections gave them back. Each thread takes its
// slots from one of a few shards, each under a lock of its own. Every other
// block comes from the heap.
//
// Installs the memory methods and turns SQLite's own count of its memory
// off (see sqliteMemoryInUse()); false when SQLite was already in use (it
// then keeps its own). Call once, before the process's first connection.
bool installSqliteMemory();
// The bytes SQLite holds now, when the methods are installed.
std::int64_t sqliteMemoryInUse();
