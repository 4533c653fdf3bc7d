/*
 * Median filters for single-channel images, in an exact form over a square or rhombic window and
 * in a cheaper one that takes the median of column medians. Both go through `filterIntoCopy`,
 * which first copies the source into the target, so pixels that a filter does not write keep their
 * source value.
 */
#include "ZR_MedianFilter.h"

#include <algorithm>
#include <vector>

#include "ZR_Check.h"
#include "ZR_FilterSize.h"
#include "ZR_MedianKernels.h"
#include "ZR_Pixels.h"
#include "ZR_Statistics.h"

namespace ZR {
namespace {

using Kernel = decltype(&MedianBlock3x3);

// The flag matters only for sizes other than 3 and 5, which have no kernel.
struct WindowShape {
    Kernel kernel3x3;
    Kernel kernel5x5;
    bool isRhomb;
};

/// Makes `target` a copy of `source` and calls `filter` with pixels that writing it cannot change
/// or free.
template <typename Filter>
void filterIntoCopy(const Image& source, Image& target, Filter filter) {
    if (detail::inPlaceConflict(source, target, source.size(), source.colorMode())) {
        const Image original = source;
        target = original;
        filter(original);
    } else {
        target = source;
        filter(source);
    }
}

uchar medianOf3(uchar a, uchar b, uchar c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

/// Neither the smallest nor the largest of four values can be the median of five.
uchar medianOf5(uchar a, uchar b, uchar c, uchar d, uchar e) {
    // The larger minimum drops the smallest value, the smaller maximum the largest. For 9, 1, 4,
    // 7, 3 that leaves 4, 7 and 3, whose median is 4.
    return medianOf3(std::max(std::min(a, b), std::min(c, d)),
                     std::min(std::max(a, b), std::max(c, d)), e);
}

/// For `count` neighbouring centres, the median of `SIDE` values that lie `spacing` apart.
template <int SIDE>
void medianAlong(const uchar* centres, ptrdiff_t spacing, int count, uchar* medians) {
    for (int x = 0; x < count; ++x) {
        const auto at = [&](int k) { return centres[x + k * spacing]; };
        if constexpr (SIDE == 3) {
            medians[x] = medianOf3(at(-1), at(0), at(1));
        } else {
            medians[x] = medianOf5(at(-2), at(-1), at(0), at(1), at(2));
        }
    }
}

// The result can differ from the true median: columns {0, 0, 9}, {0, 0, 9} and {9, 9, 9} have
// medians 0, 0 and 9, which gives 0, although five of the nine values are 9.
template <int SIDE>
void medianOfMedians(const Image& source, Image& target) {
    checkColorMode(source, COLOR_MODE_MONO);
    const Size size = source.size();
    ZR_ASSERT_AS(source.rowBytes() == source.stripLength(),
                 "(size.width) == (source.stripLength())",
                 size.width << " != " << source.stripLength() << "\n");
    filterIntoCopy(source, target, [&](const Image& input) {
        constexpr int RADIUS = SIDE / 2;
        std::vector<uchar> columnMedians(size.width);
        const auto filterRow = [&](int width, const uchar* centres, uchar* medians) {
            // `centres` lies RADIUS columns in, so this starts at column 0. Medians of all columns
            // must be ready before the pass along the row reads RADIUS neighbours on both sides.
            medianAlong<SIDE>(centres - RADIUS, input.pitch(), size.width, columnMedians.data());
            medianAlong<SIDE>(&columnMedians[RADIUS], 1, width, medians);
        };
        forEachRow(input.rect().resize(-RADIUS, -RADIUS), filterRow, input, target);
    });
}

void filterBySelection(const Image& source, Image& target, int radius, bool isRhomb) {
    std::vector<uchar> window;
    // Only centres whose window fits are visited; an image smaller than the window stays a plain
    // copy.
    for (int y = radius; y < source.height() - radius; ++y) {
        for (int x = radius; x < source.width() - radius; ++x) {
            window.clear();
            for (int dy = -radius; dy <= radius; ++dy) {
                // A rhomb of radius 3 has rows of 1, 3, 5, 7, 5, 3 and 1 pixels.
                const int reach = isRhomb ? radius - std::abs(dy) : radius;
                const uchar* const centre = source.data(x, y + dy);
                window.insert(window.end(), centre - reach, centre + reach + 1);
            }
            target.row(y)[x] = median(window);
        }
    }
}

void exactMedian(const Image& source, Image& target, int size, const WindowShape& shape) {
    checkColorMode(source, COLOR_MODE_MONO);
    filterIntoCopy(source, target, [&](const Image& input) {
        // The kernels write the border as well, repeating edge pixels, whereas the selection path
        // leaves a border of `size / 2` pixels as copied.
        if (size == 3 || size == 5) {
            const Kernel kernel = size == 3 ? shape.kernel3x3 : shape.kernel5x5;
            kernel(input.data(), input.stripLength(), input.width(), input.height(), target.data(),
                   target.stripLength());
        } else {
            filterBySelection(input, target, size / 2, shape.isRhomb);
        }
    });
}

}  // namespace

void medianOfMedian3x3(const Image& source, Image& target) {
    medianOfMedians<3>(source, target);
}

void medianOfMedian5x5(const Image& source, Image& target) {
    medianOfMedians<5>(source, target);
}

void medianBlock(const Image& source, Image& target, int size) {
    ZR_CHECK_FILTER_SIZE();
    exactMedian(source, target, size, {MedianBlock3x3, MedianBlock5x5, false});
}

void medianRhomb(const Image& source, Image& target, int size) {
    ZR_CHECK_FILTER_SIZE();
    exactMedian(source, target, size, {MedianRhomb3x3, MedianRhomb5x5, true});
}

}  // namespace ZR
