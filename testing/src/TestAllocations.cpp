/*
 * Counts allocations by bumping one shared atomic counter, from a replaced global `operator new`
 * or, under AddressSanitizer, from its malloc hook, and taking the difference around a call.
 */
#include "TestAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> allocationCount{0};

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASAN_OWNS_THE_ALLOCATOR
#endif
#endif

#ifdef ASAN_OWNS_THE_ALLOCATOR

extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) {
    ++allocationCount;
}

#else

void* operator new(size_t bytes) {
    ++allocationCount;
    // `malloc(0)` may return null, which would be thrown as `bad_alloc`, so an empty request takes
    // one byte.
    if (void* const memory = std::malloc(bytes > 0 ? bytes : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

#endif

namespace Testing {

size_t countAllocations(const std::function<void()>& action) {
    const size_t before = allocationCount;
    action();
    return allocationCount - before;
}

}  // namespace Testing
