#pragma once

#include <iosfwd>

#include "ZR_Image.h"

namespace ZR {

/// Entry [a + 256][b + 256] belongs to the gradient (a, b), each in -255 to 255.
using GradientTable = uchar[512][512];

// Each table is built on its first use.

/// The length, rounded down and at most 255.
const GradientTable& getMagnitudes();
/// The multiple of 30 degrees nearest to atan2(a, b), modulo 6 and modulo 12: bin 0 is a vertical
/// gradient. The trained cascades depend on this numbering.
const GradientTable& getHogUnsigned6();
const GradientTable& getHogSigned12();

/// Makes `hog` the integral histogram of the gradients (Sobel / 4) inside `rect`: one cell more
/// than `rect` on each axis, each with a magnitude sum for every bin of `mode` and then their
/// total. The outermost pixels of `rect` only serve as neighbours. `rect` must lie inside the MONO
/// pixels.
void computeIntegralHog(const uchar* data, int stride, Image& hog, const Rect& rect,
                        ColorMode mode);
/// The same for an image of one byte a pixel, which it asserts.
void computeIntegralHog(const Image& image, Image& hog, const Rect& rect, ColorMode mode);

/// Writes the last digits of the 21 x 21 entries around the centre.
std::ostream& operator<<(std::ostream& stream, const GradientTable& table);

}  // namespace ZR
