#pragma once

#include <vector>

#include "ZR_BasePoint.h"
#include "ZR_Matrix.h"

namespace ZR {

/// The sample variance (divisor n - 1), taken about the mean; 0 for fewer than two values.
float variance(const float* values, int n);
/// The mean squared distance from the centroid (divisor n).
float variance(const std::vector<Point>& points);

// Second moments about `center`, divided by the number of points or by the sum of the weights. A
// sum that is not above the float epsilon leaves them undivided.

void covariance(const std::vector<PointF>& points, const PointF& center, Matrix& result);
void covariance(const std::vector<Point3dF>& points, const Point3dF& center, Matrix& result);
void covariance(const std::vector<PointF>& points, const std::vector<float>& weights,
                const PointF& center, Matrix& result);
void covariance(const std::vector<Point3dF>& points, const std::vector<float>& weights,
                const Point3dF& center, Matrix& result);

}  // namespace ZR
