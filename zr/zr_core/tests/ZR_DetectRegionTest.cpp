/*
 * Pins the bounds of the ranges that limit a detection, the reset that lifts them, and the text
 * forms of ranges and points.
 */
#include "ZR_DetectRegion.h"

#include <gtest/gtest.h>

#include "ZR_BasePoint.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

TEST(AngleRange, NormalisesItsBoundsButNotTheAngleAskedFor) {
    EXPECT_EQ(toStr(AngleRange(190, 200)), "AngleRange(-170, -160)");
    // Bounds are brought into -180 to 179, so a full turn shrinks to the single angle 0 instead of
    // covering the circle.
    EXPECT_EQ(toStr(AngleRange(0, 360)), "AngleRange(0, 0)");
    EXPECT_EQ(toStr(AngleRange(540)), "AngleRange(-180, -180)");
    EXPECT_EQ(toStr(AngleRange(-630, -600)), "AngleRange(90, 120)");
    EXPECT_TRUE(AngleRange().contains(-180));
    EXPECT_FALSE(AngleRange().contains(180));
}

TEST(AngleRange, IncludesBothEndsAndMayWrap) {
    for (int angle = -180; angle < 180; ++angle) {
        EXPECT_EQ(AngleRange(-30, 30).contains(angle), std::abs(angle) <= 30) << angle;
        // A lower bound above the upper one means the arc through 180: here 170 to 179 and -180 to
        // -170.
        EXPECT_EQ(AngleRange(170, -170).contains(angle), std::abs(angle) >= 170) << angle;
    }
}

TEST(RangeF, LoosensItsLowerBoundOnly) {
    EXPECT_TRUE(RangeF(1, 2).contains(0.999995f));
    EXPECT_FALSE(RangeF(1, 2).contains(0.9999f));
    EXPECT_FALSE(RangeF(1, 2).contains(2));
    // The printed form of the largest float is close enough to count as unlimited; one digit less
    // is not.
    EXPECT_EQ(RangeF(-3.402823e38f, 3.402823e38f), RangeF());
    EXPECT_NE(RangeF(-3.4028e38f, 3.4028e38f), RangeF());
}

TEST(DetectRegion, ResetLiftsEveryLimit) {
    DetectRegion region(Rect(1, 2, 3, 4), RangeF(5, 6), AngleRange(7), Side::LEFT);
    region.zoomRange = RangeF(1, 2);
    region.reset();
    EXPECT_EQ(toStr(region.rect), "Rect(0, 0, 0, 0)");
    EXPECT_EQ(toStr(region.widthRange), "RangeF(-3.402823e+38, 3.402823e+38)");
    EXPECT_EQ(toStr(region.angleRange), "AngleRange(-180, 179)");
    EXPECT_EQ(region.zoomRange, RangeF());
    EXPECT_EQ(toStr(region.side), "BOTH");
}

TEST(Point, PrintsItsTypeLetterAndNumbers) {
    // A signed char must print as the number 65, not as the letter A.
    EXPECT_EQ(toStr(BasePoint<signed char>(65, -1)), "PointC(65, -1)");
    EXPECT_EQ(toStr(Point3dF(1, 1e-5f, 1.f / 3)), "Point3dF(1, 1e-05, 0.3333333)");
}

}  // namespace
}  // namespace ZR
