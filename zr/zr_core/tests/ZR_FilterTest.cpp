#include "ZR_Filter.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

Image floats(const Size& size, float perColumn, float perRow, float constant) {
    return imageOf<float>(size, COLOR_MODE_FLOAT,
                          [&](int x, int y) { return perColumn * x + perRow * y + constant; });
}

/// Picks the top left pixel of its window.
Image corner(int side) {
    return imageOf<float>({side, side}, COLOR_MODE_FLOAT, [](int x, int y) { return x + y == 0; });
}

const Image RAMP = floats({11, 7}, 1, 20, 0);

TEST(Filter, CorrelatesIntoAViewWithoutFlippingTheKernel) {
    for (const int side : {1, 3, 7}) {
        GuardedImage target(Size(12 - side, 8 - side), COLOR_MODE_FLOAT);
        applyFilter(RAMP, target, corner(side));
        EXPECT_SAME_BYTES(target, floats(target.size(), 1, 20, 0));
    }
    Image target;
    EXPECT_ASSERTION(applyFilter(RAMP, target, corner(4)), "incorrect filter size: Size(4, 4)");
    EXPECT_ASSERTION(applyFilter(RAMP, target, corner(9)), "is out of");
    EXPECT_ASSERTION(applyFilter(GuardedImage(RAMP, 4), target, corner(3)),
                     "source.width()[11] != source.stripLength()[48]");
}

TEST(Filter, AddsToViewsOnEveryPath) {
    for (const auto& [secondSide, step] : {std::pair(3, 1), {5, 1}, {3, 2}}) {
        const Size size0(8 / step + 1, 4 / step + 1);
        const Size size1((11 - secondSide) / step + 1, (7 - secondSide) / step + 1);
        GuardedImage dst0(floats(size0, 0, 0, 100), 4);
        GuardedImage dst1(floats(size1, 0, 0, 200), 8);
        Image tmp0(size0, COLOR_MODE_FLOAT);
        Image tmp1(size1, COLOR_MODE_FLOAT);
        applyFilterAdd(RAMP, dst0, dst1, corner(3), corner(secondSide), tmp0, tmp1, 1, 2, step);
        EXPECT_SAME_BYTES(dst0, floats(size0, step, 20 * step, 101));
        EXPECT_SAME_BYTES(dst1, floats(size1, step, 20 * step, 202));
    }
}

TEST(Filter, AddingChecksEverySizeFirst) {
    Image dst = floats({5, 3}, 0, 0, 0);
    Image small = floats({4, 3}, 0, 0, 0);
    Image mono(RAMP.size(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, corner(3), small, 0, 2),
                     "have Size(4, 3), but need Size(5, 3)");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, corner(3), small, 0, 1),
                     "is out of Rect(0, 0, 5, 3)");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, mono, corner(3), small, 0, 1), "have COLOR_MODE_MONO");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, corner(3), small, 0, 0), "(step) >= (1)");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, dst, corner(3), corner(3), small, small, 0, 0, 1),
                     "is out of");
    EXPECT_SAME_BYTES(dst, floats({5, 3}, 0, 0, 0));
}

}  // namespace
}  // namespace ZR
