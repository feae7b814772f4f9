#pragma once
// Sweep and prune over collider boxes, for trigger pairs and queries.
//
// Colliders sit in three lists: those of a rigid body, free triggers and free solids. Only
// pairs with a body on one side can ever count, so free colliders are never swept against each
// other: the cost is one pass over the free lists plus the overlaps along x with body colliders.
// Each list stays sorted by min x; colliders move little between steps, so an insertion sort
// keeps it sorted in about one pass (falling back to a full sort after large jumps).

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

    struct Item {
        float minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t slot, serial;
    };

    void Add(int list, uint32_t slot, uint32_t serial, const Aabb& box) {
        lists_[list].push_back(Make(slot, serial, box));
        ++unsorted_[list];
        widest_[list] = std::max(widest_[list], box.max.x - box.min.x);
    }

    // Rewrites every item's box: f(slot, serial, box&) returns false to drop the item. f may add
    // items to any list.
    template <class F>
    void Refresh(int list, F&& f) {
        auto& v = lists_[list];
        size_t w = 0;
        float widest = 0.f;
        for (size_t i = 0; i < v.size(); ++i) {
            Item it = v[i];
            Aabb box;
            if (!f(it.slot, it.serial, box)) continue;
            v[w++] = Make(it.slot, it.serial, box);
            widest = std::max(widest, box.max.x - box.min.x);  // empty boxes come out negative
        }
        v.resize(w);
        widest_[list] = widest;
    }

    void Sort() {
        for (int l = 0; l < kListCount; ++l) {
            auto& v = lists_[l];
            auto byMin = [](const Item& a, const Item& b) { return a.minX < b.minX; };
            if (unsorted_[l] > 64 || !InsertionSort(v, 8 * v.size() + 256)) {
                std::sort(v.begin(), v.end(), byMin);
            }
            unsorted_[l] = 0;
        }
    }

    // Every pair that may count, once, with overlapping boxes: body colliders against free
    // triggers, body triggers against free solids, body colliders against each other.
    template <class IsTrigger, class F>
    void ForEachCandidate(IsTrigger&& isTrigger, F&& f) {
        const auto& attached = lists_[kAttached];
        SweepFew(attached, lists_[kFreeTrigger], widest_[kFreeTrigger], f);
        scratch_.clear();
        for (const Item& it : attached) {
            if (isTrigger(it.slot)) scratch_.push_back(it);
        }
        if (!scratch_.empty()) SweepFew(scratch_, lists_[kFreeSolid], widest_[kFreeSolid], f);
        SweepSelf(attached, f);
    }

    // f(list, slot, serial, box) for every item; stale items are the caller's to skip.
    template <class F>
    void ForEachItem(F&& f) const {
        for (int l = 0; l < kListCount; ++l) {
            for (const Item& it : lists_[l]) {
                f(l, it.slot, it.serial,
                  Aabb{{it.minX, it.minY, it.minZ}, {it.maxX, it.maxY, it.maxZ}});
            }
        }
    }

    // f(slot, serial) for the items of one list, which f must not change.
    template <class F>
    void ForEachItemOf(int list, F&& f) const {
        for (const Item& it : lists_[list])
            f(it.slot, it.serial);
    }

    size_t size(int list) const { return lists_[list].size(); }

