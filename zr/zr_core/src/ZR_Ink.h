#pragma once

#include <algorithm>
#include <array>

#include "ZR_Color.h"
#include "ZR_Image.h"
#include "ZR_Pixels.h"

// What shapes and text are drawn with.

namespace ZR {

constexpr int ALPHA_CHANNEL = 3;
constexpr int OPAQUE = 255;

/// Three channels and alpha, as `Color::prepareColor` lays them out.
using Ink = std::array<uchar, 4>;

inline Ink prepareInk(const Image& image, const Color& color) {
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
