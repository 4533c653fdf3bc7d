#include "ZR_Variance.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

std::vector<float> valuesOf(const Matrix& matrix) {
    return {matrix.data(), matrix.data() + matrix.size().area()};
}

TEST(Variance, OfFloatsIsTheSampleVarianceAndNeverNegative) {
    const float pair[] = {1, 3};
    EXPECT_EQ(variance(pair, 2), 2);
    EXPECT_EQ(variance(pair, 1), 0);
    EXPECT_GE(variance(std::vector(100, 1000.1f).data(), 100), 0);
}

TEST(Variance, OfFloatsSumsInAscendingOrder) {
    for (int n = 2; n <= 50; ++n) {
        const GuardedImage values(randomImage({n, 1}, COLOR_MODE_FLOAT, n));
        float sum = 0;
        float squares = 0;
        for (const float value : elementsOf<float>(values)) {
            sum += value;
            squares += value * value;
        }
        EXPECT_EQ(variance(values.row<float>(0), n), (squares - sum * sum / n) / (n - 1)) << n;
    }
}

TEST(Variance, OfPointsHoldsForEveryTailAndForLongLists) {
    for (const int n : {2, 3, 4, 5, 6, 7, 400}) {
        std::vector<Point> points;
        for (int i = 0; i < n; ++i) {
            points.emplace_back(320 + i, -2 * i);
        }
        EXPECT_NEAR(variance(points), 5 * (n * n - 1) / 12.0, 0.05) << n;
    }
}

TEST(Variance, CovarianceIsTakenAboutTheGivenCentre) {
    const std::vector<PointF> points = {{1, 2}, {3, 6}};
    Matrix result;
    covariance(points, PointF(2, 4), result);
    EXPECT_EQ(valuesOf(result), (std::vector<float>{1, 2, 2, 4}));
    covariance(points, {1, -1}, PointF(), result);
    EXPECT_EQ(valuesOf(result), (std::vector<float>{-8, -16, -16, -32}));
    covariance({Point3dF(2, 3, 4), Point3dF(1, 1, 1)}, {3, 1}, Point3dF(1, 1, 1), result);
    EXPECT_EQ(valuesOf(result * 4), (std::vector<float>{3, 6, 9, 6, 12, 18, 9, 18, 27}));
    covariance({}, Point3dF(), result);
    EXPECT_EQ(valuesOf(result), std::vector<float>(9, 0));
    EXPECT_ASSERTION(covariance(points, {1}, PointF(), result), "2 != 1");
}

}  // namespace
}  // namespace ZR
