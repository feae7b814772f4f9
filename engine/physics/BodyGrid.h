#pragma once
// A uniform grid over x and z of the few body colliders, built anew for each step, that free
// collider boxes are looked up in.
//
// A body collider is entered in every cell from which a free box up to `reach` wide could
// touch it, so such a free box needs to look only in the one cell its min corner falls in.
// The rare free box wider than that looks through all the cells it covers and takes each pair
// in one agreed cell only. A lookup first only notes whether its cell holds anything, without
// a branch (most cells are empty, and which are is a coin toss for the branch predictor); the
// few that do are tested against the cell's entries in Report.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/WorldShape.h"

class BodyGrid {
public:
    struct Body {
        float minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t slot;
        bool operator==(const Body&) const = default;
    };
    static Body MakeBody(uint32_t slot, const Aabb& b) {
        return {b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z, slot};
    }

    // The widest of some boxes and their mean width (the larger of x and z); empty boxes count
    // as points, infinite ones as huge.
    struct Widths {
        float widest = 0.f, sum = 0.f;
        uint32_t count = 0;
        void Note(float w) {
            w = w > 0.f ? w : 0.f;
            w = w < kHuge ? w : kHuge;
            widest = widest > w ? widest : w;
            sum += w;
            ++count;
        }
        void Note(const Aabb& b) { Note(std::max(b.max.x - b.min.x, b.max.z - b.min.z)); }
        float Mean() const { return count ? sum / static_cast<float>(count) : 0.f; }
    };

    // Enters the bodies (empty boxes left out) in a grid sized for them and for `lookups` free
    // boxes of the widths given; any widths find every pair, good ones find them fast. False
    // when nothing can pair, and then lookups do nothing.
    bool Build(const std::vector<Body>& bodies, const Widths& freeWidths, size_t lookups);

    // The body colliders entered, as they were.
    const std::vector<Body>& bodies() const { return bodies_; }
    // Cells in the grid as built.
    size_t cellCount() const { return built_ ? head_.size() : 0; }
    // The widths of the free boxes looked up last.
    const Widths& looked() const { return looked_; }

    // Looks up the free boxes of slots 0..n-1 for which boxOf(slot, box) gives one.
    template <class BoxOf>
    void LookUp(uint32_t n, BoxOf&& lookedUp) {
        if (!built_) return;
        // A copy of its own, which the stores of hits below cannot touch: kept in registers.
        auto boxOf = lookedUp;
        // Copied out, so the compiler need not reload them around each store of a hit.
        const uint32_t* head = head_.data();
        const uint32_t nx = nx_;
        const float reach = reach_, loX = loX_, loZ = loZ_, inv = inv_, topX = topX_, topZ = topZ_;
        if (hits_.size() < n + 1) hits_.resize(n + 1);
        Hit* hits = hits_.data();
        size_t found = 0;
        Widths looked;
        Aabb y;
        for (uint32_t slot = 0; slot < n; ++slot) {
            if (!boxOf(slot, y)) continue;
            const float w = std::max(y.max.x - y.min.x, y.max.z - y.min.z);
            looked.Note(w);
            if (!(w <= reach)) {
                wide_.push_back(slot);
                continue;
            }
            // A corner off the grid lands on an edge cell, whose entries then fail the box
            // test.
            const uint32_t cell =
                CellOf(y.min.z, loZ, inv, topZ) * nx + CellOf(y.min.x, loX, inv, topX);
            hits[found] = {slot, cell};
            found += head[cell] != kNone;
        }
        found_ = found;
        looked_ = looked;
    }

