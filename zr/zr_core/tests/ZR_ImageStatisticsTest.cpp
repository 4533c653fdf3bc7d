/*
 * Checks sums, means and maxima over rectangles, then the search for extrema and their refinement
 * to a fraction of a pixel. The refinement fits a quadratic to a window around a start pixel, and
 * that pixel is returned where the fit gives nothing usable. The later tests strain this fit with
 * long windows, rounded plateaus, the smallest and largest floats, and windows too thin to
 * determine a quadratic.
 */
#include "ZR_ImageStatistics.h"

#include <limits>

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(ImageStatistics, FollowsTheRectangleRules) {
    const GuardedImage image(monoImage(3, {1, 2, 9, 4, 6, 9}), 2);
    const struct {
        Rect rect;
        uint32_t sum;
        float mean;
        int maximum;
    } cases[] = {{{}, 31, 31.f / 6, 9},
                 {{0, 0, 2, 2}, 13, 3.25f, 6},
                 {{1, 0, 1, 2}, 31, 0, 9},
                 {{2, 2, 0, 0}, 0, 0, 0}};
    for (const auto& [rect, sum, mean, maximum] : cases) {
        // The start value of 99 is none of the expected means, so it would show if the function
        // did not write its result.
        uchar truncated = 99;
        imageMean(image, &truncated, rect);
        EXPECT_EQ(imageSum(image, rect), sum);
        EXPECT_EQ(imageMean(image, rect), mean);
        EXPECT_EQ(truncated, static_cast<int>(mean));
        EXPECT_EQ(imageMax(image, rect), maximum);
    }
    EXPECT_ASSERTION(imageSum(image, Rect(0, 0, 4, 1)), "is out of");
}

TEST(ImageStatistics, AveragesChannelsAndValidDepths) {
    Bytes mean(3);
    imageMean(makeImage(Size(2, 1), COLOR_MODE_BGR, {10, 20, 30, 11, 21, 33}), mean.data());
    // The means 10.5, 20.5 and 31.5 are truncated rather than rounded.
    EXPECT_EQ(mean, (Bytes{10, 20, 31}));
    EXPECT_ASSERTION(imageMean(Image(Size(1, 1), COLOR_MODE_RGBA), mean.data()),
                     "COLOR_MODE_RGBA with 4");

    const Image depths = imageOf<uint16_t>(Size(1280, 720), COLOR_MODE_DEPTH,
                                           [](int x, int) { return x == 0 ? 5000 : 4999; });
    imageMean(depths, mean.data());
    // The total of these depths does not fit 32 bits, so the mean needs a wider accumulator.
    EXPECT_EQ(loadPixel<uint16_t>(mean.data()), 4999);
    EXPECT_FLOAT_EQ(imageMean(depths), 4999);
    // The total 4607079120 is past 2^32, and the unsigned expression wraps it to 312111824.
    // imageSum is expected to give the same wrapped value.
    EXPECT_EQ(imageSum(depths), 1280u * 720 * 4999 + 720);
}

TEST(ImageExtrema, FindTheFirstInReadingOrder) {
    const Image image = monoImage(3, {0, 0, 7, 7, 0, 0});
    EXPECT_EQ(findGlobalMaximum(image), Point(2, 0));
    // No pixel of this rectangle is above 0, and the answer is then Point(0, 0), which lies
    // outside the rectangle.
    EXPECT_EQ(findGlobalMaximum(image, Rect(1, 1, 3, 2)), Point(0, 0));
    // Positions count from the image's corner and not from the rectangle's.
    EXPECT_EQ(findGlobalMinimum(image, Rect(0, 1, 3, 2)), Point(1, 1));
    EXPECT_EQ(findGlobalMaximum(makeImage<float>(Size(3, 1), COLOR_MODE_FLOAT, {-3, -1, -2})),
              Point(1, 0));
    EXPECT_ASSERTION(findGlobalMinimum(Image(Size(1, 1), COLOR_MODE_RGB)),
                     "color mode not handled: COLOR_MODE_RGB");
}

TEST(ImageExtrema, RefineAParaboloidFarFromTheOrigin) {
    const Image bowl = imageOf<float>(Size(320, 240), COLOR_MODE_FLOAT, [](int x, int y) {
        const PointF d = toFloat({x, y}) - PointF(300.25f, 200.4f);
        return d.x * d.x + 2 * d.y * d.y + d.x * d.y;
    });
    const Size window(4, 4);
    EXPECT_TRUE(isNear(findPreciseGlobalMinimum(bowl, window), {300.25f, 200.4f}, 1e-3f));
    EXPECT_TRUE(
        isNear(findPreciseLocalExtremum(bowl, {299, 200}, window), {299.5f, 200.4f}, 1e-3f));
    // Here the minimum is more than five columns away, beyond the window, and the start pixel
    // comes back unchanged.
    EXPECT_EQ(findPreciseLocalExtremum(bowl, {295, 200}, window), PointF(295, 200));
    // The bowl is highest at this corner but has no peak there, so there is nothing to refine.
    EXPECT_EQ(findPreciseGlobalMaximum(bowl, Size(2, 2)), PointF(0, 0));
    EXPECT_EQ(findPreciseLocalExtremum(uniformImage({5, 5}, COLOR_MODE_MONO, 9), {2, 2}, window),
              PointF(2, 2));
    EXPECT_ASSERTION(findPreciseLocalExtremum(bowl, {320, 0}, window), "is out of");
    EXPECT_ASSERTION(findPreciseLocalExtremum(bowl, {9, 9}, Size(-9, -9)), "negative window");
}

