/*
 * Checks the shared random generator in two ways: a seed must bring back its sequence, and ranges
 * must keep to their bounds over many draws. The generator is global state, so InitState has to
 * come before any draws that are meant to repeat. Integer ranges leave out the upper bound, while
 * float ranges allow it.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {
TEST(RandomTest, ASeedRepeatsItsSequence) {
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 32; ++i) {
            // The three kinds of draw are mixed in a fixed order, since a seed repeats its values
            // only for the same order of calls.
            out.push_back(Random::value());
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.f, 5.f));
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(draw(0), draw(0));  // a zero seed still gives a working generator
}

TEST(RandomTest, RangeBounds) {
    Random::InitState(7);
    struct IntCase {
        int lo, hi;
    };
    for (IntCase c : std::vector<IntCase>{{0, 2}, {-3, 3}, {5, 6}, {-2147483647 - 1, 2147483647}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);  // upper bound excluded
            seen.insert(v);
        }
        // The widest case spans 2^32 - 1, which overflows an int, hence long long. Only narrow
        // ranges are checked for hitting every value: {-3, 3} must give exactly six.
        if (c.hi - static_cast<long long>(c.lo) <= 6) {
            EXPECT_EQ(static_cast<long long>(seen.size()), c.hi - static_cast<long long>(c.lo));
        }
    }
    EXPECT_EQ(Random::Range(4, 4), 4);  // empty range gives its start
    EXPECT_EQ(Random::Range(4, 1), 4);

    struct FloatCase {
        float lo, hi;
    };
    for (FloatCase c :
         std::vector<FloatCase>{{0.f, 1.f}, {0.1f, 0.3f}, {-1.f, 1.f}, {2.f, 2.f}, {1e-3f, 1e6f}}) {
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;  // both ends included
        }
    }
    // Both ends of value() are reachable in principle; in practice it spans nearly all of [0, 1].
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 100000 even draws about 100 should fall in the lowest thousandth, so missing it by chance
    // is next to impossible.
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
    EXPECT_LE(hi, 1.f);
}
}  // namespace
