#pragma once

#include <climits>
#include <cstdint>

#include "BaseLayer.h"

/// The most values whose bytes an `int` can count.
constexpr int64_t MAX_BLOB_SIZE = INT_MAX / sizeof(float);

// A few bytes of a damaged network file, a pad or a stride, can ask a pass for any amount of memory
// and time. These limits lie far beyond what a phone can run on camera frames; they bound the
// layers read from a file, while a network built in code may ask for what its caller allows.

/// Values in one layer's output: 64 MiB.
constexpr int64_t MAX_LAYER_OUTPUT = int64_t{1} << 24;
/// Values in all the layers of a network.
constexpr int64_t MAX_NETWORK_OUTPUT = int64_t{1} << 26;
/// Multiply-adds or comparisons in one layer.
constexpr int64_t MAX_LAYER_STEPS = int64_t{1} << 30;

/// Dimensions that have not been checked yet.
struct Shape {
    int64_t num;
    int64_t channels;
    int64_t height;
    int64_t width;
};

/// The element count. Asserts that no dimension is negative and that those other than zero multiply
/// to at most `limit`: an empty blob's area and loops must be bounded too.
int checkedSize(const Shape& shape, int64_t limit = MAX_BLOB_SIZE);

/// Asserts that `layer` may produce this shape at `stepsPerValue` for each element: within the
/// limits above when it is bounded, within what a blob can hold otherwise.
void checkOutput(const BaseLayer& layer, const Shape& shape, int64_t stepsPerValue = 1);

/// `checkOutput`, then `Blob::init`.
void shapeOutput(const BaseLayer& layer, Blob& blob, const Shape& shape, int64_t stepsPerValue = 1);
