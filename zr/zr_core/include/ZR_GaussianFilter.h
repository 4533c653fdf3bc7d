#pragma once

#include "ZR_Image.h"

namespace ZR {

/// exp(-(x^2 + y^2) / 2).
float gaussianValue(float x, float y);

/// Makes `filter` a square FLOAT kernel of odd `size` that sums to 1, its axes turned
/// counter-clockwise by `angle` radians. A negative `sigmaY` means `sigmaX`. Sigmas are raised to
/// 0.1, or to 0.4 when the kernel is turned. Asserts, leaving `filter` alone, that neither sigma is
/// NaN and that `angle` is finite.
void initGaussianFilter(Image& filter, int size, float sigmaX, float sigmaY = -1, float angle = 0);

/// The same with one row. Asserts that `sigma` is neither 0 nor NaN.
void initGaussianFilter1d(Image& filter, int size, float sigma);

// One pass of a one-row FLOAT kernel of odd width above 1, over pixels of `unsigned char` or
// `unsigned short`. The border repeats; results are rounded and saturate.

template <class T>
void applyFilter1dHorizontal(const Image& source, Image& destination, const Image& filter);
template <class T>
void applyFilter1dVertical(const Image& source, Image& destination, const Image& filter);

/// Smooths MONO and MONO16 images along the rows and then down the columns.
class GaussianFilter {
public:
    GaussianFilter() = default;
    GaussianFilter(int size, float sigma) { init(size, sigma); }

    void init(int size, float sigma);

    /// Filters `rect`, the whole source for one without area, as if it were an image of its own,
    /// into the same place of `destination`. That may be the source, or not created yet: then it
    /// gets the source's size and mode, and its pixels outside `rect` are left uninitialised.
    /// Asserts on a source or a created destination of an area without pixels (a header).
    void apply(const Image& source, Image& destination, const Rect& rect = Rect());

private:
    template <class T>
    void applyPasses(const Image& source, Image& destination);

    Image kernel_;
    Image buffer_;
};

}  // namespace ZR