    // f(body slot, free slot) for every free box looked up that overlaps a body collider as
    // entered; boxOf(slot) gives the free box, as it was looked up.
    template <class BoxOf, class F>
    void Report(BoxOf&& boxOf, F& f) const {
        if (!built_) return;
        const Entry* entries = entries_.data();
        for (size_t i = 0; i < found_; ++i) {
            const Hit h = hits_[i];
            const Aabb y = boxOf(h.slot);
            for (uint32_t k = head_[h.cell]; k != kNone; k = entries[k].next) {
                if (Overlap(entries[k], y)) f(entries[k].slot, h.slot);
            }
        }
        for (uint32_t slot : wide_) {
            const Aabb y = boxOf(slot);
            if (y.max.x < loX_ || y.min.x > hiX_ || y.max.z < loZ_ || y.min.z > hiZ_) continue;
            const uint32_t x0 = CellX(y.min.x), x1 = CellX(y.max.x);
            const uint32_t z0 = CellZ(y.min.z), z1 = CellZ(y.max.z);
            for (uint32_t cz = z0; cz <= z1; ++cz) {
                for (uint32_t cx = x0; cx <= x1; ++cx) {
                    for (uint32_t k = head_[cz * nx_ + cx]; k != kNone; k = entries[k].next) {
                        const Entry& e = entries[k];
                        // Both boxes cover the cell of the larger first cells: the pair's one.
                        if (std::max<uint32_t>(e.cellX, x0) != cx ||
                            std::max<uint32_t>(e.cellZ, z0) != cz)
                            continue;
                        if (Overlap(e, y)) f(e.slot, slot);
                    }
                }
            }
        }
    }

private:
    // A body collider as entered in a cell, with the first cell (x, z) it was entered in.
    struct Entry {
        float minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t slot;
        uint16_t cellX, cellZ;
        uint32_t next;  // the cell's next entry, or kNone
    };
    struct Hit {
        uint32_t slot, cell;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    // Beyond this a grid would have no useful resolution (and a span could overflow): such
    // boxes share one cell.
    static constexpr float kHuge = 1e30f;
    static constexpr int kMaxAxisCells = 4096;

    // Counted rather than chained: each compare alone is a coin toss for the branch predictor,
    // while the whole test is nearly always false.
    static bool Overlap(const Entry& e, const Aabb& y) {
        const int met = int(e.minX <= y.max.x) + int(y.min.x <= e.maxX) + int(e.minY <= y.max.y) +
                        int(y.min.y <= e.maxY) + int(e.minZ <= y.max.z) + int(y.min.z <= e.maxZ);
        return met == 6;
    }
    // The cell along one axis. Monotonic in x, which is all the lookups rely on; infinities
    // and NaN land on an end cell.
    static uint32_t CellOf(float x, float lo, float inv, float top) {
        float v = (x - lo) * inv;
        v = v < top ? v : top;  // NaN too
        // Clamped below as an integer: a float clamp there becomes a branch, and the left edge
        // of the grid then costs a mispredicted one.
        const int i = static_cast<int>(v);  // anything below int's range comes out negative
        return static_cast<uint32_t>(i > 0 ? i : 0);
    }
    uint32_t CellX(float x) const { return CellOf(x, loX_, inv_, topX_); }
    uint32_t CellZ(float z) const { return CellOf(z, loZ_, inv_, topZ_); }
    // How far left (and down in z) of its box a body collider is entered: a little more than
    // `reach`, so that rounding in a free box's width can never hide a touching pair.
    float Pad(float min) const { return reach_ * 1.0001f + 1e-5f * (1.f + std::fabs(min)); }
    // Entries the grid as laid out would take, counting up to just past `budget`.
    size_t CountEntries(size_t budget) const;

    bool built_ = false;
    std::vector<Body> bodies_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> head_;  // per cell: its first entry, or kNone
    float reach_ = 0.f;           // the widest free box that looks in one cell
    float loX_ = 0.f, loZ_ = 0.f, hiX_ = 0.f, hiZ_ = 0.f;  // where a min corner can meet one
    float inv_ = 0.f, topX_ = 0.f, topZ_ = 0.f;
    uint32_t nx_ = 1;

    std::vector<Hit> hits_;  // the first found_: free boxes in a cell with entries
    size_t found_ = 0;
    std::vector<uint32_t> wide_;  // free boxes wider than reach_
    Widths looked_;
};
