#pragma once
// A flat map from a pair of object ids to a small value, for the pairs the physics step keeps
// from one step to the next.
//
// Open addressing with linear probing: a look-up hashes once and reads one or two neighbouring
// entries, with no node to chase. It grows when half full and never shrinks, so pairs that
// come and go every step allocate nothing. Erasing shifts the entries after it back, so no
// tombstones pile up. Entries move when others are added or erased: hold keys, not pointers.

#include <cstddef>
#include <cstdint>
#include <vector>

struct PairKey {
    uint64_t lo = 0, hi = 0;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

template <class V>
class PairTable {
public:
    struct Entry {
        PairKey key;
        V value{};
        bool used = false;
    };

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    V* Find(const PairKey& key) {
        if (size_ == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Entry& e = entries_[i];
            if (!e.used) return nullptr;
            if (e.key == key) return &e.value;
        }
    }

    // The value for the key; a new one, default-made, when `added` comes back true.
    V& Insert(const PairKey& key, bool& added) {
        if (V* v = Find(key)) {
            added = false;
            return *v;
        }
        if (2 * (size_ + 1) > entries_.size()) Grow();
        size_t i = Home(key);
        while (entries_[i].used)
            i = (i + 1) & mask_;
        entries_[i] = Entry{key, V{}, true};
        ++size_;
        added = true;
        return entries_[i].value;
    }

    bool Erase(const PairKey& key) {
        if (size_ == 0) return false;
        size_t i = Home(key);
        for (;; i = (i + 1) & mask_) {
            if (!entries_[i].used) return false;
            if (entries_[i].key == key) break;
        }
        // Pull back each later entry of the run that may sit in the hole: one whose home is not
        // cyclically in (hole, j].
        size_t hole = i;
        for (size_t j = (i + 1) & mask_; entries_[j].used; j = (j + 1) & mask_) {
            const size_t home = Home(entries_[j].key);
            const bool between =
                hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (between) continue;
            entries_[hole] = entries_[j];
            hole = j;
        }
        entries_[hole].used = false;
        --size_;
        return true;
    }

    // f(key, value&) for every entry, in no particular order; f must not add or erase.
    template <class F>
    void ForEach(F&& f) {
        for (Entry& e : entries_) {
            if (e.used) f(static_cast<const PairKey&>(e.key), e.value);
        }
    }

private:
    size_t Home(const PairKey& k) const {
        uint64_t h = k.lo * 0x9E3779B97F4A7C15ull;
        h ^= k.hi + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= h >> 29;  // the low bits pick the slot: fold the high ones in
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<size_t>(h) & mask_;
    }
    void Grow() {
        std::vector<Entry> old;
        old.swap(entries_);
        const size_t capacity = old.empty() ? 64 : 2 * old.size();
        entries_.assign(capacity, Entry{});
        mask_ = capacity - 1;
        size_ = 0;
        for (const Entry& e : old) {
            if (!e.used) continue;
            size_t i = Home(e.key);
            while (entries_[i].used)
                i = (i + 1) & mask_;
            entries_[i] = e;
            ++size_;
        }
    }

    std::vector<Entry> entries_;
    size_t mask_ = 0;
    size_t size_ = 0;
};
