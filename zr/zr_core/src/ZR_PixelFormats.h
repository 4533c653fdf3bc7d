#pragma once

#include "ZR_Types.h"

// The pixels of the colour modes, with their members in the order of their bytes.

namespace ZR {

struct BgrPixel {
    uchar blue;
    uchar green;
    uchar red;
};

struct RgbPixel {
    uchar red;
    uchar green;
    uchar blue;
};

struct RgbaPixel {
    uchar red;
    uchar green;
    uchar blue;
    uchar alpha;
};

struct YuvPixel {
    uchar y;
    uchar u;
    uchar v;
};

static_assert(sizeof(BgrPixel) == 3 && sizeof(RgbPixel) == 3 && sizeof(YuvPixel) == 3);
static_assert(sizeof(RgbaPixel) == 4);

constexpr int BLACK_LUMA = 16;
/// The U and V of a grey.
constexpr int NEUTRAL_CHROMA = 128;

/// A BGR, RGB or opaque RGBA pixel.
template <typename Pixel>
constexpr Pixel makePixel(uchar red, uchar green, uchar blue) {
    Pixel pixel{};
    pixel.red = red;
    pixel.green = green;
    pixel.blue = blue;
    if constexpr (sizeof(Pixel) == sizeof(RgbaPixel)) {
        pixel.alpha = 255;
    }
    return pixel;
}

/// Studio range, 16 to 235, and truncated: the trained models depend on these exact bytes.
constexpr uchar lumaOf(int red, int green, int blue) {
    return static_cast<uchar>(((66 * red + 129 * green + 25 * blue) >> 8) + BLACK_LUMA);
}

constexpr YuvPixel yuvOf(int red, int green, int blue) {
    const int u = ((-38 * red - 74 * green + 112 * blue) >> 8) + NEUTRAL_CHROMA;
    const int v = ((112 * red - 94 * green - 18 * blue) >> 8) + NEUTRAL_CHROMA;
    return {lumaOf(red, green, blue), static_cast<uchar>(u), static_cast<uchar>(v)};
}

}  // namespace ZR
