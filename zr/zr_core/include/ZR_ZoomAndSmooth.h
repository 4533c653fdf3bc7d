#pragma once

#include "ZR_Image.h"

// Every byte of a pixel is a channel of its own here, whatever the mode, and every mean truncates.

namespace ZR {

/// Shrinks by the mean of `zoom` x `zoom` blocks, to at least one pixel on each axis. Left-over
/// columns and rows are dropped.
void zoomImage(const Image& source, Image& target, unsigned zoom);

/// Enlarges by repeating each pixel.
void expandImage(const Image& source, Image& target, unsigned zoom);
void expandImage(const Image& source, Image& target, float zoom);

/// Maps `sourceRect` of a MONO, colour or INTEGRAL image onto `targetRect` of an existing target,
/// both clipped. Each pixel is the mean under a window of `smooth` target pixels; pixels outside
/// `targetRect`, and those whose window does not fit, become 0.
void integralZoomAndSmooth(const Image& source, Image& target, Rect sourceRect, Rect targetRect,
                           float smooth);

/// Plain area resampling into an existing target.
void integralZoom(const Image& source, Image& target);
void integralZoom(const Image& source, Image& target, Rect sourceRect, Rect targetRect);

/// The box-smoothed MONO image behind an integral image, with a margin of zeros.
void integralSmooth(const Image& integral, Image& target, int blockSize);

}  // namespace ZR
