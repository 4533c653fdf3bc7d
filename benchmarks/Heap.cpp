/*
 * Replaces the global `operator new` and `operator delete` to keep a running count of the usable
 * bytes on the heap and their peak.
 */
#include "Heap.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

int64_t inUse = 0;
int64_t peak = 0;

}  // namespace

int64_t heapInUse() {
    return inUse;
}

int64_t takeHeapPeak() {
    // The peak restarts from the bytes in use now, not from 0.
    return std::exchange(peak, inUse);
}

void* operator new(size_t size) {
    // `malloc(0)` may return null, which would pass for a failure.
    void* const memory = std::malloc(std::max<size_t>(size, 1));
    if (!memory) {
        throw std::bad_alloc();
    }
    inUse += static_cast<int64_t>(malloc_usable_size(memory));
    peak = std::max(peak, inUse);
    return memory;
}

void operator delete(void* memory) noexcept {
    inUse -= static_cast<int64_t>(malloc_usable_size(memory));
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    operator delete(memory);
}
