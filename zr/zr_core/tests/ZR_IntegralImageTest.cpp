/*
 * Compares integral images with sums added up naively, then checks the packed forms, which take
 * rows without gaps. The integral image has one column and one row more than its source, and the
 * packed `integral_image` has neither.
 */
#include "ZR_IntegralImage.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(IntegralImage, SumsInsideTheRectangleAndClearsTheRest) {
    for (int width = 2; width <= 50; ++width) {
        const GuardedImage source(randomImage(Size(width, 4), COLOR_MODE_MONO, width), 3);
        for (const Rect& rect :
             {source.rect(), Rect(1, 1, width - 1, 3), Rect(), Rect(2, 3, 1, 1)}) {
            // Entry (x, y) sums the pixels left of x and above y, counted from the rectangle's
            // corner; entries past its right or bottom edge must be cleared, not left as they
            // were.
            GuardedImage integral(Size(width + 1, 5), COLOR_MODE_INTEGRAL);
            computeIntegral(source, integral, rect);
            EXPECT_SAME_BYTES(
                integral,
                imageOf<uint32_t>(integral.size(), COLOR_MODE_INTEGRAL, [&](int x, int y) {
                    const bool inside = x <= rect.right && y <= rect.bottom;
                    return inside ? naiveSum(source, Rect(rect.left, rect.top, x, y)) : 0;
                }));
        }
    }
}

TEST(IntegralImage, RowSumsOutgrowSixteenBits) {
    Image integral;
    // One row reaches 600 * 255 = 153000, and 65535 is already passed at the 258th pixel.
    computeIntegral(uniformImage(Size(600, 2), COLOR_MODE_MONO, 255), integral);
    EXPECT_SAME_BYTES(integral, imageOf<uint32_t>(Size(601, 3), COLOR_MODE_INTEGRAL,
                                                  [](int x, int y) { return 255 * x * y; }));
}

TEST(IntegralImage, PackedFormsNeedRowsWithoutGaps) {
    Image source = monoImage(3, {1, 2, 3, 4, 5, 6});
    std::vector<unsigned int> sums(6);
    integral_image(source.data(), sums.data(), 3, 2);
    // The second row adds the one above: 12 = 1 + 2 + 4 + 5.
    EXPECT_EQ(sums, (std::vector<unsigned int>{1, 3, 6, 5, 12, 21}));

    Image integral;
    computeIntegralOptimized(source, integral);
    EXPECT_EQ(boxSum(integral, Rect(1, 0, 3, 2)), 16u);
    EXPECT_ASSERTION(computeIntegralOptimized(GuardedImage(source, 1), integral),
                     "incorrect stripLength");
    EXPECT_ASSERTION(computeIntegral(source, integral, Rect(0, 0, 4, 1)),
                     "Rect must be inside image");
}

}  // namespace
}  // namespace ZR