private:
    static Item Make(uint32_t slot, uint32_t serial, const Aabb& b) {
        return {b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z, slot, serial};
    }
    static bool OverlapYZ(const Item& a, const Item& b) {
        return a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
    }
    // The same test plus y's end along x, counted rather than chained: each compare alone is a
    // coin toss for the branch predictor, while the whole test is nearly always false.
    static bool OverlapFromX(const Item& x, const Item& y) {
        const int met = int(y.maxX >= x.minX) + int(x.minY <= y.maxY) + int(y.minY <= x.maxY) +
                        int(x.minZ <= y.maxZ) + int(y.minZ <= x.maxZ);
        return met == 5;
    }

    // Gives up (leaving a permutation) once it has shifted `budget` items.
    static bool InsertionSort(std::vector<Item>& v, size_t budget) {
        for (size_t i = 1; i < v.size(); ++i) {
            if (!(v[i - 1].minX > v[i].minX)) continue;
            Item x = v[i];
            size_t j = i;
            while (j > 0 && v[j - 1].minX > x.minX) {
                v[j] = v[j - 1];
                --j;
                if (--budget == 0) {
                    v[j] = x;
                    return false;
                }
            }
            v[j] = x;
        }
        return true;
    }

    template <class F>
    static void SweepTwo(const std::vector<Item>& a, const std::vector<Item>& b, F& f) {
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            if (a[i].minX <= b[j].minX) {
                const Item& x = a[i];
                for (size_t k = j; k < b.size() && b[k].minX <= x.maxX; ++k) {
                    if (OverlapYZ(x, b[k])) f(x.slot, b[k].slot);
                }
                ++i;
            } else {
                const Item& y = b[j];
                for (size_t k = i; k < a.size() && a[k].minX <= y.maxX; ++k) {
                    if (OverlapYZ(a[k], y)) f(a[k].slot, y.slot);
                }
                ++j;
            }
        }
    }

    // Few body colliders against many free ones: each body looks up its own stretch of the many
    // (items starting at most `widest` left of it) instead of walking all of them, unless the
    // stretches add up to more than the walk, as when one huge floor is among them.
    template <class F>
    void SweepFew(const std::vector<Item>& few, const std::vector<Item>& many, float widest, F& f) {
        if (few.empty() || many.empty()) return;
        // The first item starting at or past x, by a binary search without branches: the halves
        // it picks are a coin toss for the branch predictor.
        auto firstFrom = [&](float x) {
            const Item* base = many.data();
            size_t n = many.size();
            while (n > 1) {
                const size_t half = n / 2;
                base = base[half].minX < x ? base + half : base;
                n -= half;
            }
            return static_cast<size_t>(base - many.data()) + (base->minX < x ? 1u : 0u);
        };
        ranges_.clear();
        size_t total = 0;
        for (const Item& x : few) {
            if (!(x.minX <= x.maxX)) {  // empty
                ranges_.emplace_back(0, 0);
                continue;
            }
            // Padded so rounding in the widths can never hide a touching pair.
            const float reach = widest * 1.0001f + 1e-5f * (1.f + std::fabs(x.minX));
            size_t lo = static_cast<size_t>(firstFrom(x.minX - reach));
            size_t hi = static_cast<size_t>(firstFrom(std::nextafter(x.maxX, INFINITY)));
            ranges_.emplace_back(lo, hi);
            total += hi - lo;
            if (total > few.size() + many.size()) {
                SweepTwo(few, many, f);
                return;
            }
        }
        // Copied out of the lists, so the compiler need not reload them around each call of f.
        const Item* items = many.data();
        for (size_t i = 0; i < few.size(); ++i) {
            const Item x = few[i];
            const size_t end = ranges_[i].second;
            for (size_t k = ranges_[i].first; k < end; ++k) {
                const Item& y = items[k];
                if (OverlapFromX(x, y)) f(x.slot, y.slot);
            }
        }
    }

    template <class F>
    static void SweepSelf(const std::vector<Item>& a, F& f) {
        for (size_t i = 0; i < a.size(); ++i) {
            for (size_t k = i + 1; k < a.size() && a[k].minX <= a[i].maxX; ++k) {
                if (OverlapYZ(a[i], a[k])) f(a[i].slot, a[k].slot);
            }
        }
    }

    std::vector<Item> lists_[kListCount];
    size_t unsorted_[kListCount] = {};
    float widest_[kListCount] = {};  // the widest box along x in each list
    std::vector<Item> scratch_;
    std::vector<std::pair<size_t, size_t>> ranges_;
};
