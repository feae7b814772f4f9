#pragma once
// Candidate pairs over collider boxes, for trigger pairs and queries.
//
// Each collider slot keeps its box and the list it is in: body colliders, free triggers or
// free solids. Only pairs with a body on one side can ever count, so free colliders are never
// paired with each other: the few body colliders go into a grid built anew each time
// (BodyGrid) and every free box is looked up in it. So free boxes need no order, are rewritten
// in place, and cost one lookup each however the bodies move. Body colliders among themselves
// are swept along x.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/BodyGrid.h"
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
        // By insertion: one pass when nothing moved past another; a full sort after large
        // jumps.
        auto minX = [&](uint32_t slot) { return slots_[slot].box.min.x; };
        size_t budget = 8 * attached_.size() + 256;
        for (size_t i = 1; i < attached_.size(); ++i) {
            const uint32_t x = attached_[i];
            size_t j = i;
            for (; j > 0 && minX(attached_[j - 1]) > minX(x) && budget > 0; --j, --budget)
                attached_[j] = attached_[j - 1];
            attached_[j] = x;
            if (budget == 0) {
                std::sort(attached_.begin(), attached_.end(),
                          [&](uint32_t a, uint32_t b) { return minX(a) < minX(b); });
                break;
            }
        }
    }

    // Every pair that may count, once, with overlapping boxes: body colliders against free
    // triggers, body triggers against free solids, body colliders against each other.
    template <class IsTrigger, class F>
    void ForEachCandidate(IsTrigger&& isTrigger, F&& f) {
        CollectBodies();
        if (bodies_.empty()) return;
        SweepSelf(bodies_, f);
        for (int list : {kFreeTrigger, kFreeSolid}) {
            if (counts_[list] == 0) continue;
            Chosen(list, isTrigger);
            BodyGrid& grid = grids_[list - 1];
            if (!grid.Build(chosen_, widths_[list], counts_[list])) continue;
            LookUp(grid, list);
            grid.Report([&](uint32_t slot) { return slots_[slot].box; }, f);
            widths_[list] = grid.looked();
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
    using Item = BodyGrid::Body;
    struct Slot {
        Aabb box = Aabb::Empty();
        uint32_t serial = 0;
        uint8_t list = kNoList;
        bool listed = false;  // in attached_
    };

    static bool OverlapYZ(const Item& a, const Item& b) {
        return a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
    }
    template <class F>
    static void SweepSelf(const std::vector<Item>& a, F& f) {
        for (size_t i = 0; i < a.size(); ++i) {
            for (size_t k = i + 1; k < a.size() && a[k].minX <= a[i].maxX; ++k) {
                if (OverlapYZ(a[i], a[k])) f(a[i].slot, a[k].slot);
            }
        }
    }

    // A pass of its own rather than at each refresh: kept lean, the refresh loop has more
    // objects on their way from memory at once. Not inlined, so that it keeps its few values
    // in registers.
    [[gnu::noinline]] void LookUp(BodyGrid& grid, int list) {
        const Slot* slots = slots_.data();
        grid.LookUp(static_cast<uint32_t>(slots_.size()), [slots, list](uint32_t slot, Aabb& box) {
            if (slots[slot].list != list) return false;
            box = slots[slot].box;
            return true;
        });
    }

    // The body colliders as they stand, in order along x.
    void CollectBodies() {
        bodies_.clear();
        for (uint32_t slot : attached_) {
            const Slot& s = slots_[slot];
            if (s.list == kAttached) bodies_.push_back(BodyGrid::MakeBody(slot, s.box));
        }
        auto byMin = [](const Item& a, const Item& b) { return a.minX < b.minX; };
        if (!std::is_sorted(bodies_.begin(), bodies_.end(), byMin))
            std::sort(bodies_.begin(), bodies_.end(), byMin);
    }
    // The body colliders a free list pairs with: all of them, or their triggers for solids.
    template <class IsTrigger>
    void Chosen(int list, IsTrigger& isTrigger) {
        chosen_.clear();
        for (const Item& it : bodies_) {
            if (list == kFreeTrigger || isTrigger(it.slot)) chosen_.push_back(it);
        }
    }

    std::vector<Slot> slots_;
    size_t counts_[kListCount] = {};
    BodyGrid::Widths widths_[kListCount];  // as last seen, to size the grids
    std::vector<uint32_t> attached_;       // slots of body colliders, some maybe gone since
    std::vector<Item> bodies_;             // the body colliders, in order along x
    std::vector<Item> chosen_;
    BodyGrid grids_[2];  // for free triggers and free solids
};
