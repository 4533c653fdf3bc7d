#pragma once

#include <cstddef>

#include "ZR_Image.h"

/// Writes (byte - `mean`) * `multiplier` for byte `channel` of every pixel into a packed plane,
/// with rows and columns exchanged if `transpose` is set.
inline void writePlane(const ZR::Image& image, int channel, float mean, float multiplier,
                       bool transpose, float* plane) {
    const ptrdiff_t width = image.width();
    const ptrdiff_t depth = image.depth();
    const ptrdiff_t columnStep = transpose ? image.height() : 1;
    const ptrdiff_t rowStep = transpose ? 1 : width;
    for (int y = 0; y < image.height(); ++y) {
        const ZR::uchar* row = image.row(y);
        for (ptrdiff_t x = 0; x < width; ++x) {
            plane[y * rowStep + x * columnStep] = (row[x * depth + channel] - mean) * multiplier;
        }
    }
}
