#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BodyGrid.h"

namespace {

using BodyGridPairs = std::set<std::pair<uint32_t, uint32_t>>;

struct BodyGridCase {
    const char* name;
    std::vector<Aabb> bodies;  // slots 0..
    std::vector<Aabb> free;    // slots 1000..
    BodyGrid::Widths widths;   // as the grid is told the free boxes are
};

constexpr uint32_t kBodyGridFreeSlot = 1000;

// Every overlapping pair (touching counts), once, as the grid must report it.
BodyGridPairs BodyGridExpected(const BodyGridCase& c) {
    BodyGridPairs out;
    for (uint32_t b = 0; b < c.bodies.size(); ++b) {
        for (uint32_t f = 0; f < c.free.size(); ++f) {
            if (c.bodies[b].Overlaps(c.free[f])) out.emplace(b, kBodyGridFreeSlot + f);
        }
    }
    return out;
}

// Free boxes sit in every other slot from kBodyGridFreeSlot on, as in a sweep's table where
// other lists' boxes come between.
std::vector<std::pair<uint32_t, uint32_t>> BodyGridFound(BodyGrid& grid, const BodyGridCase& c) {
    std::vector<BodyGrid::Body> bodies;
    for (uint32_t b = 0; b < c.bodies.size(); ++b)
        bodies.push_back(BodyGrid::MakeBody(b, c.bodies[b]));
    std::vector<std::pair<uint32_t, uint32_t>> out;
    if (!grid.Build(bodies, c.widths, c.free.size())) return out;
    auto index = [](uint32_t slot) { return (slot - kBodyGridFreeSlot) / 2; };
    grid.LookUp(kBodyGridFreeSlot + 2 * static_cast<uint32_t>(c.free.size()),
                [&](uint32_t slot, Aabb& box) {
                    if (slot < kBodyGridFreeSlot || (slot - kBodyGridFreeSlot) % 2 != 0)
                        return false;
                    box = c.free[index(slot)];
                    return true;
                });
    auto report = [&](uint32_t body, uint32_t slot) {
        out.emplace_back(body, kBodyGridFreeSlot + index(slot));
    };
    grid.Report([&](uint32_t slot) { return c.free[index(slot)]; }, report);
    std::sort(out.begin(), out.end());
    return out;
}

Aabb BodyGridBox(glm::vec3 lo, glm::vec3 size) {
    return {lo, lo + size};
}

BodyGrid::Widths BodyGridWidthsOf(const std::vector<Aabb>& boxes) {
    BodyGrid::Widths w;
    for (const Aabb& b : boxes)
        w.Note(b);
    return w;
}

// Free boxes on a half-metre lattice, so many share faces (and cell edges) exactly.
std::vector<Aabb> BodyGridLattice(std::mt19937& rng, int count, int halfWidth, float maxSize) {
    auto at = [&](int n) {
        return 0.5f * static_cast<float>(std::uniform_int_distribution<int>(-n, n)(rng));
    };
    std::vector<Aabb> out;
    for (int i = 0; i < count; ++i) {
        const float s = std::uniform_real_distribution<float>(0.25f, maxSize)(rng);
        out.push_back(BodyGridBox({at(halfWidth), at(2), at(halfWidth)},
                                  {std::round(s * 2) / 2 + 0.5f, 1.f, std::round(s * 2) / 2}));
    }
    return out;
}

TEST(BodyGridTest, ReportsEveryOverlapOnceWhateverTheLayout) {
    std::mt19937 rng(11);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<BodyGridCase> cases;

    {
        BodyGridCase c{
            "bodies among a lattice of free boxes", {}, BodyGridLattice(rng, 400, 40, 2.f), {}};
        for (int i = 0; i < 12; ++i)
            c.bodies.push_back(BodyGridLattice(rng, 1, 40, 4.f)[0]);
        c.widths = BodyGridWidthsOf(c.free);
        cases.push_back(c);
    }
    {
        // Told nothing of the free boxes (a first step): every free box takes the wide way.
        BodyGridCase c{"no widths known", {}, BodyGridLattice(rng, 300, 30, 2.f), {}};
        for (int i = 0; i < 10; ++i)
            c.bodies.push_back(BodyGridLattice(rng, 1, 30, 3.f)[0]);
        cases.push_back(c);
    }
    {
        // Widths from an older scene: the boxes grew since, so most are wider than the reach.
        BodyGridCase c{"stale widths", {}, BodyGridLattice(rng, 300, 30, 6.f), {}};
        for (int i = 0; i < 10; ++i)
            c.bodies.push_back(BodyGridLattice(rng, 1, 30, 3.f)[0]);
        c.widths.Note(0.5f);
        cases.push_back(c);
    }
    {
        // A floor and zones much wider than everything else, crossing many cells, and a body
        // far from the rest that stretches the grid.
        BodyGridCase c{"floor, zones and a far body", {}, BodyGridLattice(rng, 300, 30, 1.5f), {}};
        c.free.push_back(BodyGridBox({-200, -3, -200}, {400, 2.5f, 400}));
        c.free.push_back(BodyGridBox({-3, -2, -40}, {6, 4, 80}));
        c.free.push_back(BodyGridBox({5000, -2, 5000}, {10, 4, 10}));
        for (int i = 0; i < 10; ++i)
            c.bodies.push_back(BodyGridLattice(rng, 1, 30, 3.f)[0]);
        c.bodies.push_back(BodyGridBox({5004, 0, 5004}, {1, 1, 1}));
        c.widths = BodyGridWidthsOf(c.free);
        cases.push_back(c);
    }
    {
        // Coordinates too large for a useful grid, infinite and empty boxes: one cell, still
        // every pair.
        BodyGridCase c{"huge, infinite and empty boxes", {}, {}, {}};
        c.bodies = {BodyGridBox({1e35f, 0, 1e35f}, {1e33f, 1, 1e33f}),
                    BodyGridBox({-1, -1, -1}, {2, 2, 2}),
                    Aabb::Empty(),
                    {{-inf, -1, -inf}, {inf, 0, inf}}};
        c.free = {BodyGridBox({1.00001e35f, 0, 1.00001e35f}, {1, 1, 1}),
                  BodyGridBox({0.5f, 0, 0.5f}, {1, 1, 1}),
                  BodyGridBox({-1e38f, 0.5f, -1e38f}, {1, 1, 1}),
                  Aabb::Empty(),
                  {{-inf, 5, -inf}, {inf, 6, inf}},
                  BodyGridBox({3, -3, 3}, {1, 1, 1})};
        c.widths = BodyGridWidthsOf(c.free);
        cases.push_back(c);
    }
    {
        // Free boxes whose left edge meets a body's right edge exactly, at coordinates large
        // enough that widths round.
        BodyGridCase c{"touching at rounded coordinates", {}, {}, {}};
        for (int i = 0; i < 40; ++i) {
            const float x = 4096.f + 0.37f * static_cast<float>(i);
            c.bodies.push_back(BodyGridBox({x, 0, x}, {0.3f, 1, 0.3f}));
            c.free.push_back(BodyGridBox({x + 0.3f, 0, x - 0.7f}, {0.7f, 1, 0.7f}));
            c.free.push_back(BodyGridBox({x - 0.7f, 1, x + 0.3f}, {0.7f, 1, 0.7f}));
        }
        c.widths = BodyGridWidthsOf(c.free);
        cases.push_back(c);
    }

    for (const BodyGridCase& c : cases) {
        SCOPED_TRACE(c.name);
        BodyGrid grid;
        auto found = BodyGridFound(grid, c);
        EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "duplicates";
        const BodyGridPairs expected = BodyGridExpected(c);
        EXPECT_EQ(BodyGridPairs(found.begin(), found.end()), expected);
        EXPECT_FALSE(expected.empty());
        // However the boxes are spread, the grid stays the size of the work.
        EXPECT_LE(grid.cellCount(), 2 * c.free.size() + 64);
    }
}

TEST(BodyGridTest, NothingToPairWithoutBodies) {
    BodyGrid grid;
    EXPECT_FALSE(grid.Build({BodyGrid::MakeBody(0, Aabb::Empty())}, {}, 10));
    std::vector<std::pair<uint32_t, uint32_t>> found;
    grid.LookUp(10, [](uint32_t, Aabb& box) {
        box = BodyGridBox({0, 0, 0}, {1, 1, 1});
        return true;
    });
    auto f = [&](uint32_t a, uint32_t b) { found.emplace_back(a, b); };
    grid.Report([](uint32_t) { return BodyGridBox({0, 0, 0}, {1, 1, 1}); }, f);
    EXPECT_TRUE(found.empty());
}

}  // namespace
