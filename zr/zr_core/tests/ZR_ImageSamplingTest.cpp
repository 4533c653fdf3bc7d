/*
 * Checks the interpolated reads of Image for mono, depth and three-channel pixels, at positions
 * given in floats or in 1/256 of a pixel. GuardedImage places the last pixel against an
 * inaccessible page, so a read beyond it stops the test instead of returning a stray value.
 */
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Image.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(ImageSampling, InterpolatesMonoAndReadsNothingPastTheLastPixel) {
    const GuardedImage image(makeImage(Size(2, 2), COLOR_MODE_MONO, {0, 255, 255, 8}));
    // 128 is half a pixel, so the four values weigh the same: 518 / 4 = 129.5, which the integer
    // form truncates and the float form keeps.
    EXPECT_EQ(image.fractionalPixel256(128, 128), 129);
    EXPECT_EQ(image.fractionalPixelFloat(PointF(0.5f, 0.5f)), 129.5f);
    EXPECT_EQ(image.fractionalPixel(PointF(0.25f, 0)), 63);
    EXPECT_EQ(image.fractionalPixel(0.5f, 1), 131);
    // Right and lower neighbours have no weight here and lie outside the image, so they must not
    // be read.
    EXPECT_EQ(image.fractionalPixel(1, 1), 8);
}

TEST(ImageSampling, AveragesValidDepthsThatCarryHalfTheWeight) {
    const GuardedImage image(
        makeImage<uint16_t>(Size(2, 2), COLOR_MODE_DEPTH, {1000, 0, 5000, 2000}), 1);
    // Neither 0 nor 5000 counts as valid. The others weigh 0.5625 and 0.0625: (562.5 + 125) /
    // 0.625 = 1100.
    EXPECT_EQ(image.fractionalPixel(0.25f, 0.25f), 1100);
    // The valid weight is 0.1875 + 0.1875 = 0.375, below one half, so the result is 0. Exactly one
    // half, as at the centre below, is enough.
    EXPECT_EQ(image.fractionalPixel(0.75f, 0.25f), 0);
    uchar pixel[2];
    image.fractionalPixel(0.5f, 0.5f, pixel);
    EXPECT_EQ(loadPixel<uint16_t>(pixel), 1500);
}

TEST(ImageSampling, ReadsDepthsOfADepthImageAlone) {
    // Its last pixel ends at an inaccessible page.
    const GuardedImage image(uniformImage(Size(4, 4), COLOR_MODE_MONO, 7));
    EXPECT_ASSERTION(image.fractionalValueDepth(3 * 256, 3 * 256),
                     "have COLOR_MODE_MONO, but need COLOR_MODE_DEPTH");
}

TEST(ImageSampling, InterpolatesEachOfThreeChannels) {
    const GuardedImage image(makeImage(Size(2, 1), COLOR_MODE_BGR, {0, 10, 200, 100, 20, 0}));
    std::vector<uchar> pixel(3);
    image.fractionalPixel256(64, 0, pixel.data());
    // The second pixel weighs 64 / 256, so the middle channel gives 12.5, truncated to 12.
    EXPECT_EQ(pixel, (std::vector<uchar>{25, 12, 150}));

    EXPECT_ASSERTION(image.fractionalPixel(0, 0), "implemented.Got COLOR_MODE_BGR");
    EXPECT_ASSERTION(Image(Size(1, 1), COLOR_MODE_RGBA).fractionalPixel(0, 0, pixel.data()),
                     "implemented.Got COLOR_MODE_RGBA");
}

}  // namespace
}  // namespace ZR
