#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ScratchVectors.h"

namespace {

// A nested borrow (a hook re-entering the function) must neither clear nor move the outer
// call's list, even when the nesting goes deeper than ever before and the levels grow.
TEST(ScratchVectorsTest, NestedBorrowsKeepTheOuterListsIntact) {
    ScratchVectors<int> scratch;
    std::function<void(int)> visit = [&](int depth) {
        auto lease = scratch.Take();
        std::vector<int>& mine = *lease;
        EXPECT_TRUE(mine.empty()) << "depth " << depth;
        mine.assign(50, depth);
        const int* before = mine.data();
        if (depth < 6) visit(depth + 1);
        EXPECT_EQ(mine.data(), before);
        EXPECT_EQ(mine, std::vector<int>(50, depth));
    };
    visit(0);
    // The lists are kept: a second pass reuses the first one's storage.
    const int* kept = nullptr;
    {
        auto lease = scratch.Take();
        lease->reserve(10);
        kept = lease->data();
    }
    auto again = scratch.Take();
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->data(), kept);
}

}  // namespace
