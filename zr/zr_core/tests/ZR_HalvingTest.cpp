/*
 * Checks the halving of images against block sums and hand-worked pixels. Each target pixel stands
 * for a 2 x 2 source block, but rounding and the handling of invalid samples depend on the colour
 * mode and, for mono images, on the column.
 */
#include "ZR_Halving.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Halving, MonoTruncatesTwiceInWholeGroupsOfSixteen) {
    for (int width = 2; width <= 99; ++width) {
        const GuardedImage source(randomImage(Size(width, 4), COLOR_MODE_MONO, width), 3);
        GuardedImage target(Size(width / 2, 2), COLOR_MODE_MONO);
        scaleHalfImage(source, target);
        EXPECT_SAME_BYTES(
            target, imageOf(target.size(), COLOR_MODE_MONO, [&](int x, int y) {
                const int top = naiveSum(source, Rect(2 * x, 2 * y, 2 * x + 2, 2 * y + 1));
                const int bottom = naiveSum(source, Rect(2 * x, 2 * y + 1, 2 * x + 2, 2 * y + 2));
                // Columns in whole groups of 16 halve each row sum first and lose more: sums of 3
                // and 1 give (1 + 0) / 2 = 0, while the remaining columns give 4 / 4 = 1. At width
                // 70 the first 70 / 32 * 16 = 32 of 35 target pixels take the first form.
                return x < width / 32 * 16 ? (top / 2 + bottom / 2) / 2 : (top + bottom) / 4;
            }));
    }
}

TEST(Halving, WritesOnlyTheRegionRoundedDownToEvenEdges) {
    Image source = uniformImage(Size(6, 4), COLOR_MODE_MONO, 8);
    Image target = uniformImage(Size(3, 2), COLOR_MODE_MONO, 1);
    // Rect(3, 1, 5, 3) rounds down to (2, 0, 4, 2), which is the one target pixel (1, 0).
    scaleHalfImage(source, target, Rect(3, 1, 5, 3));
    EXPECT_EQ(elementsOf(target), (Bytes{1, 8, 1, 1, 1, 1}));
    scale_half(2, 6, source.data(), target.row(1), 6, 3);
    EXPECT_EQ(elementsOf(target), (Bytes{1, 8, 1, 8, 8, 8}));
    EXPECT_ASSERTION(scaleHalfImage(source, target, Rect(0, 0, 7, 2)), "roi = Rect(0, 0, 7, 2)");

    scaleHalfImage(monoImage(1, {5, 6, 7}), target);
    EXPECT_SAME_BYTES(target, monoImage(1, {5}));
}

TEST(Halving, DepthNeedsTwoValidSamplesAndColourGoesByteByByte) {
    Image target;
    // Samples count only when above 0 and below 5000. The blocks hold one valid sample (700), then
    // 100 and 300 with mean 200, then 4999 and 1 with mean 2500.
    scaleHalfImage(makeImage<uint16_t>(Size(6, 2), COLOR_MODE_DEPTH,
                                       {0, 0, 5000, 100, 4999, 1, 0, 700, 300, 0, 0, 0}),
                   target);
    EXPECT_EQ(elementsOf<uint16_t>(target), (std::vector<uint16_t>{0, 200, 2500}));

    const Image colour =
        makeImage(Size(2, 2), COLOR_MODE_BGR, {1, 0, 255, 2, 0, 255, 3, 0, 255, 5, 3, 255});
    zoomImageTwice(colour, target);
    // The first bytes sum to 1 + 2 + 3 + 5 = 11, and 11 / 4 truncates to 2; the second bytes give
    // 3 / 4 = 0.
    EXPECT_EQ(elementsOf(target), (Bytes{2, 0, 255}));
    EXPECT_ASSERTION(scaleHalfImage(colour, target), "need COLOR_MODE_MONO or COLOR_MODE_DEPTH");
    EXPECT_ASSERTION(zoomImageTwice(colour, target, Rect(0, 0, 2, 1)), "is out of");
}

}  // namespace
}  // namespace ZR
