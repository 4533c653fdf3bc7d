#pragma once

#include "ZR_Image.h"

// Grey-value changes of MONO images. Each creates `destination` in the source's size; all but
// `adaptiveImage` may work in place. A `rect` without area stands for the whole image.

namespace ZR {

/// 128 plus half of each pixel's difference from the mean of the block around it; 128 near the
/// edges. `integral` is the source's.
void adaptiveImage(const Image& integral, const Image& source, Image& destination, int blockSize);

// The next two write only `rect`: the rest of a destination that they create is uninitialised,
// and that of one of the source's size stays as it was.

/// Spreads the values of `rect` over 0 to 255. A single value is copied, but 255 becomes 0.
void equalizeHistogram(const Image& source, Image& destination, const Rect& rect = Rect());

/// Adds one truncated draw of `ZR::randomNormal` to each pixel of `rect`.
void addWhiteNoise(const Image& source, Image& destination, float sigma, const Rect& rect = Rect());

/// The same with the noise smoothed by a Gaussian of odd `filterSize`, except along the edges.
void addGaussianNoise(const Image& source, Image& destination, float sigma, int filterSize,
                      float filterSigma);

}  // namespace ZR
