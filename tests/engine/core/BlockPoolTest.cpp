#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/core/FreeSlots.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define BLOCK_POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLOCK_POOL_TEST_ASAN 1
#endif
#endif
#ifdef BLOCK_POOL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

TEST(FreeSlotsTest, GivesTheLowestBackOnceEachAcrossWords) {
    FreeSlots s;
    EXPECT_EQ(s.TakeLowest(), FreeSlots::kNone);
    // Spread over several words and summary words, added out of order, one twice.
    for (uint32_t slot : {70000u, 5u, 4100u, 64u, 63u, 5u, 262143u})
        s.Add(slot);
    EXPECT_EQ(s.size(), 6u);
    EXPECT_TRUE(s.Contains(4100));
    EXPECT_FALSE(s.Contains(4101));
    EXPECT_FALSE(s.Contains(1u << 30));  // far past the end: no read out of bounds
    std::vector<uint32_t> out;
    out.push_back(s.TakeLowest());
    out.push_back(s.TakeLowest());
    s.Add(0);  // lower than anything taken so far: next out
    while (!s.empty())
        out.push_back(s.TakeLowest());
    EXPECT_EQ(out, (std::vector<uint32_t>{5, 63, 0, 64, 4100, 70000, 262143}));
    EXPECT_EQ(s.TakeLowest(), FreeSlots::kNone);
    s.Add(9);
    s.Clear();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.Contains(9));
}

TEST(BlockPoolTest, ReusesTheLowestBlockSoAReallocationComesBackInOrder) {
    BlockPool pool(40);
    EXPECT_EQ(pool.blockSize(), 48u);
    const size_t n = 3 * (BlockPool::kChunkBytes / pool.blockSize()) + 7;  // four chunks
    std::vector<void*> first;
    for (size_t i = 0; i < n; ++i)
        first.push_back(pool.Allocate());
    EXPECT_EQ(pool.chunkCount(), 4u);
    EXPECT_EQ(std::set<void*>(first.begin(), first.end()).size(), n);
    // Whatever order they go back in (a fragmented history), the next ones come out as the
    // first did.
    std::vector<void*> shuffled = first;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (void* p : shuffled)
        pool.Free(p);
    EXPECT_EQ(pool.live(), 0u);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(pool.Allocate(), first[i]) << "block " << i;
    EXPECT_EQ(pool.chunkCount(), 4u);
    for (void* p : first)
        pool.Free(p);
}

TEST(BlockPoolTest, AfterATrimEveryBlockCanBeFreedAndNoneIsHandedOutTwice) {
    BlockPool pool(208);
    // Each round holds some memory of its own so the next chunks land elsewhere.
    std::vector<std::unique_ptr<char[]>> spacers;
    for (size_t round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const size_t n = (round + 1) * 400 + 13;
        std::vector<void*> blocks;
        for (size_t i = 0; i < n; ++i)
            blocks.push_back(pool.Allocate());
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), n);
        spacers.push_back(std::make_unique<char[]>(BlockPool::kChunkBytes + round * 4096));
        for (size_t i = 0; i < n; i += 2)
            pool.Free(blocks[i]);
        for (size_t i = 0; i < n; i += 2)
            blocks[i] = pool.Allocate();
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), n);
        for (void* p : blocks)
            pool.Free(p);
        ASSERT_EQ(pool.live(), 0u);
        pool.Trim();
        EXPECT_EQ(pool.chunkCount(), 0u);
    }
}

TEST(BlockPoolTest, TrimKeepsChunksWhileABlockIsInUse) {
    BlockPool pool(64);
    void* kept = pool.Allocate();
    void* other = pool.Allocate();
    pool.Free(other);
    pool.Trim();
    EXPECT_EQ(pool.chunkCount(), 1u);
    EXPECT_EQ(pool.Allocate(), other);  // the free block, not the one in use
    pool.Free(other);
    pool.Free(kept);
}

