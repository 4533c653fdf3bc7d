/*
 * Checks Gaussian kernels against worked values, and the filter and its one-dimensional passes on
 * small images whose results can be followed by hand. Bad sigmas, angles, sizes and pixel types
 * must be refused with a message, and a kernel must survive a refused call unchanged.
 */
#include "ZR_GaussianFilter.h"

#include <cmath>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Gaussian, KernelsMatchWorkedValues) {
    // A `sigmaY` of -1 takes over `sigmaX`: for sigma 1 the centre is 1 / (1 + 2 * exp(-0.5))^2 =
    // 0.20418. In the rotated case, the corner (0, 0) lies along the axis of sigma 2, so it weighs
    // more than the corners across it.
    const struct {
        float sigmaX, sigmaY, angle;
        Point at;
        float weight;
    } cases[] = {{1, -1, 0, {1, 1}, 0.2041800f},
                 {2, 0.5f, 0, {0, 1}, 0.251181f},
                 {1, 2, PI / 4, {0, 0}, 0.125213f},
                 {0, -1, 0, {1, 1}, 1},
                 {0, -1, 0.5f, {1, 0}, 0.0371255f}};
    Image kernel;
    for (const auto& [sigmaX, sigmaY, angle, at, weight] : cases) {
        initGaussianFilter(kernel, 3, sigmaX, sigmaY, angle);
        EXPECT_NEAR(pixelOf<float>(kernel, at.x, at.y), weight, 1e-6);
    }
    initGaussianFilter1d(kernel, 5, 1);
    EXPECT_NEAR(pixelOf<float>(kernel, 3, 0), 0.2442014f, 1e-6);
    EXPECT_ASSERTION(initGaussianFilter(kernel, -3, 1), "must be positive");
    EXPECT_ASSERTION(initGaussianFilter1d(kernel, 4, 1), "must be odd");
    // One dimension refuses a sigma of 0, which the two-dimensional kernel above accepts.
    EXPECT_ASSERTION(initGaussianFilter1d(kernel, 3, 0), "(sigma) != (0)");
}

TEST(Gaussian, RefusesSigmasThatAreNoNumbersAndAnglesThatAreNotFinite) {
    Image kernel;
    initGaussianFilter1d(kernel, 3, 1);
    const Image before = kernel;
    const struct {
        float sigmaX, sigmaY, angle;
        const char* complaint;
    } cases[] = {{NAN, -1, 0, "sigmas nan and -1 are no numbers"},
                 {1, NAN, 0, "sigmas 1 and nan are no numbers"},
                 {1, -1, NAN, "angle nan is not finite"},
                 {1, -1, INFINITY, "angle inf is not finite"}};
    for (const auto& c : cases) {
        EXPECT_ASSERTION(initGaussianFilter(kernel, 3, c.sigmaX, c.sigmaY, c.angle), c.complaint);
        EXPECT_SAME_BYTES(kernel, before);
    }
    EXPECT_ASSERTION(initGaussianFilter1d(kernel, 3, NAN), "sigma nan is no number");
    EXPECT_ASSERTION(GaussianFilter(3, NAN), "sigma nan is no number");

    // An infinite sigma is a box.
    initGaussianFilter(kernel, 3, INFINITY);
    EXPECT_EQ(elementsOf<float>(kernel), std::vector<float>(9, 1 / 9.f));
    initGaussianFilter1d(kernel, 3, -INFINITY);
    EXPECT_EQ(elementsOf<float>(kernel), std::vector<float>(3, 1 / 3.f));
}

TEST(Gaussian, FiltersARectangleAsAnImageOfItsOwn) {
    GaussianFilter filter(3, 1);
    Image row = monoImage(7, {255, 10, 20, 30, 40, 250, 0});
    // The rectangle is given by its edges, the right one exclusive, so it covers columns 1 to 5.
    // Its border pixels repeat outwards: column 1 is 0.274 * 10 + 0.452 * 10 + 0.274 * 20 = 12.7,
    // rounded to 13, without a share of the 255 beside it.
    filter.apply(row, row, Rect(1, 0, 6, 1));
    EXPECT_EQ(elementsOf(row), (Bytes{255, 13, 20, 30, 95, 192, 0}));

    // The centre keeps 0.20418 of its excess of 2000, which gives 1408.
    const Image peak = imageOf<ushort>({3, 3}, COLOR_MODE_MONO16,
                                       [](int x, int y) { return x == 1 && y == 1 ? 3000 : 1000; });
    Image smooth;
    filter.apply(peak, smooth);
    EXPECT_EQ(elementsOf<ushort>(smooth),
              (std::vector<ushort>{1150, 1248, 1150, 1248, 1408, 1248, 1150, 1248, 1150}));

    EXPECT_ASSERTION(filter.apply(row, smooth, Rect(0, 0, 1, 1)), "but need COLOR_MODE_MONO");
    EXPECT_ASSERTION(filter.apply(peak, smooth, Rect(2, 2, 1, 1)), "empty rect");
    EXPECT_ASSERTION(GaussianFilter().apply(row, row), "0 != 1");
}

TEST(Gaussian, APassSaturatesAndChecksItsTypes) {
    const Image kernel = makeImage<float>(Size(3, 1), COLOR_MODE_FLOAT, {2, 0, -1});
    const Image column = monoImage(1, {10, 200, 30});
    Image target;
    // The border repeats here too: the sums are 2 * 10 - 200 = -180, 2 * 10 - 30 = -10 and 2 * 200
    // - 30 = 370, clamped to 0, 0 and 255.
    applyFilter1dVertical<uchar>(column, target, kernel);
    EXPECT_EQ(elementsOf(target), (Bytes{0, 0, 255}));
    EXPECT_ASSERTION(applyFilter1dHorizontal<ushort>(column, target, kernel), "1 != 2");
    EXPECT_ASSERTION(applyFilter1dHorizontal<uchar>(column, target, monoImage(3, {1, 1, 1})),
                     "but need COLOR_MODE_FLOAT");
}

}  // namespace
}  // namespace ZR
