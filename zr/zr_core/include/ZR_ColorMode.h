#pragma once

#include <cstdint>
#include <iosfwd>

namespace ZR {

/// Pixel formats. Files store these numbers.
enum ColorMode : int32_t {
    COLOR_MODE_UNDEFINED,               ///< No pixels: the image is not created.
    COLOR_MODE_MONO,                    ///< 8-bit grey.
    COLOR_MODE_MONO16,                  ///< 16-bit unsigned value.
    COLOR_MODE_DEPTH,                   ///< 16-bit unsigned depth.
    COLOR_MODE_GRADIENT,                ///< Two 8-bit values.
    COLOR_MODE_RMCT,                    ///< 8-bit census code.
    COLOR_MODE_BGR,                     ///< Three 8-bit channels.
    COLOR_MODE_RGB,                     ///< Three 8-bit channels.
    COLOR_MODE_YUV,                     ///< Three 8-bit channels.
    COLOR_MODE_RGBA,                    ///< Four 8-bit channels.
    COLOR_MODE_INTEGRAL,                ///< 32-bit unsigned sum.
    COLOR_MODE_FLOAT,                   ///< 32-bit float.
    COLOR_MODE_INTEGRAL_HOG_UNSIGNED6,  ///< Seven 32-bit unsigned sums.
    COLOR_MODE_INTEGRAL_HOG_SIGNED12,   ///< Thirteen 32-bit unsigned sums.
    COLOR_MODE_FLOAT2,                  ///< Two 32-bit floats.
    COLOR_MODE_USHORT2,                 ///< Two 16-bit unsigned values.
    COLOR_MODE_END                      ///< Not a format: the end of the list.
};

/// Bytes per pixel; asserts on a value that is no format.
int depth(ColorMode colorMode);

/// True for BGR, RGB, YUV and RGBA.
constexpr bool isColor(ColorMode colorMode) {
    return colorMode >= COLOR_MODE_BGR && colorMode <= COLOR_MODE_RGBA;
}

/// Writes the enumerator's name, or `ColorMode(n)` for a number outside the list.
std::ostream& operator<<(std::ostream& stream, ColorMode colorMode);

}  // namespace ZR
