/*
 * Checks ImageHistogram against short pixel lists whose statistics can be worked out by hand, then
 * against nine million pixels, and then on one channel and under a mask. A histogram object is
 * reused within a test, so the expected values also show that compute starts afresh. Refused
 * arguments are recognised by a part of the assertion's text.
 */
#include "ZR_ImageHistogram.h"

#include <cmath>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(ImageHistogram, DescribesItsValues) {
    ImageHistogram histogram;
    histogram.compute(monoImage(8, {0, 9, 9, 11, 11, 40, 40, 40}));
    EXPECT_EQ(histogram.minElement(), 0);
    EXPECT_EQ(histogram.maxElement(), 40);
    EXPECT_EQ(histogram.mean(), 20);
    EXPECT_FLOAT_EQ(histogram.standardDeviation(), std::sqrt(250.5f));
    EXPECT_EQ(histogram.median(), 11);
    EXPECT_EQ(histogram.quantile(1), 255);
    EXPECT_EQ(histogram.quantile(NAN), 0);
    EXPECT_FLOAT_EQ(histogram.truncatedMean(0.5f), 160.f / 7);
    EXPECT_EQ(histogram.mode(1), 40);
    // A width of 3 sums neighbouring bins: 9, 10 and 11 hold 2 + 0 + 2 = 4 values against 3 around
    // 40, so a bin without any value wins.
    EXPECT_EQ(histogram.mode(3), 10);
    // The end is exclusive, so the three 40s are left out.
    EXPECT_EQ(histogram.intervalSum(9, 40), 4u);
    EXPECT_EQ(histogram.intervalSum(40, 1000), 3u);
    EXPECT_CONTAINS(toStr(histogram), "8 = 0, 9 = 2, ");
    EXPECT_ASSERTION(histogram.mode(256), "smoothSize too large:256");
    EXPECT_ASSERTION(histogram.truncatedMean(1.5f), "(ratio) <= (1.f)");
}

TEST(ImageHistogram, StaysRightFromNoCountToMillions) {
    ImageHistogram histogram;
    EXPECT_EQ(histogram.minElement(), 255);
    EXPECT_EQ(histogram.standardDeviation(), 0);
    histogram.addPoint(monoImage(2, {1, 7}), {1, 0});
    EXPECT_EQ(histogram.median(), 7);

    // The sum, 9000000 * 255 = 2295000000, exceeds a signed 32-bit integer, and the sum of squares
    // exceeds 32 bits altogether.
    histogram.compute(uniformImage(Size(3000, 3000), COLOR_MODE_MONO, 255));
    EXPECT_FLOAT_EQ(histogram.mean(), 255);
    EXPECT_EQ(histogram.standardDeviation(), 0);
}

TEST(ImageHistogram, CountsAChannelOrAMask) {
    const Image colour = makeImage(Size(2, 1), COLOR_MODE_BGR, {1, 2, 3, 4, 5, 6});
    ImageHistogram histogram;
    histogram.compute(colour, 1, Rect(1, 0, 2, 1));
    EXPECT_EQ(histogram.mean(), 5);
    // Nonzero mask bytes select 2 and 4, whose mean of 3 must survive the refused calls below.
    histogram.compute(monoImage(3, {1, 2, 4}), monoImage(3, {0, 9, 1}));
    EXPECT_ASSERTION(histogram.compute(colour, 3), "no channel 3");
    EXPECT_ASSERTION(histogram.addPoint(monoImage(1, {1}), {0, -1}), "is out of");
    EXPECT_ASSERTION(histogram.compute(monoImage(1, {1}), monoImage(2, {1, 1})),
                     "but need Size(1, 1)");
    EXPECT_EQ(histogram.mean(), 3);
}

}  // namespace
}  // namespace ZR
