#pragma once

#include <algorithm>
#include <array>

#include "ZR_Assert.h"
#include "ZR_Color.h"
#include "ZR_Image.h"
#include "ZR_Pixels.h"

// What shapes and text are drawn with.

namespace ZR {

constexpr int ALPHA_CHANNEL = 3;
constexpr int OPAQUE = 255;

/// Three channels and alpha, as `Color::prepareColor` lays them out.
using Ink = std::array<uchar, 4>;

/// The ink of `color` in the mode of `image`, which is about to be drawn into: an image with an
/// area but no pixels is refused.
inline Ink prepareInk(const Image& image, const Color& color) {
    ZR_CHECK_PIXELS(image);
    const unsigned int word = color.prepareColor(image.colorMode());
    return loadPixel<Ink>(reinterpret_cast<const uchar*>(&word));
}

inline void blendPixel(uchar* pixel, int depth, const uchar* ink) {
    const int alpha = ink[ALPHA_CHANNEL];
    for (int c = 0; c < std::min(depth, ALPHA_CHANNEL); ++c) {
        pixel[c] = (ink[c] * alpha + pixel[c] * (OPAQUE - alpha)) / OPAQUE;
    }
    if (depth > ALPHA_CHANNEL) {
        pixel[ALPHA_CHANNEL] = std::max(pixel[ALPHA_CHANNEL], ink[ALPHA_CHANNEL]);
    }
}

}  // namespace ZR
