#pragma once

#include "ZR_Math.h"

// Positions between pixels, in 1/256 pixel.

namespace ZR {

constexpr int FRACTION_BITS = 8;
constexpr int ONE_PIXEL = 1 << FRACTION_BITS;

inline int toFixedPoint(float pixels) {
    return saturateCast<int>(ONE_PIXEL * pixels);
}

}  // namespace ZR
