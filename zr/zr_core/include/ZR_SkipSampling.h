#pragma once

#include "ZR_Image.h"

// Shrinking by `zoom` without smoothing: target pixel (x, y) is source pixel (x * zoom, y * zoom).
// Sizes and positions are computed in single precision and truncated.

namespace ZR {

/// For MONO and DEPTH. `roi` must lie inside the source but limits nothing.
void zoomSkipImage(const Image& source, Image& target, float zoom, Rect roi = Rect());

/// Fills an existing target whose pixels are one `T` each: `unsigned char` or `unsigned short`.
/// A target that shares pixels with the source gets what a target of its own would.
template <typename T>
void zoom_skip(const Image& source, Image& target, float zoom);

/// For any mode. A source that shrinks to nothing on both axes gives its first pixel.
void zoomSkipImageColor(const Image& source, Image& target, float zoom);

/// Scales a byte buffer by the ratio of the two widths, on both axes. Strides are in bytes. The
/// buffers may share bytes; neither may be null unless its image has no pixels.
void scale_some_cpp_usage_sl(int sourceWidth, int sourceHeight, int sourceStride, int targetWidth,
                             int targetHeight, int targetStride, uchar* source, uchar* target);

}  // namespace ZR
