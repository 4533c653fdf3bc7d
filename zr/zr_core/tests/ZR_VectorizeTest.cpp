#include "ZR_Vectorize.h"

#include "TestAllocations.h"
#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Vectorize, TheVerticalPassTruncatesItsLeadingBytesAndRoundsTheRest) {
    for (int width = 1; width <= 70; ++width) {
        GuardedImage source(randomImage(Size(width, 2), COLOR_MODE_MONO, width), 3);
        GuardedImage target(Size(width, 5), COLOR_MODE_MONO);
        scaleBilinearV_N32(source, target);
        EXPECT_SAME_BYTES(target, imageOf(target.size(), COLOR_MODE_MONO, [&](int x, int y) {
                              const int sum =
                                  (4 - y) * pixelOf(source, x, 0) + y * pixelOf(source, x, 1);
                              return (sum + (x < width % 32 ? 0 : 2)) / 4;
                          }));
    }
}

TEST(Vectorize, ScalesMonoCornerOnCorner) {
    Image target(Size(3, 3), COLOR_MODE_MONO);
    Vectorize().bilinearScale(GuardedImage(monoImage(2, {0, 100, 200, 255})), target);
    EXPECT_EQ(elementsOf(target), (Bytes{0, 50, 100, 100, 138, 177, 200, 227, 255}));
    EXPECT_ASSERTION(Vectorize().bilinearScale(monoImage(1, {1, 2}), target), "1 <= 1");
}

TEST(Vectorize, TheColourPathFollowsTheScalarOneAndReusesItsMemory) {
    GuardedImage source(randomImage(Size(50, 25), COLOR_MODE_BGR), 1);
    GuardedImage target(Size(21, 30), COLOR_MODE_BGR);
    Image scalar(target.size(), COLOR_MODE_BGR);
    Vectorize scaler;
    scaler.bilinearScale(source, target);
    scaler.bilinearScaleRGB_cStyle(source, scalar);
    const Bytes a = elementsOf(target);
    const Bytes b = elementsOf(scalar);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(),
                           [](int p, int q) { return std::abs(p - q) <= 1; }));
    EXPECT_EQ(countAllocations([&] { scaler.bilinearScale(source, target); }), 0u);

    Image mono(target.size(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(scaler.scaleBilinearRGB8bit(source, mono), "3 != 1");
    EXPECT_ASSERTION(scaler.bilinearScaleRGB_cStyle(source, mono), "3 != 1");
    EXPECT_ASSERTION(scaler.bilinearScale(Image(Size(2, 2), COLOR_MODE_YUV), scalar),
                     "Unknown colorMode");
}

TEST(Vectorize, SobelMatchesTheNaiveDerivatives) {
    for (int width = 3; width <= 37; ++width) {
        const GuardedImage source(randomImage(Size(width, 4), COLOR_MODE_MONO, width), 3);
        const auto gradientAt = [&](int x, int y) {
            return x % (width - 1) == 0 || y % 3 == 0 ? Point() : naiveSobel(source, x, y);
        };
        GuardedImage packed(source.size(), COLOR_MODE_GRADIENT);
        Image dx;
        Image dy;
        computeSobelGradient(source, packed);
        computeSobelGradient(source, dx, dy);
        EXPECT_SAME_BYTES(
            packed,
            imageOf<BasePoint<schar>>(source.size(), COLOR_MODE_GRADIENT, [&](int x, int y) {
                return BasePoint<schar>(gradientAt(x, y).x / 8, gradientAt(x, y).y / 8);
            }));
        EXPECT_EQ(Point(pixelOf<int16_t>(dx, 1, 2), pixelOf<int16_t>(dy, 1, 2)), gradientAt(1, 2));
    }
    Image target;
    EXPECT_ASSERTION(computeSobelGradient(Image(Size(3, 2), COLOR_MODE_MONO), target), "2 < 3");
}

}  // namespace
}  // namespace ZR
