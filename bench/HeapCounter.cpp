// Heap allocations counted by replacing the global operator new and delete (malloc/free
// underneath). The replacements are weak: if another part of the program replaces them too,
// that one wins, there is no link clash, and BenchHeapCountingWorks() says so, so a benchmark
// reports that it could not count instead of a wrong zero.

#include "bench/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> heapAllocations{0};

void* CountedAlloc(std::size_t n) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n == 0 ? 1 : n);
}
}  // namespace

__attribute__((weak)) void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void* operator new[](std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n);
}
__attribute__((weak)) void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return CountedAlloc(n);
}
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

uint64_t BenchHeapAllocations() {
    return heapAllocations.load(std::memory_order_relaxed);
}

bool BenchHeapCountingWorks() {
    const uint64_t before = BenchHeapAllocations();
    int* probe = new int(7);
    benchmark::DoNotOptimize(probe);
    delete probe;
    return BenchHeapAllocations() != before;
}
