/*
 * Checks `variance` and `covariance` against results worked by hand or computed in long double.
 * Variances of floats are sample variances with divisor n - 1, while those of points divide by n
 * and add the x and y parts. `exactVariance` serves both through its `lessDivisor`.
 */
#include "ZR_Variance.h"

#include <climits>
#include <numeric>

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

// Reads `area()` consecutive floats from `data()`, so the matrix must hold floats with no gap
// between rows.
std::vector<float> valuesOf(const Matrix& matrix) {
    return {matrix.data(), matrix.data() + matrix.size().area()};
}

TEST(Variance, OfFloatsIsTheSampleVarianceAndNeverNegative) {
    const float pair[] = {1, 3};
    EXPECT_EQ(variance(pair, 2), 2);
    // A single value would make the divisor n - 1 zero; the result must be 0, not NaN.
    EXPECT_EQ(variance(pair, 1), 0);
    // Rounding may leave a little more than 0 for equal values, but it must not push the result
    // below 0.
    EXPECT_GE(variance(std::vector(100, 1000.1f).data(), 100), 0);
}

/// The variance of `values` about their mean in long double, with the divisor n - `lessDivisor`.
long double exactVariance(const std::vector<long double>& values, int lessDivisor) {
    const auto n = static_cast<long double>(values.size());
    const long double mean = std::accumulate(values.begin(), values.end(), 0.0L) / n;
    long double squares = 0;
    for (const long double value : values) {
        squares += (value - mean) * (value - mean);
    }
    // The list must be longer than `lessDivisor`, otherwise this divides by zero.
    return squares / (n - lessDivisor);
}

TEST(Variance, OfFloatsIsNearTheExactOneNearZeroAndFarFromIt) {
    for (int n = 2; n <= 50; ++n) {
        for (const float offset : {0.f, 4000.f, -1e6f}) {
            const GuardedImage values(randomImage({n, 1}, COLOR_MODE_FLOAT, n));
            std::vector<float> shifted;
            for (const float value : elementsOf<float>(values)) {
                shifted.push_back(value + offset);
            }
            // Taken from the shifted floats, not the original ones: near 1e6 floats lie 0.0625
            // apart, and what the addition rounds away is no error of `variance`.
            const long double exact = exactVariance({shifted.begin(), shifted.end()}, 1);
            EXPECT_NEAR(variance(shifted.data(), n), exact, 1e-5 * exact + 1e-6) << n;
        }
    }
    std::vector<float> spread;
    for (int i = 0; i < 100; ++i) {
        // Gives values from 3999 to 4001. Their squares are near 1.6e7, where floats lie 1 apart,
        // so subtracting a squared mean from a mean of squares in float would drown the variance.
        spread.push_back(4000 + static_cast<float>((i * 37) % 201 - 100) / 100);
    }
    const long double exact = exactVariance({spread.begin(), spread.end()}, 1);
    EXPECT_NEAR(variance(spread.data(), 100), exact, 0.01 * exact);
}

TEST(Variance, OfPointsHoldsForEveryTailAndForLongLists) {
    for (const int n : {2, 3, 4, 5, 6, 7, 400}) {
        std::vector<Point> points;
        for (int i = 0; i < n; ++i) {
            points.emplace_back(320 + i, -2 * i);
        }
        // The x are n consecutive numbers with variance (n * n - 1) / 12, and the doubled steps of
        // y give four times that. For n = 2 this is 0.25 + 1 = 1.25.
        EXPECT_NEAR(variance(points), 5 * (n * n - 1) / 12.0, 0.05) << n;
    }
}

TEST(Variance, OfPointsFarFromTheOriginIsNearTheExactOne) {
    for (const int far : {3000, 1 << 20, INT_MAX - 2}) {
        std::vector<Point> points;
        std::vector<long double> xs;
        std::vector<long double> ys;
        for (int i = 0; i < 100; ++i) {
            // `far + i % 3` is evaluated before the 1 is taken off and reaches INT_MAX for the
            // last `far`, so a larger start would overflow.
            points.emplace_back(far + i % 3 - 1, far - (i * 7) % 3);
            xs.push_back(points.back().x);
            ys.push_back(points.back().y);
        }
        const long double exact = exactVariance(xs, 0) + exactVariance(ys, 0);
        EXPECT_NEAR(variance(points), exact, 0.01 * exact) << far;
    }
    // Each coordinate lies almost 2^31 from its mean of -0.5, so each axis gives about 2^62 and
    // the sum rounds to 2^63.
    EXPECT_FLOAT_EQ(variance({Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX)}), 0x1p63f);
}

TEST(Variance, CovarianceIsTakenAboutTheGivenCentre) {
    const std::vector<PointF> points = {{1, 2}, {3, 6}};
    Matrix result;
    covariance(points, PointF(2, 4), result);
    EXPECT_EQ(valuesOf(result), (std::vector<float>{1, 2, 2, 4}));
    covariance(points, {1, -1}, PointF(), result);
    // Weights 1 and -1 give 1 - 9 = -8 for xx. They sum to 0, and the weighted sum then stays
    // undivided.
    EXPECT_EQ(valuesOf(result), (std::vector<float>{-8, -16, -16, -32}));
    covariance({Point3dF(2, 3, 4), Point3dF(1, 1, 1)}, {3, 1}, Point3dF(1, 1, 1), result);
    // Only the first point differs from the centre, by (1, 2, 3), with weight 3. The division by
    // the weight sum 4 is undone here to compare whole numbers.
    EXPECT_EQ(valuesOf(result * 4), (std::vector<float>{3, 6, 9, 6, 12, 18, 9, 18, 27}));
    covariance({}, Point3dF(), result);
    // No points still give a full 3 x 3 matrix, which replaces the earlier contents of `result`.
    EXPECT_EQ(valuesOf(result), std::vector<float>(9, 0));
    EXPECT_ASSERTION(covariance(points, {1}, PointF(), result), "2 != 1");
}

}  // namespace
}  // namespace ZR
