#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PairSweep.h"

namespace {

using PairSetPairSweep = std::set<std::pair<uint32_t, uint32_t>>;

struct PairSweepScene {
    std::vector<Aabb> boxes;
    std::vector<int> lists;
    std::vector<bool> triggers;
};

// What the sweep must report: every pair of overlapping boxes (touching counts) that pairs a
// body collider with a free trigger, a body trigger with a free solid, or two body colliders.
PairSetPairSweep Expected(const PairSweepScene& s) {
    PairSetPairSweep out;
    for (uint32_t i = 0; i < s.boxes.size(); ++i) {
        for (uint32_t j = i + 1; j < s.boxes.size(); ++j) {
            int a = s.lists[i], b = s.lists[j];
            bool counts =
                (a == PairSweep::kAttached && b == PairSweep::kAttached) ||
                (a == PairSweep::kAttached && b == PairSweep::kFreeTrigger) ||
                (b == PairSweep::kAttached && a == PairSweep::kFreeTrigger) ||
                (a == PairSweep::kAttached && s.triggers[i] && b == PairSweep::kFreeSolid) ||
                (b == PairSweep::kAttached && s.triggers[j] && a == PairSweep::kFreeSolid);
            if (counts && s.boxes[i].Overlaps(s.boxes[j])) out.emplace(i, j);
        }
    }
    return out;
}

std::vector<std::pair<uint32_t, uint32_t>> Found(PairSweep& sweep, const PairSweepScene& s) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    sweep.ForEachCandidate(
        [&](uint32_t slot) { return bool(s.triggers[slot]); },
        [&](uint32_t a, uint32_t b) { out.emplace_back(std::min(a, b), std::max(a, b)); });
    std::sort(out.begin(), out.end());
    return out;
}

struct Layout {
    const char* name;
    int bodies;     // of 300 boxes
    int halfWidth;  // along x, in half metres; y and z stay narrow so boxes meet
    bool floor;     // one huge body box and one huge free box under everything
};

TEST(PairSweepTest, ReportsEveryCountingPairOnceAlsoAfterMoves) {
    const Layout layouts[] = {
        {"few bodies in a long strip", 6, 120, false},  // each body looks up its own stretch
        {"many bodies, dense", 40, 16, false},          // the walk over everything
        {"with a floor", 12, 40, true},
    };
    for (const Layout& layout : layouts) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(layout.name) + ", seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            auto grid = [&](int n) {
                return 0.5f * static_cast<float>(std::uniform_int_distribution<int>(-n, n)(rng));
            };
            PairSweepScene s;
            PairSweep sweep;
            const uint32_t count = 300;
            for (uint32_t i = 0; i < count; ++i) {
                // On a half-metre grid, so many boxes share faces exactly.
                glm::vec3 lo(grid(layout.halfWidth), grid(1), grid(2));
                glm::vec3 size(0.5f + std::fabs(grid(2)), 0.5f, 1.f);
                Aabb box{lo, lo + size};
                if (i % 97 == 5) box = Aabb::Empty();
                int list = i < static_cast<uint32_t>(layout.bodies) ? PairSweep::kAttached
                                                                    : static_cast<int>(1 + i % 2);
                s.boxes.push_back(box);
                s.lists.push_back(list);
                s.triggers.push_back(rng() % 2 == 0);
            }
            if (layout.floor) {
                s.boxes[0] = Aabb{{-100, -3, -50}, {100, -0.5f, 50}};
                s.boxes[count - 1] = Aabb{{-100, -3, -50}, {100, -0.5f, 50}};
            }
            for (uint32_t i = 0; i < count; ++i)
                sweep.Add(s.lists[i], i, 1, s.boxes[i]);
            sweep.Sort();
            auto found = Found(sweep, s);
            EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end())
                << "duplicates";
            auto expected = Expected(s);
            EXPECT_EQ(PairSetPairSweep(found.begin(), found.end()), expected);
            EXPECT_GT(expected.size(), 10u);

            // Everything drifts a little, a few jump far, one is dropped: still exact.
            for (int l = 0; l < PairSweep::kListCount; ++l) {
                sweep.Refresh(l, [&](uint32_t slot, uint32_t, Aabb& box) {
                    if (slot == 7) return false;
                    glm::vec3 d(grid(1) * 0.5f, 0.f, slot % 50 == 0 ? grid(20) : 0.f);
                    if (s.boxes[slot].min.x <= s.boxes[slot].max.x) {
                        s.boxes[slot].min += d;
                        s.boxes[slot].max += d;
                    }
                    box = s.boxes[slot];
                    return true;
                });
            }
            s.lists[7] = PairSweep::kNoList;
            sweep.Sort();
            found = Found(sweep, s);
            EXPECT_EQ(PairSetPairSweep(found.begin(), found.end()), Expected(s));
        }
    }
}

}  // namespace
