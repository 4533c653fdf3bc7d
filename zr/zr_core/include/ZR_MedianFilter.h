#pragma once

#include "ZR_Image.h"

// Median filters of MONO images. All of them may work in place.

namespace ZR {

// The median of a window's column medians: faster than the true median, and not always the same.
// The source's rows must have no gaps. Pixels whose window does not fit are copied.
void medianOfMedian3x3(const Image& source, Image& target);
void medianOfMedian5x5(const Image& source, Image& target);

// The true median of a square or a rhomb of odd `size`. Sizes 3 and 5 repeat the border and need 17
// and 18 columns; the others copy the pixels whose window does not fit.
void medianBlock(const Image& source, Image& target, int size);
void medianRhomb(const Image& source, Image& target, int size);

}  // namespace ZR
