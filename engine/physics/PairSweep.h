#pragma once
// Candidate pairs over collider boxes, for trigger pairs and queries.
//
// Each collider slot keeps its box and the list it is in: body colliders, free triggers or
// free solids. Only pairs with a body on one side can ever count, so free colliders are never
// paired with each other. Body colliders are few: they go into a uniform grid over x and z,
// built anew each time, and every free collider looks up the one cell its min corner falls in
// (each body collider is entered in every cell from which a free box up to `reach` wide could
// touch it). The rare free box wider than that looks through all the cells it covers and takes
// each pair in one agreed cell only. So free boxes need no order and are rewritten in place,
// and a free collider costs one cell lookup however the bodies move. Body colliders among
// themselves are swept along x.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/WorldShape.h"

class PairSweep {
public:
    enum List : uint8_t {
        kAttached = 0,
        kFreeTrigger = 1,
        kFreeSolid = 2,
        kListCount = 3,
        kNoList = 255
    };

    // Puts a slot in a list (taking it out of the one it was in) with its box.
    void Add(int list, uint32_t slot, uint32_t serial, const Aabb& box) {
        const Aabb b = box;  // box may live in slots_
        if (slot >= slots_.size()) slots_.resize(size_t(slot) + 1);
        Slot& s = slots_[slot];
        if (s.list != kNoList) --counts_[s.list];
        s.box = b;
        s.serial = serial;
        s.list = static_cast<uint8_t>(list);
        ++counts_[list];
        widths_[list].Note(b);
        if (list == kAttached && !s.listed) {
            s.listed = true;
            attached_.push_back(slot);
        }
    }
    void Remove(uint32_t slot) {
        if (slot >= slots_.size() || slots_[slot].list == kNoList) return;
        --counts_[slots_[slot].list];
        slots_[slot].list = kNoList;
    }
    // The box of a slot in a list, to rewrite in place.
    Aabb& BoxOf(uint32_t slot) { return slots_[slot].box; }

    // Rewrites the box of every slot in a list: f(slot, serial, box&) gets the box, may change
    // it and returns false to drop the slot. f may move any slot to another list, this one too.
    template <class F>
    void Refresh(int list, F&& f) {
        auto visit = [&](uint32_t slot) {
            const uint32_t serial = slots_[slot].serial;
            Aabb box = slots_[slot].box;
            const bool keep = f(slot, serial, box);
            Slot& s = slots_[slot];
            if (s.list != list || s.serial != serial) return;  // f moved it
            if (keep) {
                s.box = box;
            } else {
                Remove(slot);
            }
        };
        if (list == kAttached) {
            for (size_t i = 0; i < attached_.size(); ++i) {
                if (slots_[attached_[i]].list == kAttached) visit(attached_[i]);
            }
        } else {
            for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
                if (slots_[slot].list == list) visit(slot);
            }
        }
    }

    // Drops body colliders that left their list and puts the rest in order along x, which
    // they keep about as they move.
    void Sort() {
        size_t w = 0;
        for (uint32_t slot : attached_) {
            if (slots_[slot].list == kAttached) {
                attached_[w++] = slot;
            } else {
                slots_[slot].listed = false;
            }
        }
        attached_.resize(w);
        std::sort(attached_.begin(), attached_.end(), [&](uint32_t a, uint32_t b) {
            return slots_[a].box.min.x < slots_[b].box.min.x;
        });
    }

    // Every pair that may count, once, with overlapping boxes: body colliders against free
    // triggers, body triggers against free solids, body colliders against each other.
    template <class IsTrigger, class F>
    void ForEachCandidate(IsTrigger&& isTrigger, F&& f) {
        bodies_.clear();
        for (uint32_t slot : attached_) {
            const Slot& s = slots_[slot];
            if (s.list == kAttached) bodies_.push_back(Make(slot, s.box));
        }
        if (bodies_.empty()) return;
        auto byMin = [](const Item& a, const Item& b) { return a.minX < b.minX; };
        if (!std::is_sorted(bodies_.begin(), bodies_.end(), byMin))
            std::sort(bodies_.begin(), bodies_.end(), byMin);
        SweepSelf(bodies_, f);
        if (counts_[kFreeTrigger] > 0) {
            chosen_ = bodies_;
            LookUp(kFreeTrigger, f);
        }
        if (counts_[kFreeSolid] > 0) {
            chosen_.clear();
            for (const Item& it : bodies_) {
                if (isTrigger(it.slot)) chosen_.push_back(it);
            }
            LookUp(kFreeSolid, f);
        }
    }

    // f(list, slot, serial, box) for every slot in a list; stale ones are the caller's to skip.
    template <class F>
    void ForEachItem(F&& f) const {
        for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
            const Slot& s = slots_[slot];
            if (s.list != kNoList) f(int(s.list), slot, s.serial, s.box);
        }
    }

    size_t size(int list) const { return counts_[list]; }

