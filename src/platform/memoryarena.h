#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// Memory for many small objects that are made together and freed together
// (the records of one fill of a user list): taken from the system in chunks
// that grow from 64 KiB to 4 MiB, handed out one after the other, and given
// back all at once when the arena is destroyed. Chunks of 2 MiB and more are
// asked to be backed by large pages, so that filling them faults once per
// 2 MiB instead of once per 4 KiB. Nothing is freed on its own.
//
// Thread: allocate() on one thread at a time (the one filling); what it
// handed out may be read anywhere once passed on, and the arena may be
// destroyed on any thread once nothing uses its memory.
class MemoryArena final
{
public:
    MemoryArena() = default;
    ~MemoryArena();
    MemoryArena(const MemoryArena &) = delete;
    MemoryArena &operator=(const MemoryArena &) = delete;

    // `bytes` of memory aligned to `align` (a power of two, at most 4 KiB).
    // Throws std::bad_alloc when the system has no more.
    void *allocate(std::size_t bytes, std::size_t align);
    // The memory taken from the system so far.
    std::size_t reserved() const { return m_reserved; }

private:
    struct Chunk
    {
        void *base;
        std::size_t size;
    };
    void newChunk(std::size_t atLeast);

    std::vector<Chunk> m_chunks;
    char *m_next = nullptr;
    char *m_end = nullptr;
    std::size_t m_nextChunk = std::size_t(64) << 10;
    std::size_t m_reserved = 0;
};

// A fresh mapping of `size` bytes, a multiple of 2 MiB: it starts on a large
// page and, when `backed`, is asked to be backed by large pages (the system
// may decline; a large page is all resident from its first touch, so memory
// that may stay almost unused is better left in small pages). Null when the
// system has no more. Given back with munmap().
void *mapLargePages(std::size_t size, bool backed = true) noexcept;

// An allocator that takes its memory from a shared arena and keeps the arena
// alive as long as any copy of it lives (a shared_ptr made by
// std::allocate_shared keeps one in its control block, so the arena outlives
// every object made in it). Freeing does nothing: the arena frees it all.
template <typename T> struct ArenaAllocator
{
    using value_type = T;
    explicit ArenaAllocator(std::shared_ptr<MemoryArena> a) : arena(std::move(a)) {}
    template <typename U> ArenaAllocator(const ArenaAllocator<U> &other) : arena(other.arena) {}
    T *allocate(std::size_t n) { return static_cast<T *>(arena->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T *, std::size_t) noexcept {}
    template <typename U> bool operator==(const ArenaAllocator<U> &other) const
    {
        return arena == other.arena;
    }

    std::shared_ptr<MemoryArena> arena;
};
