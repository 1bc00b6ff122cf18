#include "platform/sqlitememory.h"

#include "platform/memoryarena.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

// Every block begins with its size; the top bit marks a slot.
constexpr std::size_t kHeader = 8;
constexpr std::uint64_t kSlotMark = std::uint64_t(1) << 63;
// The pages of the program's files (the cipher's default page size).
constexpr std::size_t kPageBytes = 1024;
// Slots are cut from chunks of one large page each, aligned to their size,
// so that a slot finds its chunk from its own address.
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
// Threads take their slots from one of this many shards, each with a lock
// of its own, so that connections reading on several threads at once seldom
// wait for each other.
constexpr unsigned kShards = 8;

struct Shard;

// The head of a chunk; its slots follow it.
struct Chunk
{
    Shard *shard = nullptr;
    Chunk *prev = nullptr; // in the shard's list of chunks with room
    Chunk *next = nullptr;
    bool listed = false;
    void *free = nullptr;   // freed slots, each holding the next
    char *unused = nullptr; // the rest never handed out
    std::size_t used = 0;   // slots handed out and not freed
};

struct Shard
{
    std::mutex lock;
    Chunk *room = nullptr; // chunks with a free slot or an unused rest
    int chunks = 0;        // the chunks it holds
};

Shard g_shards[kShards];
std::atomic<unsigned> g_nextShard{0};
// One empty chunk kept for the next that is needed, so that a page cache
// that takes and gives back pages around a chunk's edge does not map and
// unmap a chunk each time.
std::atomic<Chunk *> g_spare{nullptr};
std::size_t g_smallest = 0; // blocks of more than this many bytes...
std::size_t g_largest = 0;  // ...and at most this many take a slot
// The bytes of every block SQLite holds (SQLite's own count is off: it takes
// one lock of the whole process for each block, which connections reading on
// several threads at once then wait on).
std::atomic<std::int64_t> g_inUse{0};

std::size_t slotBytes()
{
    return kHeader + g_largest;
}

bool takesSlot(std::size_t bytes)
{
    return bytes > g_smallest && bytes <= g_largest;
}

Shard &shardOfThread()
{
    thread_local Shard *shard = &g_shards[g_nextShard.fetch_add(1, std::memory_order_relaxed) % kShards];
    return *shard;
}

Chunk *chunkOf(char *slot)
{
    return reinterpret_cast<Chunk *>(reinterpret_cast<std::uintptr_t>(slot) & ~(kChunkBytes - 1));
}

bool hasRoom(const Chunk *c)
{
    return c->free ||
           reinterpret_cast<const char *>(c) + kChunkBytes - c->unused >= std::ptrdiff_t(slotBytes());
}

// Under the shard's lock.
void link(Shard &s, Chunk *c)
{
    c->prev = nullptr;
    c->next = s.room;
    if (s.room)
        s.room->prev = c;
    s.room = c;
    c->listed = true;
}

// Under the shard's lock.
void unlink(Shard &s, Chunk *c)
{
    if (c->prev)
        c->prev->next = c->next;
    else
        s.room = c->next;
    if (c->next)
        c->next->prev = c->prev;
    c->prev = c->next = nullptr;
    c->listed = false;
}

// A chunk for `s` (under its lock): the spare, or a fresh mapping; null when
// none can be mapped. A shard's first chunk is left in small pages: most
// threads hold a few pages only (a large page is resident whole from its
// first touch), and a cache that grows past a chunk gets large pages from
// its second on.
Chunk *newChunk(Shard &s)
{
    void *memory = g_spare.exchange(nullptr);
    if (!memory)
        memory = mapLargePages(kChunkBytes, s.chunks > 0);
    if (!memory)
        return nullptr;
    ++s.chunks;
    auto *c = new (memory) Chunk;
    c->shard = &s;
    c->unused = static_cast<char *>(memory) + (sizeof(Chunk) + 63) / 64 * 64;
    return c;
}

// Gives an empty chunk back to the system, or keeps it as the spare.
void retire(Chunk *c)
{
    if (Chunk *old = g_spare.exchange(c))
        munmap(old, kChunkBytes);
}

// A slot, or null when no chunk can be mapped (the block then comes from
// the heap).
char *takeSlot()
{
    Shard &s = shardOfThread();
    std::lock_guard lock(s.lock);
    Chunk *c = s.room;
    if (!c) {
        c = newChunk(s);
        if (!c)
            return nullptr;
        link(s, c);
    }
    char *slot;
    if (c->free) {
        slot = static_cast<char *>(c->free);
        std::memcpy(&c->free, slot, sizeof(void *));
    } else {
        slot = c->unused;
        c->unused += slotBytes();
    }
    ++c->used;
    if (!hasRoom(c))
        unlink(s, c);
    return slot;
}

// Returns a slot to its chunk (on any thread); a chunk left empty is
// given back.
void giveSlot(char *slot)
{
    Chunk *c = chunkOf(slot);
    Shard &s = *c->shard;
    {
        std::lock_guard lock(s.lock);
        std::memcpy(slot, &c->free, sizeof(void *));
        c->free = slot;
        if (--c->used > 0) {
            if (!c->listed)
                link(s, c);
            return;
        }
        if (c->listed)
            unlink(s, c);
        --s.chunks;
    }
    retire(c);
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
    g_smallest = kPageBytes;
    g_largest = (kPageBytes + std::size_t(pageHeader) + 64 + 7) / 8 * 8;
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
