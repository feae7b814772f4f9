#pragma once
// A set of free slot numbers that always gives back the lowest one. Reusing the lowest slot
// keeps things made together side by side, whatever was made and freed before them.
// Two levels of bits: one per slot, and one per word of those saying "this word has a free
// slot", so taking the lowest reads a few words even with a million slots.

#include <bit>
#include <cstdint>
#include <vector>

class FreeSlots {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    bool empty() const { return count_ == 0; }
    uint32_t size() const { return count_; }

    void Add(uint32_t slot) {
        const uint32_t w = slot / 64;
        if (w >= bits_.size()) {
            bits_.resize(w + 1, 0);
            summary_.resize(w / 64 + 1, 0);
        }
        const uint64_t bit = uint64_t{1} << (slot % 64);
        if (bits_[w] & bit) return;  // already free
        bits_[w] |= bit;
        summary_[w / 64] |= uint64_t{1} << (w % 64);
        if (w / 64 < low_) low_ = w / 64;
        ++count_;
    }

    // The lowest free slot, taken out of the set; kNone when empty.
    uint32_t TakeLowest() {
        if (count_ == 0) return kNone;
        for (uint32_t s = low_; s < summary_.size(); ++s) {
            if (!summary_[s]) continue;
            low_ = s;
            const uint32_t w = s * 64 + static_cast<uint32_t>(std::countr_zero(summary_[s]));
            const uint32_t b = static_cast<uint32_t>(std::countr_zero(bits_[w]));
            bits_[w] &= bits_[w] - 1;
            if (!bits_[w]) summary_[s] &= ~(uint64_t{1} << (w % 64));
            --count_;
            return w * 64 + b;
        }
        return kNone;  // not reached: count_ says a bit is set
    }

    bool Contains(uint32_t slot) const {
        const uint32_t w = slot / 64;
        return w < bits_.size() && (bits_[w] >> (slot % 64)) & 1u;
    }

    void Clear() {
        bits_.clear();
        summary_.clear();
        low_ = 0;
        count_ = 0;
    }

private:
    std::vector<uint64_t> bits_;     // bit s: slot s is free
    std::vector<uint64_t> summary_;  // bit w: bits_[w] is not zero
    uint32_t low_ = 0;               // no summary word below this one has a bit set
    uint32_t count_ = 0;
};
