#include "ZR_Variance.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include "ZR_Neon.h"
#include "ZR_OrderedSums.h"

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

/// The sums of x and y, and of their squares, in one lane each.
struct PointSums {
    int64x2_t values = vdupq_n_s64(0);
    uint64x2_t squares = vdupq_n_u64(0);

    void add(int32x2_t point) {
        values = vaddw_s32(values, point);
        squares = vaddq_u64(squares, vreinterpretq_u64_s64(vmull_s32(point, point)));
    }

    void addTwo(int32x4_t points) {
        add(vget_low_s32(points));
        add(vget_high_s32(points));
    }
};

}  // namespace

float variance(const float* values, int n) {
    if (n < 2) {
        return 0;
    }
    const float sum = orderedSum(values, n);
    const float squares = orderedDot(values, values, n);
    return std::max((squares - sum * sum / static_cast<float>(n)) / static_cast<float>(n - 1), 0.f);
}

float variance(const std::vector<Point>& points) {
    if (points.size() < 2) {
        return 0;
    }
    const auto coordinates = [&](size_t k) { return reinterpret_cast<const int32_t*>(&points[k]); };
    PointSums sums;
    size_t k = 0;
    for (; k + 4 <= points.size(); k += 4) {
        sums.addTwo(vld1q_s32(coordinates(k)));
        sums.addTwo(vld1q_s32(coordinates(k + 2)));
    }
    for (; k < points.size(); ++k) {
        sums.add(vld1_s32(coordinates(k)));
    }
    const auto x = static_cast<double>(vgetq_lane_s64(sums.values, 0));
    const auto y = static_cast<double>(vgetq_lane_s64(sums.values, 1));
    const auto squares =
        static_cast<float>(vgetq_lane_u64(sums.squares, 0) + vgetq_lane_u64(sums.squares, 1));
    const auto n = static_cast<float>(points.size());
    return std::max(squares / n - static_cast<float>(x * x + y * y) / n / n, 0.f);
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
