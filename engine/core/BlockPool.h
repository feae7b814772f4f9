#pragma once
// Fixed-size blocks carved from large chunks, for the engine's many small objects (game
// objects and components). Blocks made together sit together, and the lowest free block is
// always handed out first, so a pass over objects created in one go walks memory in order
// however fragmented the heap was by what ran before. Main thread only, like the objects.
//
// Under AddressSanitizer a free block is poisoned: a stale pointer into it is reported as a
// use after free, as with the system allocator.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FreeSlots.h"

class BlockPool {
public:
    static constexpr size_t kGranule = 16;    // block sizes are multiples of this
    static constexpr size_t kLargest = 1024;  // bigger objects use the system allocator
    static constexpr size_t kChunkBytes = 65536;

    explicit BlockPool(size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* Allocate();
    void Free(void* p);
    // Gives the chunks back to the system when no block is in use.
    void Trim();

    size_t blockSize() const { return blockSize_; }
    size_t live() const { return live_; }
    size_t chunkCount() const { return chunks_.size(); }

    // The pool for objects of that size (a size class), or the system allocator above kLargest.
    static void* AllocateSized(size_t size);
    static void FreeSized(void* p, size_t size);
    // Trims every size class; the engine calls it when it is reset.
    static void TrimAll();
    // Blocks in use over every size class.
    static size_t LiveBlocks();

private:
    uint32_t BlockIndex(const void* p) const;

    size_t blockSize_;
    uint32_t perChunk_;
    struct ChunkRef {
        const std::byte* base;
        uint32_t index;  // in chunks_
    };
    std::vector<std::byte*> chunks_;   // creation order: block numbers count through these
    std::vector<ChunkRef> byAddress_;  // the same chunks in address order, to find a block's
    FreeSlots free_;                   // freed block numbers, all below next_
    uint32_t next_ = 0;                // blocks from here on have never been handed out
    size_t live_ = 0;
};
