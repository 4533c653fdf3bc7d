#include "ZR_MedianFilter.h"

#include <vector>

#include "ZR_Check.h"
#include "ZR_FilterSize.h"
#include "ZR_MedianKernels.h"
#include "ZR_Statistics.h"

namespace ZR {
namespace {

using Kernel = decltype(&MedianBlock3x3);

struct WindowShape {
    Kernel kernel3x3;
    Kernel kernel5x5;
    bool isRhomb;
};

/// Makes `target` a copy of `source` and calls `filter` with pixels that writing it cannot change.
template <typename Filter>
void filterIntoCopy(const Image& source, Image& target, Filter filter) {
    if (source.data() == target.data()) {
        const Image original = source;
        target = original;
        filter(original);
    } else {
        target = source;
        filter(source);
    }
}

void medianOfMedians(const Image& source, Image& target, int side) {
    checkColorMode(source, COLOR_MODE_MONO);
    const Size size = source.size();
    ZR_ASSERT_AS(source.rowBytes() == source.stripLength(),
                 "(size.width) == (source.stripLength())",
                 size.width << " != " << source.stripLength() << "\n");
    filterIntoCopy(source, target, [&](const Image& input) {
        const int radius = side / 2;
        std::vector<uchar> columnMedians(size.width);
        std::vector<uchar> values(side);
        for (int y = radius; y < size.height - radius; ++y) {
            for (int x = 0; x < size.width; ++x) {
                for (int j = 0; j < side; ++j) {
                    values[j] = input.row(y - radius + j)[x];
                }
                columnMedians[x] = median(values);
            }
            for (int x = radius; x < size.width - radius; ++x) {
                std::copy_n(&columnMedians[x - radius], side, values.begin());
                target.row(y)[x] = median(values);
            }
        }
    });
}

void filterBySelection(const Image& source, Image& target, int radius, bool isRhomb) {
    std::vector<uchar> window;
    for (int y = radius; y < source.height() - radius; ++y) {
        for (int x = radius; x < source.width() - radius; ++x) {
            window.clear();
            for (int dy = -radius; dy <= radius; ++dy) {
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
    medianOfMedians(source, target, 3);
}

void medianOfMedian5x5(const Image& source, Image& target) {
    medianOfMedians(source, target, 5);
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
