/*
 * Each pool numbers its blocks through its chunks in creation order, so block n lies in chunk n /
 * perChunk_. Allocate takes the lowest freed number, else the next unused one, adding a chunk when
 * those run out. Free turns an address back into its number through the address-sorted chunk list.
 * The static functions keep one pool per size class, made on first use. A block doesn't store its
 * size, so FreeSized needs a size of the same class as the one it was allocated with.
 */
#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CHITIN_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHITIN_POOL_ASAN 1
#endif
#endif

#ifdef CHITIN_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define BLOCK_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BLOCK_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BLOCK_POOL_POISON(p, n) ((void)(p), (void)(n))
#define BLOCK_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t kBlockPoolClasses = BlockPool::kLargest / BlockPool::kGranule;

// Never destroyed: objects may still be deleted while statics are torn down at exit.
std::array<BlockPool*, kBlockPoolClasses>& BlockPoolClasses() {
    static auto* classes = new std::array<BlockPool*, kBlockPoolClasses>{};
    return *classes;
}

}  // namespace

// Rounds the size up to whole granules, at least one: 20 becomes 32, which gives 2048 blocks a
// chunk.
BlockPool::BlockPool(size_t blockSize)
    : blockSize_((std::max(blockSize, size_t{1}) + kGranule - 1) / kGranule * kGranule),
      perChunk_(static_cast<uint32_t>(kChunkBytes / blockSize_)) {}

BlockPool::~BlockPool() {
    // Blocks still in use would dangle; keep the memory rather than free it under an object.
    if (live_ == 0) Trim();
}

void* BlockPool::Allocate() {
    uint32_t n = free_.TakeLowest();
    if (n == FreeSlots::kNone) {
        // Every block of the existing chunks has been handed out before, so a new chunk is needed.
        if (next_ == chunks_.size() * perChunk_) {
            auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
            BLOCK_POOL_POISON(chunk, kChunkBytes);
            const ChunkRef ref{chunk, static_cast<uint32_t>(chunks_.size())};
            // The new chunk may lie below older ones in memory, and the search in BlockIndex
            // relies on address order.
            byAddress_.insert(std::upper_bound(byAddress_.begin(), byAddress_.end(), ref,
                                               [](const ChunkRef& a, const ChunkRef& b) {
                                                   return a.base < b.base;
                                               }),
                              ref);
            chunks_.push_back(chunk);
        }
        n = next_++;
    }
    std::byte* p = chunks_[n / perChunk_] + static_cast<size_t>(n % perChunk_) * blockSize_;
    BLOCK_POOL_UNPOISON(p, blockSize_);
    ++live_;
    return p;
}

uint32_t BlockPool::BlockIndex(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    // The last chunk starting at or below p.
    auto it = std::upper_bound(byAddress_.begin(), byAddress_.end(), b,
                               [](const std::byte* q, const ChunkRef& r) { return q < r.base; });
    if (it == byAddress_.begin()) return FreeSlots::kNone;
    --it;
    const size_t offset = static_cast<size_t>(b - it->base);
    // Rejects addresses inside a block or past the last whole one: 48-byte blocks fill 65520 bytes
    // of a chunk, and its last 16 belong to none.
    if (offset % blockSize_ != 0 || offset / blockSize_ >= perChunk_) return FreeSlots::kNone;
    return it->index * perChunk_ + static_cast<uint32_t>(offset / blockSize_);
}

void BlockPool::Free(void* p) {
    if (!p) return;
    const uint32_t n = BlockIndex(p);
    if (n == FreeSlots::kNone || n >= next_ || free_.Contains(n)) {
        // Not a live block of this pool (a wrong size reached the sized delete, or a double
        // free). Leaking it is safe; handing it out again is not.
        return;
    }
    BLOCK_POOL_POISON(p, blockSize_);
    free_.Add(n);
    --live_;
}

void BlockPool::Trim() {
    if (live_ != 0) return;
    for (std::byte* chunk : chunks_) {
        // The poison must go first, or the next user of this memory could be reported for touching
        // it.
        BLOCK_POOL_UNPOISON(chunk, kChunkBytes);
        ::operator delete(chunk);
    }
    chunks_.clear();
    chunks_.shrink_to_fit();
    byAddress_.clear();
    byAddress_.shrink_to_fit();
    free_.Clear();
    next_ = 0;
}

void* BlockPool::AllocateSized(size_t size) {
    // Size 0 is kept out of the pools because size - 1 would wrap round in the class index.
    if (size == 0 || size > kLargest) return ::operator new(size);
    // Sizes 17 to 32 share entry 1, and the constructor rounds each of them to 32, so whichever
    // comes first makes the same pool.
    BlockPool*& pool = BlockPoolClasses()[(size - 1) / kGranule];
    if (!pool) pool = new BlockPool(size);
    return pool->Allocate();
}

void BlockPool::FreeSized(void* p, size_t size) {
    if (!p) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    BlockPool* pool = BlockPoolClasses()[(size - 1) / kGranule];
    if (pool) {
        pool->Free(p);
    } else {
        ::operator delete(p);
    }
}

void BlockPool::TrimAll() {
    for (BlockPool* pool : BlockPoolClasses()) {
        // Only the chunks go; the pool objects stay and can grow again.
        if (pool) pool->Trim();
    }
}

size_t BlockPool::LiveBlocks() {
    size_t n = 0;
    for (const BlockPool* pool : BlockPoolClasses()) {
        if (pool) n += pool->live();
    }
    return n;
}
