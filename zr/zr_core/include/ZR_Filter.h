#pragma once

#include "ZR_Image.h"

// Correlation of FLOAT images, over the positions where the kernel fits whole. The source and the
// kernel must have rows without gaps; a destination may be any view. Rows may start at any byte:
// images with a row that does not start on a float (the first, or rows a length apart that is not
// a multiple of four bytes) go through aligned copies.

namespace ZR {

/// Makes `target` the correlation with a `filter` of odd width and height.
void applyFilter(const Image& source, Image& target, const Image& filter);

/// Adds `coef` and the correlation at `step` to `dst`. A 3 x 3 kernel at step 1 leaves `tmpImg`
/// alone and takes a `dst` that is larger than the result; otherwise both have the result's size.
/// Asserts, before it writes anything, on an image of an area without pixels (a header), be it the
/// source, `dst`, the kernel or the scratch image, which is asked even where it is not used.
void applyFilterAdd(const Image& srcImg, Image& dst, const Image& filter, Image& tmpImg, float coef,
                    int step);

/// The same for two kernels, in one pass where both are 3 x 3 at step 1.
void applyFilterAdd(const Image& srcImg, Image& dst0, Image& dst1, const Image& filter0,
                    const Image& filter1, Image& tmpImg0, Image& tmpImg1, float coef0, float coef1,
                    int step);

}  // namespace ZR
