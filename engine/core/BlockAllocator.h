#pragma once
// A standard allocator over the block pools, for the small lists every engine object carries
// (its components): making an object then takes nothing from the system allocator once the
// pools have room. Main thread only, like the pools.

#include <cstddef>

#include "engine/core/BlockPool.h"

template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::AllocateSized(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { BlockPool::FreeSized(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};
