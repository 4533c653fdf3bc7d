/*
 * Pins down the numeric helpers at their edges: relative comparison, clamping casts, values on a
 * circle and quadratic roots, including the inputs they refuse.
 */
#include "ZR_Math.h"

#include <climits>

#include "TestLog.h"
#include "ZR_Types.h"

namespace ZR {
namespace {

TEST(Math, EqualIsRelative) {
    EXPECT_TRUE(equal(1e9f, 1e9f + 512));
    EXPECT_TRUE(equal(0.f, -0.f));
    EXPECT_FALSE(equal(1, 1.00001f));
    EXPECT_FALSE(equal(0, 1e-30f));
    EXPECT_FALSE(equal(NAN, NAN));
}

TEST(Math, SaturateCastTruncatesAndClamps) {
    const std::pair<float, int> cases[] = {{-2.9f, -2},
                                           {2147483520.f, 2147483520},
                                           {0x1p31f, INT_MAX},
                                           {-INFINITY, INT_MIN},
                                           {NAN, 0}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(saturateCast<int>(value), expected);
    }
    EXPECT_EQ(saturateCast<uint32_t>(-0.5), 0u);
    EXPECT_EQ(saturateCast<uchar>(254.9f), 254);
    EXPECT_EQ(saturateCast<uchar>(-3), 0);
    EXPECT_EQ(saturateCast<schar>(200u), 127);
}

TEST(Math, MixesAndWrapsPeriodicValues) {
    EXPECT_EQ(mixPeriodic(0.5f, 10, 20, 360), 15);
    EXPECT_EQ(mixPeriodic(0.25f, 350, 10, 360), 355);
    // The short way from 10 to 350 leads back over 0, so the start is taken as 370 and a quarter
    // of the way gives 365; the result is not wrapped into the period.
    EXPECT_EQ(mixPeriodic(0.25f, 10, 350, 360), 365);
    EXPECT_EQ(normalizePeriodic(0, 0, 360), 360);
    EXPECT_EQ(normalizePeriodic(730, 0, 360), 10);
    EXPECT_ASSERTION(normalizePeriodic(0, 1, 1), "`a < b`");
}

TEST(Math, MixPeriodicRefusesWhatItCannotReach) {
    EXPECT_ASSERTION(mixPeriodic(0.5f, 0, 1, 0), "period");
    EXPECT_ASSERTION(mixPeriodic(0.5f, 0, INFINITY, 360), "cannot mix");
    // Floats near 1e20 lie far more than 360 apart, so adding a period changes nothing.
    EXPECT_ASSERTION(mixPeriodic(0.5f, 1e20f, 2e20f, 360), "never leads");
}

TEST(Math, SolvesQuadraticEquations) {
    const struct {
        float a, b, c, eps;
        bool solved;
        float x1, x2;
    } cases[] = {
        {1, -3, 2, 0, true, 1, 2},  {-1, 3, -2, 0, true, 2, 1},      {0, 2, -4, 0, true, 2, 2},
        {1, -2, 5, 0, false, 1, 1}, {1, -2, 1.1f, 0.5f, true, 1, 1}, {0, 0, 1, 0, false, 9, 9},
    };
    for (const auto& c : cases) {
        float x1 = 9;
        float x2 = 9;
        EXPECT_EQ(solveQuadraticEquation(c.a, c.b, c.c, x1, x2, c.eps), c.solved);
        EXPECT_EQ(std::pair(x1, x2), std::pair(c.x1, c.x2));
    }
}

}  // namespace
}  // namespace ZR
