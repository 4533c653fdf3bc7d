#include "BlobLimits.h"

#include <algorithm>

#include "ZR_Assert.h"

int checkedSize(const Shape& shape, int64_t limit) {
    int64_t size = 1;
    int64_t extent = 1;
    for (const int64_t side : {shape.num, shape.channels, shape.height, shape.width}) {
        ZR_ASSERT(side >= 0 && side <= limit && extent * side <= limit,
                  "bad blob shape (" << shape.num << ", " << shape.channels << ", " << shape.height
                                     << ", " << shape.width << "): at most " << limit << " values");
        size *= side;
        extent *= std::max<int64_t>(side, 1);
    }
    return static_cast<int>(size);
}

void checkOutput(const BaseLayer& layer, const Shape& shape, int64_t stepsPerValue) {
    if (!layer.isBounded()) {
        checkedSize(shape);
        return;
    }
    const int64_t steps = checkedSize(shape, MAX_LAYER_OUTPUT) * stepsPerValue;
    ZR_ASSERT(steps <= MAX_LAYER_STEPS, "too much work for one layer: " << steps << " steps");
}

void shapeOutput(const BaseLayer& layer, Blob& blob, const Shape& shape, int64_t stepsPerValue) {
    checkOutput(layer, shape, stepsPerValue);
    blob.init(static_cast<int>(shape.num), static_cast<int>(shape.channels),
              static_cast<int>(shape.height), static_cast<int>(shape.width));
}
