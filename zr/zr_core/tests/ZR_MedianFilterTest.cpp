/*
 * Compares the median filters with slow reference results built by sorting each window. Random
 * images cover the block, rhomb and median-of-medians filters, while small hand-made ones pin down
 * refused input, untouched borders and the lane layout of the rhomb loader. Several calls pass one
 * image as both source and target, so in-place filtering is covered too.
 */
#include "ZR_MedianFilter.h"

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_MedianKernels.h"

namespace ZR {
namespace {

using namespace Testing;

// Clamped coordinates repeat edge pixels, and the window count is odd (size 5 gives 25 values, or
// 13 as a rhomb), so the middle element is the exact median.
Image naiveMedian(const Image& source, int size, bool isRhomb) {
    const int r = size / 2;
    return imageOf(source.size(), COLOR_MODE_MONO, [&](int x, int y) {
        Bytes window;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (!isRhomb || std::abs(dx) + std::abs(dy) <= r) {
                    window.push_back(pixelOf(source, std::clamp(x + dx, 0, source.width() - 1),
                                             std::clamp(y + dy, 0, source.height() - 1)));
                }
            }
        }
        std::sort(window.begin(), window.end());
        // Size 7 does not clamp: pixels closer than 3 to an edge keep their source value.
        const bool isCopied = size > 5 && !source.rect().resize(-r, -r).containsPixel({x, y});
        return isCopied ? pixelOf(source, x, y) : window[window.size() / 2];
    });
}

TEST(MedianFilter, MatchesSortingAtEveryTail) {
    // Size 5 needs width - 2 >= 16, so 18 is its narrowest width; going up to 50 covers every
    // remainder modulo 16.
    for (int width = 18; width <= 50; ++width) {
        const auto edge = width % 4 == 0 ? GuardedBuffer::GUARD_START : GuardedBuffer::GUARD_END;
        const GuardedImage source(randomImage(Size(width, 1 + width % 9), COLOR_MODE_MONO, width),
                                  3, edge);
        for (const int size : {1, 3, 5, 7}) {
            GuardedImage target(source.size(), COLOR_MODE_MONO);
            medianBlock(source, target, size);
            EXPECT_SAME_BYTES(target, naiveMedian(source, size, false)) << size;
            Image inPlace = source;
            medianRhomb(inPlace, inPlace, size);
            EXPECT_SAME_BYTES(inPlace, naiveMedian(source, size, true)) << size;
        }
    }
}

TEST(MedianFilter, RefusesNarrowImagesAndBadSizes) {
    Image target;
    medianBlock(randomImage(Size(17, 2), COLOR_MODE_MONO), target, 3);
    // The call above left target 17 wide, and 17 - 2 = 15 is one short.
    EXPECT_ASSERTION(medianBlock(target, target, 5), "`(width - 2) >= (A)`");
    EXPECT_ASSERTION(medianRhomb(monoImage(1, {1}), target, 5), "-1 < 16");
    EXPECT_ASSERTION(medianRhomb(target, target, 4), "must be odd");
}

TEST(MedianFilter, MedianOfMediansGoesByColumns) {
    Image image = monoImage(4, {1, 0, 0, 9, 1, 5, 1, 9, 1, 0, 0, 9});
    // No pixel here has two neighbours on every side, so the 5 survives.
    medianOfMedian5x5(image, image);
    EXPECT_EQ(pixelOf(image, 1, 1), 5);
    // At (1, 1) the column medians are 1, 0, 0, giving 0, whereas the true median of the nine
    // values is 1.
    medianOfMedian3x3(image, image);
    EXPECT_EQ(elementsOf(image), (Bytes{1, 0, 0, 9, 1, 0, 0, 9, 1, 0, 0, 9}));

    Image ramp = imageOf({5, 5}, COLOR_MODE_MONO,
                         [](int x, int y) { return (x + 1) % 5 * 10 + (y + 1) % 5; });
    // Column medians are 12, 22, 32, 42, 2, so the centre changes from 33 to 22.
    medianOfMedian5x5(ramp, ramp);
    EXPECT_EQ(pixelOf(ramp, 2, 2), 22);
    EXPECT_ASSERTION(medianOfMedian3x3(GuardedImage(ramp, 1), image), "5 != 6");
}

TEST(MedianFilter, MedianOfMediansMatchesSorting) {
    const GuardedImage source(randomImage({45, 12}, COLOR_MODE_MONO), 0);
    for (const auto& [filter, radius] :
         {std::pair(&medianOfMedian3x3, 1), {medianOfMedian5x5, 2}}) {
        // Lambdas cannot capture a structured binding before C++20, hence the copy.
        const int r = radius;
        const auto middle = [r](auto valueAt) {
            Bytes values;
            for (int d = -r; d <= r; ++d) {
                values.push_back(valueAt(d));
            }
            std::sort(values.begin(), values.end());
            return values[r];
        };
        const auto naive = [&](int x, int y) {
            if (!source.rect().resize(-r, -r).containsPixel({x, y})) {
                return pixelOf(source, x, y);
            }
            // The inner call takes the median down each column, the outer one across those
            // results.
            return middle([&](int dx) {
                return middle([&](int dy) { return pixelOf(source, x + dx, y + dy); });
            });
        };
        GuardedImage target(source.size(), COLOR_MODE_MONO);
        filter(source, target);
        EXPECT_SAME_BYTES(target, imageOf(source.size(), COLOR_MODE_MONO, naive));
    }
}

TEST(MedianKernels, LoadersFillTheirSlotsInReadingOrder) {
    const Image source = imageOf({20, 5}, COLOR_MODE_MONO, [](int x, int y) { return 50 * y + x; });
    const uchar* const rows[] = {source.row(0), source.row(1), source.row(2), source.row(3),
                                 source.row(4)};
    ByteVector slots[13];
    LoadTailRhomb5x5(rows, 4, slots);
    // Leaves the smaller value in slots[12], so the expected ends are swapped: 219 first, 19 last.
    SortU8(slots[12], slots[0]);
    Bytes lastLanes;
    for (const ByteVector& slot : slots) {
        // Lane 15 is centred on x = 4 + 15 = 19, the last column, so neighbours to its right
        // repeat it: row 2 gives 117, 118, 119, 119, 119.
        lastLanes.push_back(vgetq_lane_u8(slot.lanes, 15));
    }
    EXPECT_EQ(lastLanes, (Bytes{219, 68, 69, 69, 117, 118, 119, 119, 119, 168, 169, 169, 19}));
}

}  // namespace
}  // namespace ZR