TEST(ImageExtrema, RefineInLongWindowsAtTheCornersOfAPicture) {
    const Size picture(640, 480);
    for (const Point& corner : {Point(0, 0), Point(639, 0), Point(0, 479), Point(639, 479)}) {
        // A ridge along the columns, its top inside the picture near the corner. The fit is solved
        // in double: the float sums of these windows left a few hundredths of a pixel.
        const PointF peak =
            toFloat(corner) + PointF(corner.x == 0 ? 0.3f : -0.3f, corner.y == 0 ? 0.2f : -0.2f);
        const Image image = imageOf<float>(picture, COLOR_MODE_FLOAT, [&](int x, int y) {
            const PointF d = toFloat({x, y}) - peak;
            return 100 - d.x * d.x - 0.01f * d.y * d.y;
        });
        for (const Size& window : {Size(4, 432), Size(5, 440), Size(6, 470), Size(7, 480)}) {
            const PointF refined = findPreciseLocalExtremum(image, corner, window);
            EXPECT_TRUE(isNear(refined, peak, 1e-4f)) << corner << " " << window << ": " << refined;
        }
    }
}

TEST(ImageExtrema, AFlatTopThatFloatsRoundIsAPoorFitAndNoError) {
    // A low dome on a large value: floats keep one or two steps of it in a small window, and the
    // fit of those steps is poor but no reason to assert.
    const Image dome = imageOf<float>(Size(64, 48), COLOR_MODE_FLOAT, [](int x, int y) {
        const PointF d = toFloat({x, y}) - PointF(30.3f, 20.6f);
        // Floats near 7.6e6 are 0.5 apart, while the dome falls by less than 0.2 within the
        // smallest window, so that window is flat after rounding.
        return 7.6e6f - 0.04f * (d.x * d.x + d.y * d.y);
    });
    for (const Size& window : {Size(3, 3), Size(5, 5), Size(9, 9)}) {
        const PointF refined = findPreciseLocalExtremum(dome, {30, 20}, window);
        // Half a pixel along both axes makes a distance of about 0.71, which the tolerance covers.
        EXPECT_TRUE(isNear(refined, {30, 20}, 0.75f)) << window << ": " << refined;
    }
}

TEST(ImageExtrema, PixelsThatFloatsCannotFitAreAPoorFitAndNoError) {
    // Steps of the smallest float: no float parameters hold a quadratic through them.
    const float step = std::numeric_limits<float>::denorm_min();
    const Image quadrants = imageOf<float>(Size(32, 24), COLOR_MODE_FLOAT, [&](int x, int y) {
        return step * static_cast<float>((x > 15) + (y > 11));
    });
    const Image stripes = imageOf<float>(Size(32, 24), COLOR_MODE_FLOAT, [&](int x, int y) {
        return step * static_cast<float>((7 * x + 3 * y) % 5);
    });
    // The largest floats of both signs: the curvature of a quadratic through them lies beyond.
    const float largest = std::numeric_limits<float>::max();
    const Image ridges = imageOf<float>(Size(32, 24), COLOR_MODE_FLOAT, [&](int x, int) {
        return x % 3 == 0 ? largest : -largest;
    });
    const Image checks = imageOf<float>(Size(32, 24), COLOR_MODE_FLOAT, [&](int x, int y) {
        return (x + y) % 2 == 0 ? largest : -largest;
    });
    for (const Image* image : {&quadrants, &stripes, &ridges, &checks}) {
        for (const Size& window : {Size(3, 3), Size(7, 7), Size(9, 9)}) {
            EXPECT_EQ(findPreciseLocalExtremum(*image, {15, 11}, window), PointF(15, 11)) << window;
        }
    }
}

TEST(ImageExtrema, AWindowOfTwoRowsOrColumnsIsSingular) {
    // With two distinct rows, y * y is a linear function of y (for rows 0 and 1 it equals y), so
    // the quadratic's terms are dependent at any length. The window of 30 is cut to the image, and
    // the varying lengths check that rounding does not hide the singularity.
    for (int length = 4; length <= 15; ++length) {
        for (const Size& size : {Size(length, 2), Size(2, length)}) {
            const Image image = randomImage(size, COLOR_MODE_MONO);
            for (const Point& point : {Point(0, 0), Point(size.width / 2, size.height / 2)}) {
                EXPECT_ASSERTION(findPreciseLocalExtremum(image, point, Size(30, 30)),
                                 "matrix inversion failed");
            }
        }
    }
}

}  // namespace
}  // namespace ZR
