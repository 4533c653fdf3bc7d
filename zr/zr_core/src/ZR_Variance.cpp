#include "ZR_Variance.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>

namespace ZR {
namespace {

std::array<float, 2> deviation(const PointF& p, const PointF& center) {
    return {p.x - center.x, p.y - center.y};
}

std::array<float, 3> deviation(const Point3dF& p, const Point3dF& center) {
    return {p.x - center.x, p.y - center.y, p.z - center.z};
}

/// Makes `result` the weighted sums of the products of the deviations.
template <typename P, typename WeightOf>
void sumProducts(const std::vector<P>& points, const P& center, Matrix& result, WeightOf weightOf) {
    const int dimensions = static_cast<int>(deviation(center, center).size());
    result.makeZero(dimensions);
    for (size_t k = 0; k < points.size(); ++k) {
        const auto d = deviation(points[k], center);
        for (int i = 0; i < dimensions; ++i) {
            for (int j = 0; j < dimensions; ++j) {
                result.row(i)[j] += d[i] * d[j] * weightOf(k);
            }
        }
    }
}

void divideUnlessZero(Matrix& matrix, float divisor) {
    if (divisor > std::numeric_limits<float>::epsilon()) {
        for (int k = 0; k < matrix.size().area(); ++k) {
            matrix[k] /= divisor;
        }
    }
}

template <typename P>
void plainCovariance(const std::vector<P>& points, const P& center, Matrix& result) {
    sumProducts(points, center, result, [](size_t) { return 1.f; });
    divideUnlessZero(result, static_cast<float>(points.size()));
}

template <typename P>
void weightedCovariance(const std::vector<P>& points, const std::vector<float>& weights,
                        const P& center, Matrix& result) {
    ZR_ASSERT_EQ(points.size(), weights.size());
    sumProducts(points, center, result, [&](size_t k) { return weights[k]; });
    divideUnlessZero(result, std::accumulate(weights.begin(), weights.end(), 0.f));
}

/// In float, or infinite beyond its range.
float toFloat(double value) {
    return value > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity()
                                                     : static_cast<float>(value);
}

}  // namespace

// Both sum the squares of the deviations from the mean, in double: the sum of the squares less
// the square of the sum, in float, leaves nothing of a small spread far from zero.

float variance(const float* values, int n) {
    if (n < 2) {
        return 0;
    }
    const double mean = std::accumulate(values, values + n, 0.0) / n;
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        const double deviation = values[i] - mean;
        squares += deviation * deviation;
    }
    return toFloat(squares / (n - 1));
}

float variance(const std::vector<Point>& points) {
    if (points.size() < 2) {
        return 0;
    }
    // Sums of ints in 64 bits are exact.
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (const Point& point : points) {
        sumX += point.x;
        sumY += point.y;
    }
    const auto n = static_cast<double>(points.size());
    const double meanX = static_cast<double>(sumX) / n;
    const double meanY = static_cast<double>(sumY) / n;
    double squares = 0;
    for (const Point& point : points) {
        const double dx = point.x - meanX;
        const double dy = point.y - meanY;
        squares += dx * dx + dy * dy;
    }
    return toFloat(squares / n);
}

void covariance(const std::vector<PointF>& points, const PointF& center, Matrix& result) {
    plainCovariance(points, center, result);
}

void covariance(const std::vector<Point3dF>& points, const Point3dF& center, Matrix& result) {
    plainCovariance(points, center, result);
}

void covariance(const std::vector<PointF>& points, const std::vector<float>& weights,
                const PointF& center, Matrix& result) {
    weightedCovariance(points, weights, center, result);
}

void covariance(const std::vector<Point3dF>& points, const std::vector<float>& weights,
                const Point3dF& center, Matrix& result) {
    weightedCovariance(points, weights, center, result);
}

}  // namespace ZR
