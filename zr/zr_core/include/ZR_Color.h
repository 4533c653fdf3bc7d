#pragma once

#include "ZR_ColorMode.h"
#include "ZR_Types.h"

namespace ZR {

/// A colour as the word 0xRRGGBBAA. Alpha 255 is opaque.
class Color {
public:
    constexpr explicit Color(unsigned int value) : value_(value) {}
    constexpr Color(uchar red, uchar green, uchar blue, uchar alpha = 255)
        : value_(uint{red} << 24 | uint{green} << 16 | uint{blue} << 8 | alpha) {}

    constexpr uchar red() const { return static_cast<uchar>(value_ >> 24); }
    constexpr uchar green() const { return static_cast<uchar>(value_ >> 16); }
    constexpr uchar blue() const { return static_cast<uchar>(value_ >> 8); }
    constexpr uchar alpha() const { return static_cast<uchar>(value_); }

    constexpr bool operator==(const Color& other) const { return value_ == other.value_; }
    constexpr bool operator!=(const Color& other) const { return !(*this == other); }

    /// The channels of one pixel of `mode` in the low bytes, lowest first, and alpha in the
    /// highest. Asserts unless the mode is MONO, BGR, RGB, YUV or RGBA.
    unsigned int prepareColor(ColorMode mode) const;

    static const Color WHITE;
    static const Color BLACK;
    static const Color RED;
    static const Color GREEN;
    static const Color BLUE;
    static const Color YELLOW;
    static const Color ORANGE;
    static const Color VIOLET;
    static const Color GRAY;
    static const Color BROWN;
    static const Color PINK;
    static const Color TRANSPARENT_;

private:
    unsigned int value_;
};

}  // namespace ZR