private:
    struct Slot {
        Aabb box = Aabb::Empty();
        uint32_t serial = 0;
        uint8_t list = kNoList;
        bool listed = false;  // in attached_
    };
    struct Item {
        float minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t slot;
    };
    struct Hit {
        uint32_t slot, cell;
    };
    // A body collider as entered in a cell, with the first cell (x, z) it was entered in.
    struct Entry {
        float minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t slot;
        uint16_t cellX, cellZ;
        uint32_t next;  // the cell's next entry, or kNone
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    // The widest box of a list and the mean width (the larger of x and z); empty boxes count
    // as points, infinite ones as huge.
    struct Widths {
        float widest = 0.f, sum = 0.f;
        uint32_t count = 0;
        void Note(const Aabb& b) {
            const float w = std::max(b.max.x - b.min.x, b.max.z - b.min.z);
            Note(w);
        }
        void Note(float w) {
            w = w > 0.f ? w : 0.f;
            w = w < kHuge ? w : kHuge;
            widest = widest > w ? widest : w;
            sum += w;
            ++count;
        }
        float Mean() const { return count ? sum / static_cast<float>(count) : 0.f; }
    };

    // Beyond this a grid would have no useful resolution (and a span could overflow): such
    // boxes share one cell.
    static constexpr float kHuge = 1e30f;
    static constexpr int kMaxAxisCells = 4096;

    static Item Make(uint32_t slot, const Aabb& b) {
        return {b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z, slot};
    }
    static bool OverlapYZ(const Item& a, const Item& b) {
        return a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
    }
    // Counted rather than chained: each compare alone is a coin toss for the branch predictor,
    // while the whole test is nearly always false.
    static bool Overlap(const Entry& e, const Aabb& y) {
        const int met = int(e.minX <= y.max.x) + int(y.min.x <= e.maxX) + int(e.minY <= y.max.y) +
                        int(y.min.y <= e.maxY) + int(e.minZ <= y.max.z) + int(y.min.z <= e.maxZ);
        return met == 6;
    }

    template <class F>
    static void SweepSelf(const std::vector<Item>& a, F& f) {
        for (size_t i = 0; i < a.size(); ++i) {
            for (size_t k = i + 1; k < a.size() && a[k].minX <= a[i].maxX; ++k) {
                if (OverlapYZ(a[i], a[k])) f(a[i].slot, a[k].slot);
            }
        }
    }

    // The cell along one axis. Monotonic in x, which is all the lookups rely on; infinities
    // and NaN land on an end cell.
    static uint32_t CellOf(float x, float lo, float inv, float top) {
        const float v = (x - lo) * inv;
        return static_cast<uint32_t>(std::max(0.f, std::min(v, top)));
    }
    uint32_t CellX(float x) const { return CellOf(x, loX_, inv_, topX_); }
    uint32_t CellZ(float z) const { return CellOf(z, loZ_, inv_, topZ_); }
    // How far left (and down in z) of its box a body collider is entered: a little more than
    // `reach`, so that rounding in a free box's width can never hide a touching pair.
    float Pad(float min) const { return reach_ * 1.0001f + 1e-5f * (1.f + std::fabs(min)); }

    // The grid over chosen_ for the boxes of one free list, then every lookup. Notes the free
    // boxes' widths on the way, to size the next grid: any reach finds every pair.
    template <class F>
    void LookUp(int list, F& f) {
        if (!Build(widths_[list], counts_[list])) return;
        // First only the cell of each box and whether anything was entered there, without a
        // branch: most cells are empty, and which are is a coin toss for the branch predictor.
        const uint32_t* head = head_.data();
        const uint32_t nx = static_cast<uint32_t>(topX_) + 1;
        const float reach = reach_, loX = loX_, loZ = loZ_, inv = inv_, topX = topX_, topZ = topZ_;
        const Slot* slots = slots_.data();
        const uint32_t n = static_cast<uint32_t>(slots_.size());
        if (hits_.size() < counts_[list] + 1) hits_.resize(counts_[list] + 1);
        Hit* hits = hits_.data();
        size_t found = 0;
        wide_.clear();
        Widths widths;
        for (uint32_t slot = 0; slot < n; ++slot) {
            if (slots[slot].list != list) continue;
            const Aabb& y = slots[slot].box;
            const float w = std::max(y.max.x - y.min.x, y.max.z - y.min.z);
            widths.Note(w);
            if (!(w <= reach)) {
                wide_.push_back(slot);
                continue;
            }
            // Its min corner lies where a touching body collider was entered. A corner off the
            // grid lands on an edge cell, whose entries then fail the box test.
            const uint32_t cell =
                CellOf(y.min.z, loZ, inv, topZ) * nx + CellOf(y.min.x, loX, inv, topX);
            hits[found] = {slot, cell};
            found += head[cell] != kNone;
        }
        widths_[list] = widths;

        const Entry* entries = entries_.data();
        for (size_t i = 0; i < found; ++i) {
            const Hit h = hits[i];
            const Aabb y = slots_[h.slot].box;
            for (uint32_t k = head[h.cell]; k != kNone; k = entries[k].next) {
                if (Overlap(entries[k], y)) f(entries[k].slot, h.slot);
            }
        }
        for (uint32_t slot : wide_) {
            const Aabb y = slots_[slot].box;
            if (y.max.x < loX_ || y.min.x > hiX_ || y.max.z < loZ_ || y.min.z > hiZ_) continue;
            const uint32_t x0 = CellX(y.min.x), x1 = CellX(y.max.x);
            const uint32_t z0 = CellZ(y.min.z), z1 = CellZ(y.max.z);
            for (uint32_t cz = z0; cz <= z1; ++cz) {
                for (uint32_t cx = x0; cx <= x1; ++cx) {
                    const uint32_t cell = cz * nx + cx;
                    for (uint32_t k = head[cell]; k != kNone; k = entries[k].next) {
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

    // Enters chosen_ into a grid sized for them and for the free boxes (`lookups` of them, of
    // the widths given). False when nothing can pair.
    bool Build(const Widths& freeWidths, size_t lookups) {
        Widths own;
        size_t kept = 0;
        for (const Item& it : chosen_) {
            if (!(it.minX <= it.maxX)) continue;  // empty
            chosen_[kept++] = it;
            own.Note(std::max(it.maxX - it.minX, it.maxZ - it.minZ));
        }
        chosen_.resize(kept);
        if (chosen_.empty()) return false;

        // Free boxes up to twice the mean width take the one-cell way; a few huge ones (a
        // floor, a zone) must not blow up every body's share of the grid.
        reach_ = std::min(freeWidths.widest, 2.f * freeWidths.Mean());
        loX_ = loZ_ = kHuge;
        hiX_ = hiZ_ = -kHuge;
        bool huge = false;
        for (const Item& it : chosen_) {
            loX_ = std::min(loX_, it.minX - Pad(it.minX));
            loZ_ = std::min(loZ_, it.minZ - Pad(it.minZ));
            hiX_ = std::max(hiX_, it.maxX);
            hiZ_ = std::max(hiZ_, it.maxZ);
            huge |= !(std::fabs(it.minX) < kHuge && std::fabs(it.maxX) < kHuge &&
                      std::fabs(it.minZ) < kHuge && std::fabs(it.maxZ) < kHuge);
        }
        // Cells about as wide as a body collider plus a free box: each body collider is then
        // entered in about four cells, and a free box meets few entries.
        const size_t maxCells = 2 * lookups + 64;
        const size_t budget = 8 * chosen_.size() + 64;
        uint32_t nx = 1, nz = 1;
        inv_ = 0.f;
        if (!huge) {
            const double spanX = double(hiX_) - double(loX_), spanZ = double(hiZ_) - double(loZ_);
            double size = double(own.Mean()) + double(reach_);
            size = std::max({size, spanX / kMaxAxisCells, spanZ / kMaxAxisCells, 1e-6});
            for (;;) {
                nx = static_cast<uint32_t>(spanX / size) + 1;
                nz = static_cast<uint32_t>(spanZ / size) + 1;
                inv_ = static_cast<float>(1.0 / size);
                topX_ = static_cast<float>(nx - 1);
                topZ_ = static_cast<float>(nz - 1);
                if (size_t(nx) * nz <= maxCells && CountEntries(budget) <= budget) break;
                size *= 2.0;
            }
        }
        topX_ = static_cast<float>(nx - 1);
        topZ_ = static_cast<float>(nz - 1);

        head_.assign(size_t(nx) * nz, kNone);
        entries_.clear();
        for (const Item& it : chosen_) {
            const uint32_t x0 = CellX(it.minX - Pad(it.minX)), x1 = CellX(it.maxX);
            const uint32_t z0 = CellZ(it.minZ - Pad(it.minZ)), z1 = CellZ(it.maxZ);
            Entry e{it.minX,
                    it.maxX,
                    it.minY,
                    it.maxY,
                    it.minZ,
                    it.maxZ,
                    it.slot,
                    static_cast<uint16_t>(x0),
                    static_cast<uint16_t>(z0),
                    kNone};
            for (uint32_t cz = z0; cz <= z1; ++cz) {
                for (uint32_t cx = x0; cx <= x1; ++cx) {
                    uint32_t& first = head_[cz * nx + cx];
                    e.next = first;
                    first = static_cast<uint32_t>(entries_.size());
                    entries_.push_back(e);
                }
            }
        }
        return true;
    }

    // Entries the grid as laid out would take, counting up to just past `budget`.
    size_t CountEntries(size_t budget) const {
        size_t total = 0;
        for (const Item& it : chosen_) {
            const size_t w = CellX(it.maxX) - CellX(it.minX - Pad(it.minX)) + 1;
            const size_t h = CellZ(it.maxZ) - CellZ(it.minZ - Pad(it.minZ)) + 1;
            total += w * h;
            if (total > budget) break;
        }
        return total;
    }

    std::vector<Slot> slots_;
    size_t counts_[kListCount] = {};
    Widths widths_[kListCount];       // as last seen
    std::vector<uint32_t> attached_;  // slots of body colliders, some maybe gone since
    std::vector<Item> bodies_;        // the body colliders, in order along x

    // The grid of the last LookUp.
    std::vector<Item> chosen_;  // the body colliders in it
    std::vector<Entry> entries_;
    std::vector<Hit> hits_;       // free boxes in a cell with entries
    std::vector<uint32_t> wide_;  // free boxes wider than reach_
    std::vector<uint32_t> head_;  // per cell: its first entry, or kNone
    float reach_ = 0.f;           // the widest free box that looks in one cell
    float loX_ = 0.f, loZ_ = 0.f, hiX_ = 0.f, hiZ_ = 0.f;  // where a min corner can meet one
    float inv_ = 0.f, topX_ = 0.f, topZ_ = 0.f;
};
