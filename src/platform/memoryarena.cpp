/*
 * Bump allocation over anonymous mappings: allocate hands out aligned pieces of the current chunk
 * and calls newChunk when it runs out. newChunk maps the next chunk, doubling the size up to 4
 * MiB, and mapChunk sends sizes that are multiples of 2 MiB through mapLargePages. The destructor
 * unmaps every chunk recorded in m_chunks.
 */
#include "platform/memoryarena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLargestChunk = std::size_t(4) << 20;

std::size_t roundUp(std::size_t value, std::size_t to)
{
    return (value + to - 1) / to * to;
}

// A mapping of `size` bytes, of large pages when it is a multiple of them.
void *mapChunk(std::size_t size)
{
    void *p = size % kLargePage == 0
                  ? mapLargePages(size)
                  : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mapLargePages reports failure as null, a plain mmap as MAP_FAILED; both end in bad_alloc.
    if (p == nullptr || p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}
} // namespace

void *mapLargePages(std::size_t size, bool backed) noexcept
{
    // One extra large page guarantees an aligned start inside the mapping; the unused head and
    // tail, together exactly 2 MiB, are unmapped.
    const std::size_t mapped = size + kLargePage;
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // Trim the mapping to a start on a large page.
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = roundUp(start, kLargePage);
    if (aligned > start)
        munmap(p, aligned - start);
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t end = start + mapped;
    if (end > tail)
        munmap(reinterpret_cast<void *>(tail), end - tail);
    if (backed)
        (void)madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

MemoryArena::~MemoryArena()
{
    for (const Chunk &c : m_chunks)
        munmap(c.base, c.size);
}

void *MemoryArena::allocate(std::size_t bytes, std::size_t align)
{
    const auto next = reinterpret_cast<std::uintptr_t>(m_next);
    const std::uintptr_t at = roundUp(next, align);
    if (m_next == nullptr || at + bytes > reinterpret_cast<std::uintptr_t>(m_end)) {
        // Asking for bytes + align leaves room for any alignment padding, so the recursive call
        // always fits in the fresh chunk.
        newChunk(bytes + align);
        return allocate(bytes, align);
    }
    m_next = reinterpret_cast<char *>(at + bytes);
    return reinterpret_cast<void *>(at);
}

void MemoryArena::newChunk(std::size_t atLeast)
{
    std::size_t size = m_nextChunk;
    // Sizes go 64, 128, 256, 512 KiB, 1, 2, 4 MiB, so the sixth chunk is the first that mapChunk
    // puts on large pages.
    m_nextChunk = std::min(m_nextChunk * 2, kLargestChunk);
    // A request larger than the planned chunk gets its own chunk, rounded up to the system page,
    // while the planned growth still advances.
    if (size < atLeast)
        size = roundUp(atLeast, std::size_t(sysconf(_SC_PAGESIZE)));
    m_chunks.reserve(m_chunks.size() + 1); // no throw once the chunk is mapped
    void *base = mapChunk(size);
    m_chunks.push_back({base, size});
    m_reserved += size;
    m_next = static_cast<char *>(base);
    m_end = m_next + size;
}
