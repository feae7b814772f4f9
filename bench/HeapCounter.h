#pragma once
// Heap allocations made by the whole benchmark program so far, for "allocations per frame"
// figures.

#include <cstdint>

uint64_t BenchHeapAllocations();
// False when another part of the program replaced operator new, so nothing is counted.
bool BenchHeapCountingWorks();
