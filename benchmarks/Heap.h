#pragma once

#include <cstdint>

// The library takes all its memory from `operator new`, which this program replaces.

/// Bytes in use now.
int64_t heapInUse();
/// The most bytes in use since the last call.
int64_t takeHeapPeak();
