/*
 * Checks adaptive thresholding, histogram equalization and noise against values worked out by hand
 * or by a slow, plain formula. The random generator is global state, so the noise test sets the
 * seed again before each run it compares.
 */
#include "ZR_Contrast.h"

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_IntegralImage.h"
#include "ZR_Random.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Contrast, AdaptiveImageIsHalfTheDifferenceFromTheLocalMean) {
    const Image source = randomImage(Size(9, 7), COLOR_MODE_MONO);
    Image integral;
    Image target;
    computeIntegral(source, integral);
    adaptiveImage(integral, source, target, 3);
    EXPECT_SAME_BYTES(target, imageOf(source.size(), COLOR_MODE_MONO, [&](int x, int y) {
                          // The limit is 8 x 6 for a 9 x 7 image, so x runs from 1 to 6 and y from
                          // 1 to 4 here. Pixels nearer the border expect the neutral 128.
                          const Rect block(x - 1, y - 1, x + 2, y + 2);
                          return Rect(0, 0, 8, 6).contains(block)
                                     ? (256 + pixelOf(source, x, y) - naiveSum(source, block) / 9) /
                                           2
                                     : 128;
                      }));
    EXPECT_ASSERTION(adaptiveImage(integral, source, target, 0), "blockSize");
    EXPECT_ASSERTION(adaptiveImage(integral, Image(Size(10, 7), COLOR_MODE_MONO), target, 3),
                     "is out of");
}

TEST(Contrast, EqualizesInsideTheRectangle) {
    Image image = monoImage(5, {10, 20, 20, 30, 15});
    equalizeHistogram(image, image, Rect(0, 0, 4, 1));
    // One pixel is the darkest and three are brighter, so 20 becomes 2 / 3 * 255 = 170. The 15
    // lies outside the rectangle and stays.
    EXPECT_EQ(elementsOf(image), (Bytes{0, 170, 170, 255, 15}));
    equalizeHistogram(monoImage(2, {7, 7}), image);
    EXPECT_EQ(elementsOf(image), (Bytes{7, 7}));
}

TEST(Contrast, NoiseIsOneTruncatedDrawPerPixelAndSmoothingCalmsIt) {
    const Image source = uniformImage(Size(20, 20), COLOR_MODE_MONO, 100);
    setRandomSeed(3);
    const Image expected = imageOf(source.size(), COLOR_MODE_MONO, [](int, int) {
        return std::clamp(100 + static_cast<int>(randomNormal(0, 80)), 0, 255);
    });
    Image noisy;
    setRandomSeed(3);
    addWhiteNoise(source, noisy, 80);
    EXPECT_SAME_BYTES(noisy, expected);

    setRandomSeed(3);
    addGaussianNoise(source, noisy, 80, 19, 100);
    // A window 19 wide around column 8 would begin at column -1, so this pixel keeps its raw
    // noise.
    EXPECT_EQ(pixelOf(noisy, 8, 9), pixelOf(expected, 8, 9));
    EXPECT_NEAR(pixelOf(noisy, 9, 9), 100, 12);
    EXPECT_ASSERTION(addGaussianNoise(source, noisy, 1, 21, 1), "Assertion");
}

}  // namespace
}  // namespace ZR
