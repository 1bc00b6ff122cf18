/*
 * Checks that MemoryArena hands out memory at the requested alignment and that what was written
 * there stays intact while more pieces are allocated, including one larger than a chunk. It also
 * checks that objects built through ArenaAllocator keep a shared arena alive until the last of
 * them is destroyed.
 */
#include "platform/memoryarena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
bool aligned(const void *p, std::size_t to)
{
    // The address is tested as an integer: an aligned pointer leaves no remainder when divided by
    // the alignment.
    return reinterpret_cast<std::uintptr_t>(p) % to == 0;
}
} // namespace

TEST(MemoryArena, HandsOutAlignedMemoryThatKeepsWhatWasWrittenAcrossChunks)
{
    MemoryArena arena;
    struct Case
    {
        std::size_t bytes;
        std::size_t align;
    };
    // Small pieces across several chunks, one larger than any chunk, odd
    // sizes followed by stricter alignment.
    const std::vector<Case> cases = {{1, 1}, {3, 8}, {17, 16}, {100, 4}, {9u << 20, 64}, {5, 4096}, {1, 1}};
    std::vector<std::pair<char *, std::string>> written;
    for (int round = 0; round < 20000; ++round) {
        // Rounds cycle through the seven cases, so each size and alignment follows every other in
        // turn.
        const Case &c = cases[std::size_t(round) % cases.size()];
        // The 9 << 20 byte case comes up at rounds 4, 11, 18 and so on; only round 4 takes it, and
        // later passes skip it.
        if (c.bytes > (1u << 20) && round >= int(cases.size()))
            continue; // one large piece is enough
        char *p = static_cast<char *>(arena.allocate(c.bytes, c.align));
        ASSERT_TRUE(aligned(p, c.align)) << c.bytes << " bytes aligned to " << c.align;
        // Starting the text with the round number makes every piece distinct. n caps the copy at
        // the piece size: round 7 uses {1, 1}, so its text "7x" keeps only "7".
        const std::string text = std::to_string(round) + std::string(std::min<std::size_t>(c.bytes, 64), 'x');
        const std::size_t n = std::min(c.bytes, text.size());
        std::memcpy(p, text.data(), n);
        written.emplace_back(p, text.substr(0, n));
    }
    // Checking after all rounds catches any later allocation that overlapped or overwrote an
    // earlier piece.
    for (const auto &[p, text] : written)
        ASSERT_EQ(std::string(p, text.size()), text);
    // The single large piece alone needs at least 9 << 20 reserved bytes.
    EXPECT_GE(arena.reserved(), std::size_t(9) << 20);
}

TEST(MemoryArena, ObjectsMadeInItKeepItAliveUntilTheLastOfThemIsGone)
{
    std::weak_ptr<MemoryArena> watch;
    std::shared_ptr<std::string> survivor;
    {
        // The test relies on each ArenaAllocator holding the arena's shared_ptr, which
        // allocate_shared keeps with every object it makes.
        auto arena = std::make_shared<MemoryArena>();
        watch = arena;
        std::vector<std::shared_ptr<std::string>> made;
        for (int i = 0; i < 1000; ++i)
            made.push_back(std::allocate_shared<std::string>(ArenaAllocator<std::string>(arena), "user "));
        survivor = made.back();
        *survivor += "kept";
    }
    // Only the last object holds the arena now; its memory is still there.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*survivor, "user kept");
    // Releasing the last object must drop the last reference to the arena.
    survivor.reset();
    EXPECT_TRUE(watch.expired());
}
