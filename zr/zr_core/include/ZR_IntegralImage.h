#pragma once

#include <cstdint>

#include "ZR_Assert.h"
#include "ZR_Image.h"
#include "ZR_Pixels.h"

namespace ZR {

/// Makes `integral` one cell wider and higher than the MONO `image`: cell (x, y) is the sum of the
/// pixels of `rect` left of column x and above row y. Cells right of and below `rect` are 0, and
/// the all-zero rectangle means nothing at all. Sums wrap at 32 bits.
void computeIntegral(const Image& image, Image& integral, const Rect& rect);
void computeIntegral(const Image& image, Image& integral);

/// The same for a whole image; asserts that its rows have no gaps.
void computeIntegralOptimized(const Image& image, Image& integral);

/// The sums up to and including each pixel, with no row or column of zeros. Rows have no gaps.
void integral_image(uchar* source, unsigned int* destination, int width, int height);

namespace detail {

/// `boxSum` and `boxMean` for a loop over many boxes of an integral image that its caller has
/// checked once.
inline uint32_t uncheckedBoxSum(const Image& integral, const Rect& box) {
    const auto cell = [&](int x, int y) { return loadPixel<uint32_t>(integral.row(y), x); };
    return cell(box.right, box.bottom) + cell(box.left, box.top) - cell(box.right, box.top) -
           cell(box.left, box.bottom);
}

inline uchar uncheckedBoxMean(const Image& integral, const Rect& box) {
    return static_cast<uchar>(uncheckedBoxSum(integral, box) / static_cast<uint32_t>(box.area()));
}

}  // namespace detail

/// The sum of the pixels of `box`, which lies inside the rectangle that `integral` was made for.
/// Asserts on a header, which has no sums to read.
inline uint32_t boxSum(const Image& integral, const Rect& box) {
    ZR_CHECK_PIXELS(integral);
    return detail::uncheckedBoxSum(integral, box);
}

/// Their truncated mean. `box` is not empty.
inline uchar boxMean(const Image& integral, const Rect& box) {
    ZR_CHECK_PIXELS(integral);
    return detail::uncheckedBoxMean(integral, box);
}

/// The rectangle of the image that `integral` was made from.
inline Rect integralSourceRect(const Image& integral) {
    return {0, 0, integral.width() - 1, integral.height() - 1};
}

}  // namespace ZR
