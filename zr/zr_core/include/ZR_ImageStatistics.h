#pragma once

#include <cstdint>

#include "ZR_Image.h"

// Each `rect` must lie inside the image. One without width or height stands for the whole image; an
// inverted one covers nothing.

namespace ZR {

/// For MONO, MONO16 and DEPTH. Wraps at 32 bits.
uint32_t imageSum(const Image& image, const Rect& rect = Rect());

/// For MONO, and for DEPTH over its valid values. In MONO only the all-zero rectangle gives the
/// mean of the whole image: any other without area gives 0.
float imageMean(const Image& image, const Rect& rect = Rect());

/// The same, truncated, as one pixel of the image's mode; also for the three-byte modes.
void imageMean(const Image& image, uchar* mean, const Rect& rect = Rect());

/// For MONO.
uchar imageMax(const Image& image, const Rect& rect = Rect());

// Extrema, for MONO, MONO16, DEPTH and FLOAT.

/// The first one in reading order. (0, 0), even outside `rect`, when every value is the lowest
/// (for the minimum, the highest) of its type.
Point findGlobalMaximum(const Image& image, const Rect& rect = Rect());
Point findGlobalMinimum(const Image& image, const Rect& rect = Rect());

/// Moves `point` by at most half a pixel on each axis, toward the stationary point of a quadratic
/// fitted to the window of `size` around it. A poor fit, or one that floats cannot hold, leaves it
/// where it is; a window of seven pixels or more but under three rows or columns asserts.
PointF findPreciseLocalExtremum(const Image& image, const Point& point, const Size& size);
/// For pixels of `unsigned char`, `unsigned short` or `float`.
template <typename T>
PointF findPreciseLocalExtremumT(const Image& image, const Point& point, const Size& size);

PointF findPreciseGlobalMaximum(const Image& image, const Size& size);
PointF findPreciseGlobalMinimum(const Image& image, const Size& size);

}  // namespace ZR
