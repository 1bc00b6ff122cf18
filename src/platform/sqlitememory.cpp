#include "platform/sqlitememory.h"

#include "platform/memoryarena.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Every block begins with its size; the top bit marks a slot.
constexpr std::size_t kHeader = 8;
constexpr std::uint64_t kSlotMark = std::uint64_t(1) << 63;
// The pages of the program's files (the cipher's default page size).
constexpr std::size_t kPageBytes = 1024;
// Slots are cut from chunks of this size.
constexpr std::size_t kChunkBytes = std::size_t(32) << 20;

struct Slots
{
    std::mutex lock;
    std::size_t smallest = 0; // blocks of more than this many bytes...
    std::size_t largest = 0;  // ...and at most this many take a slot
    void *free = nullptr;     // freed slots, each holding the next
    char *next = nullptr;     // the unused rest of the newest chunk
    char *end = nullptr;
};
Slots g_slots;
// The bytes of every block SQLite holds (SQLite's own count is off: it takes
// one lock of the whole process for each block, which connections reading on
// several threads at once then wait on).
std::atomic<std::int64_t> g_inUse{0};

std::size_t slotBytes()
{
    return kHeader + g_slots.largest;
}

bool takesSlot(std::size_t bytes)
{
    return bytes > g_slots.smallest && bytes <= g_slots.largest;
}

// A slot, or null when no chunk can be mapped (the block then comes from
// the heap).
char *takeSlot()
{
    std::lock_guard lock(g_slots.lock);
    if (g_slots.free) {
        void *slot = g_slots.free;
        std::memcpy(&g_slots.free, slot, sizeof(void *));
        return static_cast<char *>(slot);
    }
    if (g_slots.next == nullptr || g_slots.end - g_slots.next < std::ptrdiff_t(slotBytes())) {
        void *chunk = mapLargePages(kChunkBytes);
        if (!chunk)
            return nullptr;
        g_slots.next = static_cast<char *>(chunk);
        g_slots.end = g_slots.next + kChunkBytes;
    }
    char *slot = g_slots.next;
    g_slots.next += slotBytes();
    return slot;
}

void giveSlot(char *slot)
{
    std::lock_guard lock(g_slots.lock);
    std::memcpy(slot, &g_slots.free, sizeof(void *));
    g_slots.free = slot;
}

std::uint64_t header(void *block)
{
    std::uint64_t h;
    std::memcpy(&h, static_cast<char *>(block) - kHeader, sizeof h);
    return h;
}

void *finish(char *base, std::uint64_t h)
{
    std::memcpy(base, &h, sizeof h);
    g_inUse.fetch_add(std::int64_t(h & ~kSlotMark), std::memory_order_relaxed);
    return base + kHeader;
}

void forget(void *block)
{
    g_inUse.fetch_sub(std::int64_t(header(block) & ~kSlotMark), std::memory_order_relaxed);
}

void *memMalloc(int n)
{
    if (n <= 0)
        return nullptr;
    const auto bytes = std::size_t(n);
    if (takesSlot(bytes)) {
        if (char *slot = takeSlot())
            return finish(slot, bytes | kSlotMark);
    }
    char *base = static_cast<char *>(std::malloc(kHeader + bytes));
    return base ? finish(base, bytes) : nullptr;
}

void memFree(void *block)
{
    if (!block)
        return;
    char *base = static_cast<char *>(block) - kHeader;
    forget(block);
    if (header(block) & kSlotMark)
        giveSlot(base);
    else
        std::free(base);
}

int memSize(void *block)
{
    return block ? int(header(block) & ~kSlotMark) : 0;
}

void *memRealloc(void *block, int n)
{
    if (!block)
        return memMalloc(n);
    if (n <= 0) {
        memFree(block);
        return nullptr;
    }
    const auto bytes = std::size_t(n);
    const std::uint64_t h = header(block);
    char *base = static_cast<char *>(block) - kHeader;
    if ((h & kSlotMark) && takesSlot(bytes)) {
        forget(block);
        return finish(base, bytes | kSlotMark);
    }
    if (!(h & kSlotMark) && !takesSlot(bytes)) {
        char *moved = static_cast<char *>(std::realloc(base, kHeader + bytes));
        if (!moved)
            return nullptr;
        g_inUse.fetch_sub(std::int64_t(h), std::memory_order_relaxed);
        return finish(moved, bytes);
    }
    void *copy = memMalloc(n);
    if (!copy)
        return nullptr;
    std::memcpy(copy, block, std::min(bytes, std::size_t(h & ~kSlotMark)));
    memFree(block);
    return copy;
}

int memRoundup(int n)
{
    return (n + 7) & ~7;
}

int memInit(void *)
{
    return SQLITE_OK;
}

void memShutdown(void *) {}

} // namespace

bool installSqliteMemory()
{
    int pageHeader = 0;
    if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &pageHeader) != SQLITE_OK)
        return false;
    // A page's block: the page and the headers SQLite keeps with it, with a
    // little room for the rounding of their sizes.
    g_slots.smallest = kPageBytes;
    g_slots.largest = (kPageBytes + std::size_t(pageHeader) + 64 + 7) / 8 * 8;
    if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
        return false;
    static const sqlite3_mem_methods methods = {memMalloc,  memFree, memRealloc,  memSize,
                                                memRoundup, memInit, memShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

std::int64_t sqliteMemoryInUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}
