/*
 * Pins the conversion of depth values to grey and to false colours, including the rounding at the
 * window's ends and the order in which bad arguments are noticed.
 */
#include "ZR_Depth.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

Image depths(const std::vector<ushort>& values) {
    return makeRow(COLOR_MODE_DEPTH, values);
}

TEST(Depth, MonoSpreadsTheWindowAndClampsOutsideIt) {
    Image target;
    depthToMono(depths({0, 500, 2750, 4999, 5000, 5100, 65535}), target, 500, 5000);
    // The midpoint gives (2750 - 500) * 255 / 4500 = 127.5, which is cut to 127.
    EXPECT_EQ(elementsOf(target), (Bytes{0, 0, 127, 254, 255, 255, 255}));
    depthToMono(depths({25}), target, 0, 25);
    EXPECT_EQ(elementsOf(target), Bytes{254});
}

TEST(Depth, FalseColorFollowsTheRampAndIsBlackAtBothEnds) {
    // Each third of the window spans 1500 depths: red to yellow up to 2000, to cyan up to 3500,
    // then to magenta.
    const std::pair<ushort, Bytes> cases[] = {
        {0, {0, 0, 0}},        {500, {0, 0, 0}},      {501, {255, 0, 0}},
        {1999, {255, 254, 0}}, {2000, {255, 255, 1}}, {2750, {128, 255, 128}},
        {3499, {1, 255, 255}}, {3500, {1, 254, 255}}, {4999, {255, 0, 255}},
        {5000, {0, 0, 0}},
    };
    for (const auto& [value, rgb] : cases) {
        Image target;
        depthToRgb(depths({value}), target, 500, 5000);
        EXPECT_EQ(target, makeRow(COLOR_MODE_RGB, rgb)) << value;
        depthToBgr(depths({value}), target, 500, 5000);
        EXPECT_EQ(target, makeRow(COLOR_MODE_BGR, Bytes(rgb.rbegin(), rgb.rend()))) << value;
    }
}

TEST(Depth, RejectsAnEmptyWindowAndOtherModes) {
    Image target;
    EXPECT_ASSERTION(depthToMono(depths({1}), target, 500, 500, Rect(0, 0, 9, 9)), "500 <= 500\n");
    EXPECT_ASSERTION(depthToBgr(Image(Size(1, 1), COLOR_MODE_MONO16), target, 0, 9),
                     "have COLOR_MODE_MONO16, but need COLOR_MODE_DEPTH");
    // The window was checked before the target was made. In depthToRgb the check comes later, per
    // pixel, so there the target already has its mode.
    EXPECT_FALSE(target.isCreated());

    EXPECT_ASSERTION(depthToRgb(depths({1}), target, 6, 5), "function pixelToRGB:    \n5 <= 6\n");
    EXPECT_EQ(target.colorMode(), COLOR_MODE_RGB);
}

}  // namespace
}  // namespace ZR
