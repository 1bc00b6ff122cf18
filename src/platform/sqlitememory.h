#pragma once

#include <cstdint>

// SQLite's memory for the whole process. A page of a page cache (a block a
// little over 1 KiB, the size of the program's pages and SQLite's header of
// each) is taken from slots in chunks backed by large pages, grown as they
// are used: a page cache filling with a large list's pages faults once per
// 2 MiB instead of once per 4 KiB. A freed slot is kept for the next page
// (the chunks are never given back). Every other block comes from the heap.
//
// Installs the memory methods and turns SQLite's own count of its memory
// off (see sqliteMemoryInUse()); false when SQLite was already in use (it
// then keeps its own). Call once, before the process's first connection.
bool installSqliteMemory();
// The bytes SQLite holds now, when the methods are installed.
std::int64_t sqliteMemoryInUse();