TEST(BlockPoolTest, FreesOfForeignOrReturnedBlocksAreIgnored) {
    BlockPool pool(32);
    BlockPool otherPool(32);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* foreign = otherPool.Allocate();
    alignas(16) unsigned char stack[64];
    pool.Free(foreign);
    pool.Free(stack + 16);
    pool.Free(static_cast<unsigned char*>(a) + 8);  // inside a block, not its start
    pool.Free(nullptr);
    EXPECT_EQ(pool.live(), 2u);
    pool.Free(a);
    pool.Free(a);  // already back: not counted, not queued twice
    EXPECT_EQ(pool.live(), 1u);
    void* c = pool.Allocate();
    void* d = pool.Allocate();
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    for (void* p : {b, c, d})
        pool.Free(p);
    otherPool.Free(foreign);
    EXPECT_EQ(pool.live(), 0u);
    EXPECT_EQ(otherPool.live(), 0u);
}

TEST(BlockPoolTest, FreedBlocksArePoisonedUnderAddressSanitizer) {
#ifdef BLOCK_POOL_TEST_ASAN
    BlockPool pool(48);
    auto* p = static_cast<unsigned char*>(pool.Allocate());
    auto* never = static_cast<unsigned char*>(p) + pool.blockSize();  // not handed out yet
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    EXPECT_FALSE(__asan_address_is_poisoned(p + 47));
    EXPECT_TRUE(__asan_address_is_poisoned(never));
    pool.Free(p);
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 47));
    EXPECT_EQ(pool.Allocate(), p);
    EXPECT_FALSE(__asan_address_is_poisoned(p + 47));
    pool.Free(p);
#else
    GTEST_SKIP() << "needs AddressSanitizer";
#endif
}

TEST(BlockPoolTest, SizesFallIntoTheirClassAndTheLargestGoToTheSystem) {
    const size_t before = BlockPool::LiveBlocks();
    struct SizeCase {
        size_t size;
        bool pooled;
    };
    const SizeCase cases[] = {{1, true},    {16, true},    {17, true},
                              {1024, true}, {1025, false}, {100000, false}};
    std::vector<std::pair<void*, size_t>> held;
    size_t pooled = 0;
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        void* p = BlockPool::AllocateSized(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        static_cast<unsigned char*>(p)[c.size - 1] = 1;  // the whole size is usable
        pooled += c.pooled ? 1 : 0;
        EXPECT_EQ(BlockPool::LiveBlocks(), before + pooled);
        held.emplace_back(p, c.size);
    }
    for (auto [p, size] : held)
        BlockPool::FreeSized(p, size);
    EXPECT_EQ(BlockPool::LiveBlocks(), before);
}

using BlockPoolEngineTest = EngineFixture;

// Objects made in one go sit in table and memory order, whatever was made and destroyed
// before them; a reset gives every block back.
TEST_F(BlockPoolEngineTest, ObjectsMadeTogetherSitTogetherAfterAScrambledHistory) {
    std::vector<GameObject*> old;
    for (int i = 0; i < 3000; ++i)
        old.push_back(GameObject::Create("old"));
    std::shuffle(old.begin(), old.end(), std::mt19937(3));
    for (size_t i = 0; i < old.size(); i += 2)
        DestroyImmediate(old[i]);  // every other one, in no order
    std::vector<Transform*> made;
    for (int i = 0; i < 1000; ++i)
        made.push_back(GameObject::Create("new")->transform());
    for (size_t i = 1; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(made[i - 1]->id().index, made[i]->id().index);
        ASSERT_LT(made[i - 1]->gameObject()->id().index, made[i]->gameObject()->id().index);
    }
    // Transforms fill the freed blocks lowest first: within a chunk, in address order.
    size_t ascending = 0;
    for (size_t i = 1; i < made.size(); ++i)
        ascending += made[i - 1] < made[i] ? 1 : 0;
    EXPECT_GT(ascending, made.size() * 9 / 10);

    EXPECT_GT(BlockPool::LiveBlocks(), 0u);
    Engine::Reset();
    EXPECT_EQ(BlockPool::LiveBlocks(), 0u);
    EXPECT_EQ(Object::LiveCount(), 0u);
    // And the pools work from scratch afterwards.
    GameObject* again = GameObject::Create("again");
    EXPECT_EQ(again->transform()->gameObject(), again);
    DestroyImmediate(again);
    EXPECT_EQ(BlockPool::LiveBlocks(), 0u);
}

}  // namespace
