#pragma once

#include "ZR_Image.h"

// Halving by the mean of each 2 x 2 block. An odd last column or row is dropped, pixels outside the
// rectangle keep what they held, and the all-zero rectangle stands for the whole image.

namespace ZR {

/// Halves a MONO or DEPTH image inside `roi`, in source pixels and rounded down to even edges. A
/// source too small to halve gives its first pixel.
void scaleHalfImage(const Image& source, Image& target, Rect roi = Rect());

/// Halves an image of any mode inside `targetRect`, in target pixels.
void zoomImageTwice(const Image& source, Image& target, Rect targetRect = Rect());

/// `zoomMonoTwice` with the height first.
void scale_half(int height, int width, uchar* src, uchar* dst, int srcStride, int dstStride);

// The kernels take the size of the source area, and strides in bytes.

/// Whole groups of 16 outputs truncate twice and may come out one lower than the rest of the row.
void zoomMonoTwice(int width, int height, const uchar* src, uchar* dst, int srcStride,
                   int dstStride);
/// The mean of the valid depths; 0 for a block with fewer than two.
void zoomDepthTwice(int width, int height, const uchar* src, uchar* dst, int srcStride,
                    int dstStride);
/// Each of a pixel's `depth` bytes on its own.
void zoomImageTwice(int width, int height, const uchar* src, uchar* dst, int srcStride,
                    int dstStride, int depth);

}  // namespace ZR
