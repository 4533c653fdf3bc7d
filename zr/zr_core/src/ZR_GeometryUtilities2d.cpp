#include "ZR_GeometryUtilities2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "ZR_Finite.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

constexpr float EPSILON = std::numeric_limits<float>::epsilon();

float dot(const PointF& a, const PointF& b) {
    return a.x * b.x + a.y * b.y;
}

float cross(const PointF& a, const PointF& b) {
    return a.x * b.y - a.y * b.x;
}

/// The power of two that brings the largest magnitude of `values` into [1, 2), or 0 when they
/// are all 0 or one is not finite. Scaling by it is exact and changes no decision below.
int unitExponent(const float* values, int count) {
    float largest = 0;
    for (int k = 0; k < count; ++k) {
        largest = std::max(largest, std::abs(values[k]));
    }
    if (largest == 0 || !std::isfinite(largest)) {
        return 0;
    }
    int exponent = 0;
    std::frexp(largest, &exponent);
    return 1 - exponent;
}

template <size_t N>
int unitExponent(const float (&values)[N]) {
    return unitExponent(values, N);
}

PointF scaled(const PointF& point, int exponent) {
    return {std::ldexp(point.x, exponent), std::ldexp(point.y, exponent)};
}

/// Zero for the zero vector and one that is not finite. Every other vector has a direction, however
/// short or long: it is measured at unit scale, where its square neither underflows nor overflows.
PointF normalized(const PointF& vector) {
    if (!std::isfinite(vector.x) || !std::isfinite(vector.y) || vector == PointF()) {
        return {};
    }
    const PointF unit = scaled(vector, unitExponent({vector.x, vector.y}));
    return unit / std::sqrt(dot(unit, unit));
}

/// Below this sine of their angle two float directions are parallel within their rounding.
constexpr double MIN_SINE = 2 * EPSILON;

/// The length in double: exact squares, so that a vector scaled by a power of two has its length
/// scaled alike.
double lengthOf(const PointF& vector) {
    return std::sqrt(double{vector.x} * vector.x + double{vector.y} * vector.y);
}

/// ad - bc to within a unit or two in its last place, however the products cancel.
double determinant(double a, double b, double c, double d) {
    const double bc = b * c;
    const double bcError = std::fma(-b, c, bc);
    return std::fma(a, d, -bc) + bcError;
}

/// What `difference`, the rounded `to` - `from`, lacks of the exact one (the two-sum of Knuth).
double differenceError(double to, double from, double difference) {
    const double fromPart = difference - to;
    const double toPart = difference - fromPart;
    return (to - toPart) + (-from - fromPart);
}

/// Every element of `matrix` times 2^`exponent`, which no float that fits would overflow.
Matrix scaledBy(Matrix matrix, int exponent) {
    for (int k = 0; k < matrix.size().area(); ++k) {
        matrix[k] = std::ldexp(matrix[k], exponent);
    }
    return matrix;
}

/// One step of the iteration that takes an approximate pseudo-inverse of `matrix` towards it.
Matrix refined(const Matrix& inverse, const Matrix& matrix) {
    return 2 * inverse - inverse * matrix * inverse;
}

/// (A^T A + damping I)^-1 A^T, refined three times towards the pseudo-inverse of A. The start is
/// found in double, where the products of floats are exact: in floats the rounding of A^T A can
/// exceed the damping, and its inverse then amplifies that rounding into the directions that A
/// does not reach, which the refinements double each time. Zeros where a value leaves the floats.
Matrix refinedInverse(const Matrix& matrix, float damping) {
    constexpr int REFINEMENTS = 3;
    const int h = matrix.size().height;
    const int w = matrix.size().width;
    // [A^T A + damping I | A^T], eliminated to [I | X] with partial pivoting.
    const int width = w + h;
    std::vector<double> work(static_cast<size_t>(w) * width, 0);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < w; ++j) {
            double sum = 0;
            for (int k = 0; k < h; ++k) {
                sum += double{matrix.row(k)[i]} * matrix.row(k)[j];
            }
            work[i * width + j] = sum + (i == j ? damping : 0);
        }
        for (int k = 0; k < h; ++k) {
            work[i * width + w + k] = matrix.row(k)[i];
        }
    }
    Matrix inverse = Matrix().makeZero(Size(h, w));
    for (int k = 0; k < w; ++k) {
        int pivot = k;
        for (int r = k + 1; r < w; ++r) {
            pivot = std::abs(work[r * width + k]) > std::abs(work[pivot * width + k]) ? r : pivot;
        }
        if (!(work[pivot * width + k] != 0)) {
            return inverse;
        }
        std::swap_ranges(work.begin() + k * width, work.begin() + (k + 1) * width,
                         work.begin() + pivot * width);
        const double reciprocal = 1 / work[k * width + k];
        for (int j = 0; j < width; ++j) {
            work[k * width + j] *= reciprocal;
        }
        for (int r = 0; r < w; ++r) {
            const double factor = work[r * width + k];
            if (r != k && factor != 0) {
                for (int j = 0; j < width; ++j) {
                    work[r * width + j] -= factor * work[k * width + j];
                }
            }
        }
    }
    for (int i = 0; i < w; ++i) {
        for (int k = 0; k < h; ++k) {
            const double value = work[i * width + w + k];
            if (!(std::abs(value) <= maxValue<float>())) {
                return Matrix().makeZero(Size(h, w));
            }
            inverse.row(i)[k] = static_cast<float>(value);
        }
    }
    for (int i = 0; i < REFINEMENTS; ++i) {
        inverse = refined(inverse, matrix);
    }
    return inverse;
}

/// The largest magnitude of a matrix held in double.
double largestOf(const std::vector<double>& values) {
    double largest = 0;
    for (const double value : values) {
        largest = std::max(largest, std::abs(value));
    }
    return largest;
}

/// The product of an h x m and an m x w matrix, in double.
std::vector<double> product(const std::vector<double>& left, const std::vector<double>& right,
                            int h, int m, int w) {
    std::vector<double> result(static_cast<size_t>(h) * w, 0);
    for (int i = 0; i < h; ++i) {
        for (int k = 0; k < m; ++k) {
            for (int j = 0; j < w; ++j) {
                result[i * w + j] += left[i * m + k] * right[k * w + j];
            }
        }
    }
    return result;
}

/// `refined` with its products and sums in double, rounded to float once; `inverse` itself where a
/// value would leave the floats.
Matrix refinedInDouble(const Matrix& inverse, const Matrix& matrix) {
    const int h = matrix.size().height;
    const int w = matrix.size().width;
    const std::vector<double> a(matrix.data(), matrix.data() + matrix.size().area());
    const std::vector<double> p(inverse.data(), inverse.data() + inverse.size().area());
    const std::vector<double> pap = product(product(p, a, w, h, w), p, w, w, h);
    Matrix result(inverse.size());
    for (int k = 0; k < result.size().area(); ++k) {
        const double value = 2 * p[k] - pap[k];
        if (!(std::abs(value) <= maxValue<float>())) {
            return inverse;
        }
        result[k] = static_cast<float>(value);
    }
    return result;
}

/// The largest magnitude of `x - y` over that of `y`, 0 for two zero matrices; transposed tells to
/// compare `x` with the transpose of the square `y`.
double relativeDifference(const std::vector<double>& x, const std::vector<double>& y, int n,
                          bool transposed) {
    double difference = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        const size_t other = transposed ? (k % n) * n + k / n : k;
        difference = std::max(difference, std::abs(x[k] - y[other]));
    }
    const double largest = largestOf(y);
    return difference == 0 ? 0 : difference / largest;
}

/// How far `inverse` is from meeting the four conditions of the pseudo-inverse of `matrix`, A P A
/// = A, P A P = P, and A P and P A symmetric, each relative to the largest magnitude of its side.
/// Not finite for a value that is not.
double pseudoInverseError(const Matrix& matrix, const Matrix& inverse) {
    const int h = matrix.size().height;
    const int w = matrix.size().width;
    const std::vector<double> a(matrix.data(), matrix.data() + matrix.size().area());
    const std::vector<double> p(inverse.data(), inverse.data() + inverse.size().area());
    const std::vector<double> ap = product(a, p, h, w, h);
    const std::vector<double> pa = product(p, a, w, h, w);
    return std::max({relativeDifference(product(ap, a, h, h, w), a, w, false),
                     relativeDifference(product(pa, p, w, w, h), p, h, false),
                     relativeDifference(ap, ap, h, true), relativeDifference(pa, pa, w, true)});
}

PointF linearPart(const Matrix& matrix, const PointF& vector) {
    return {matrix[0] * vector.x + matrix[1] * vector.y,
            matrix[3] * vector.x + matrix[4] * vector.y};
}

PointF affinePart(const Matrix& matrix, const PointF& point) {
    return linearPart(matrix, point) + PointF(matrix[2], matrix[5]);
}

constexpr const char* NOT_AFFINE = "applyAffineTransformation(): matrix size is not 3x2 or 3x3.";

}  // namespace

float getLength(const PointF& vector) {
    // At unit scale the square neither overflows nor underflows; a power of two changes no bit.
    const int exponent = unitExponent({vector.x, vector.y});
    const PointF unit = scaled(vector, exponent);
    return std::ldexp(std::sqrt(dot(unit, unit)), -exponent);
}

PointF getOrthogonal(const PointF& vector) {
    return {-vector.y, vector.x};
}

float getAngle(const PointF& from, const PointF& to) {
    const PointF a = normalized(from);
    const PointF b = normalized(to);
    if (a == PointF() || b == PointF()) {
        return 0;
    }
    return static_cast<float>(std::atan2(double{cross(a, b)}, double{dot(a, b)}));
}

PointF rotate(const PointF& point, float angle) {
    const auto cosine = static_cast<float>(std::cos(double{angle}));
    const auto sine = static_cast<float>(std::sin(double{angle}));
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

Rect rotateRect(const Rect& rect, float angle) {
    const int64_t centerX = (int64_t{rect.left} + rect.right) / 2;
    const int64_t centerY = (int64_t{rect.top} + rect.bottom) / 2;
    Rect box(maxValue<int>(), maxValue<int>(), minValue<int>(), minValue<int>());
    for (const int x : {rect.left, rect.right}) {
        for (const int y : {rect.top, rect.bottom}) {
            const PointF offset = rotate(PointF(x - centerX, y - centerY), angle);
            const Point corner = truncated(PointF(centerX, centerY) + offset);
            box = Rect(std::min(box.left, corner.x), std::min(box.top, corner.y),
                       std::max(box.right, corner.x), std::max(box.bottom, corner.y));
        }
    }
    return box;
}

PointF projectPointOnLine(const PointF& point, const PointF& linePoint, const PointF& direction) {
    const PointF unit = normalized(direction);
    return linePoint + unit * dot(point - linePoint, unit);
}

float getSignedDistanceToLine(const PointF& point, const PointF& linePoint,
                              const PointF& direction) {
    return cross(normalized(direction), point - linePoint);
}

bool intersectLines(const PointF& point1, const PointF& direction1, const PointF& point2,
                    const PointF& direction2, PointF& intersection) {
    // The sine of the angle between the directions, so that their lengths do not count. In double,
    // where the products are exact and neither overflow nor underflow.
    const double denominator =
        double{direction1.y} * direction2.x - double{direction1.x} * direction2.y;
    if (!(std::abs(denominator) > MIN_SINE * lengthOf(direction1) * lengthOf(direction2))) {
        return false;
    }
    const double t = (double{direction2.x} * (double{point2.y} - point1.y) -
                      double{direction2.y} * (double{point2.x} - point1.x)) /
                     denominator;
    const double x = point1.x + t * direction1.x;
    const double y = point1.y + t * direction1.y;
    if (!(std::abs(x) <= maxValue<float>() && std::abs(y) <= maxValue<float>())) {
        return false;
    }
    intersection = PointF(static_cast<float>(x), static_cast<float>(y));
    return true;
}

bool makeCircleThrough3Points(const PointF& a, const PointF& b, const PointF& c, PointF& center,
                              float& radius) {
    // From the points themselves, in double, rather than from float bisectors: the sides of float
    // points are exact there but for points of far apart magnitudes, and so is twice the signed
    // area to its last bits, however thin the triangle. Then the centre's error stays a rounding
    // of the radius, and only collinear points have no circle. The sides are taken from the corner
    // opposite the longest one, which two points that lie close beside a far one do not lose.
    bool isExact = true;
    const auto side = [&isExact](const PointF& from, const PointF& to) {
        const double x = double{to.x} - from.x;
        const double y = double{to.y} - from.y;
        isExact = isExact && differenceError(to.x, from.x, x) == 0 &&
                  differenceError(to.y, from.y, y) == 0;
        return std::pair(x, y);
    };
    const auto square = [](const std::pair<double, double>& v) {
        return v.first * v.first + v.second * v.second;
    };
    const PointF* corners[] = {&a, &b, &c};
    const double opposite[] = {square(side(b, c)), square(side(c, a)), square(side(a, b))};
    const int k = static_cast<int>(std::max_element(opposite, opposite + 3) - opposite);
    const PointF& origin = *corners[k];
    const auto [ux, uy] = side(origin, *corners[(k + 1) % 3]);
    const auto [vx, vy] = side(origin, *corners[(k + 2) % 3]);
    const double area = 2 * determinant(ux, uy, vx, vy);
    // Exact sides give an area that is 0 exactly for collinear points. Rounded ones move it by up
    // to twice their roundings of its products: an area within that may be of collinear points.
    const double sideRounding = isExact ? 0
                                        : 4 * std::numeric_limits<double>::epsilon() *
                                              (std::abs(ux * vy) + std::abs(uy * vx));
    if (!(std::abs(area) > sideRounding)) {
        return false;
    }
    const double uu = ux * ux + uy * uy;
    const double vv = vx * vx + vy * vy;
    const double x = (vy * uu - uy * vv) / area;
    const double y = (ux * vv - vx * uu) / area;
    const double centerX = origin.x + x;
    const double centerY = origin.y + y;
    const double length = std::sqrt(x * x + y * y);
    const double largest = maxValue<float>();
    if (!(std::abs(centerX) <= largest && std::abs(centerY) <= largest && length <= largest)) {
        return false;
    }
    center = PointF(static_cast<float>(centerX), static_cast<float>(centerY));
    // The circle's own radius: the rounded centre may lie off it by more than a small one.
    radius = static_cast<float>(length);
    return true;
}

float getPositionPointOnSegment(const PointF& point, const PointF& start, const PointF& end) {
    // A ratio of lengths, worked at the scale of the segment so that no square leaves the floats.
    const int exponent = unitExponent({end.x - start.x, end.y - start.y});
    const PointF segment = scaled(end - start, exponent);
    const float length = getLength(segment);
    return length == 0 ? 0 : dot(scaled(point - start, exponent), segment / length) / length;
}

PointF getNearestPointOnSegment(const PointF& point, const PointF& start, const PointF& end) {
    const float t = std::clamp(getPositionPointOnSegment(point, start, end), 0.f, 1.f);
    return end * t + start * (1 - t);
}

float getTriangleArea(const PointF* points) {
    return 0.5f * cross(points[1] - points[0], points[2] - points[0]);
}

float getQuadArea(const PointF* points) {
    const PointF diagonal = points[2] - points[0];
    return 0.5f * (cross(points[1] - points[0], diagonal) + cross(diagonal, points[3] - points[0]));
}

float getPolylineArea(const std::vector<PointF>& points) {
    float sum = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        sum += cross(points[k - 1], points[k]);
    }
    return points.size() < 3 ? 0 : 0.5f * sum;
}

bool isPointInsideShape(const PointF& point, const std::vector<PointF>& shape, float tolerance) {
    float lowest = maxValue<float>();
    float highest = minValue<float>();
    bool hasEdge = false;
    for (size_t i = 0; i < shape.size(); ++i) {
        // An edge of no length, as a closed polygon's last one, has no side to be on.
        const PointF edge = shape[(i + 1) % shape.size()] - shape[i];
        if (edge == PointF()) {
            continue;
        }
        hasEdge = true;
        const float distance = getSignedDistanceToLine(point, shape[i], edge);
        lowest = std::min(lowest, distance);
        highest = std::max(highest, distance);
    }
    if (!hasEdge) {
        // A single vertex, however often repeated, is at distance 0 from every point.
        return !shape.empty();
    }
    return (lowest >= 0) == (highest >= 0) || std::abs(lowest) < tolerance ||
           std::abs(highest) < tolerance;
}

bool isShapeConvex(const std::vector<PointF>& shape, float tolerance) {
    const size_t n = shape.size();
    // A vertex that repeats the one before it, as a closed polygon's last one does, decides
    // nothing; the others are judged against the nearest vertices that differ from them.
    const auto isRepeat = [&](size_t i) { return shape[i] == shape[(i + n - 1) % n]; };
    size_t corners = 0;
    for (size_t i = 0; i < n; ++i) {
        corners += isRepeat(i) ? 0 : 1;
    }
    bool bulgesLeft = false;
    bool bulgesRight = false;
    for (size_t i = 0; i < n && corners >= 4; ++i) {
        if (isRepeat(i)) {
            continue;
        }
        size_t next = (i + 1) % n;
        while (shape[next] == shape[i]) {
            next = (next + 1) % n;
        }
        const PointF& before = shape[(i + n - 1) % n];
        const float distance = getSignedDistanceToLine(shape[i], before, shape[next] - before);
        if (!(std::abs(distance) < tolerance)) {
            (distance >= 0 ? bulgesLeft : bulgesRight) = true;
        }
    }
    return !bulgesLeft || !bulgesRight;
}

PointF applyHomography(const PointF& point, const Matrix& matrix) {
    ZR_ASSERT(matrix.size() == Size(3, 3), "applyHomography(): matrix size is not 3x3.");
    return affinePart(matrix, point) *
           (1 / (matrix[6] * point.x + matrix[7] * point.y + matrix[8]));
}

PointF applyAffineTransformation(const PointF& point, const Matrix& matrix) {
    ZR_ASSERT(matrix.size() == Size(3, 2) || matrix.size() == Size(3, 3), NOT_AFFINE);
    return affinePart(matrix, point);
}

PointF applyAffineTransformationToVec(const PointF& vector, const Matrix& matrix) {
    ZR_ASSERT(matrix.size() == Size(3, 2) || matrix.size() == Size(3, 3), NOT_AFFINE);
    return linearPart(matrix, vector);
}

Matrix scaleTransformArgument(float scale, const Matrix& _transform) {
    ZR_ASSERT(!_transform.isEmpty(), "Matrix should not be empty");
    ZR_ASSERT_EQ(_transform.size(), Size(3, 3));
    Matrix scaled = _transform;
    scaled[2] *= scale;
    scaled[5] *= scale;
    scaled[6] /= scale;
    scaled[7] /= scale;
    return scaled;
}

Matrix pseudoInverse2x2(const Matrix& matrix) {
    ZR_ASSERT_EQ(matrix.size(), Size(2, 2));
    const int exponent = unitExponent({matrix[0], matrix[1], matrix[2], matrix[3]});
    const PointF a = scaled(PointF(matrix[0], matrix[2]), exponent);
    const PointF b = scaled(PointF(matrix[1], matrix[3]), exponent);
    // Columns that are independent, however their lengths differ, give the inverse itself, found in
    // double, where the determinant of float columns is exact.
    const double det = double{a.x} * b.y - double{b.x} * a.y;
    double values[4] = {};
    if (std::abs(det) > MIN_SINE * lengthOf(a) * lengthOf(b)) {
        values[0] = b.y / det;
        values[1] = -b.x / det;
        values[2] = -a.y / det;
        values[3] = a.x / det;
    } else {
        // Greville's recursion over the columns a and b for a matrix of rank 1 or 0, at unit scale,
        // where its tests of a squared length against epsilon are relative to the matrix.
        const PointF aInverse = dot(a, a) < EPSILON ? PointF() : a / dot(a, a);
        const float d = dot(aInverse, b);
        const PointF c = b - a * d;
        const PointF lower = dot(c, c) < EPSILON ? aInverse * d / (1 + d * d) : c / dot(c, c);
        const PointF upper = aInverse - lower * d;
        values[0] = upper.x;
        values[1] = upper.y;
        values[2] = lower.x;
        values[3] = lower.y;
    }
    float result[4];
    for (int k = 0; k < 4; ++k) {
        const double value = std::ldexp(values[k], exponent);
        // A pseudo-inverse beyond the floats is none.
        if (!(std::abs(value) <= maxValue<float>())) {
            return Matrix().makeZero(2);
        }
        result[k] = static_cast<float>(value);
    }
    return {Size(2, 2), result};
}

Matrix pseudoInverseIterative(const Matrix& matrix) {
    constexpr float DAMPING = 0.01f;
    // Below this fraction of the largest diagonal element of the Gram matrix the damping drowns in
    // its rounding, and the damped matrix may be singular.
    constexpr float MIN_DAMPING = 0x1p-20f;
    // Within this error of the four conditions a result counts as the pseudo-inverse.
    constexpr double TOLERANCE = 1e-3;
    constexpr int MAX_FURTHER_REFINEMENTS = 8;
    const Matrix transposed = matrix.transpose();
    if (!detail::allFinite(matrix.data(), matrix.size().area())) {
        return Matrix().makeZero(transposed.size());
    }
    // A damping of 0.01 in the matrix's own units gives the pseudo-inverse for most matrices; it is
    // kept wherever it is the nearer of the two starts.
    const Matrix plain = refinedInverse(matrix, DAMPING);
    const double plainError = pseudoInverseError(matrix, plain);
    // The other is worked at unit scale, where the damping of a matrix of about 1 is 0.01: the
    // pseudo-inverse of 2^e A is 2^-e times that of A. A larger matrix keeps 0.01 in its own units
    // while floats resolve it beside the matrix; a smaller one is damped as one of unit scale, or
    // the damping would swamp it.
    const int exponent = unitExponent(matrix.data(), matrix.size().area());
    const Matrix unit = scaledBy(matrix, exponent);
    const Matrix gram = unit.transpose() * unit;
    float largest = 0;
    for (int i = 0; i < gram.size().width; ++i) {
        largest = std::max(largest, gram.row(i)[i]);
    }
    const float damping =
        std::max(exponent > 0 ? DAMPING : std::ldexp(DAMPING, 2 * exponent), MIN_DAMPING * largest);
    Matrix inverse = refinedInverse(unit, damping);
    double error = pseudoInverseError(unit, inverse);
    // The larger damping may leave three refinements short of the pseudo-inverse, and floats may
    // keep them from it; further ones are made in double, each squaring the error of a start that
    // converges, and taken only while they get closer.
    for (int i = 0; i < MAX_FURTHER_REFINEMENTS && error > TOLERANCE; ++i) {
        const Matrix further = refinedInDouble(inverse, unit);
        const double furtherError = pseudoInverseError(unit, further);
        if (!(furtherError < error)) {
            break;
        }
        inverse = further;
        error = furtherError;
    }
    // Of the two starts, the one nearer the pseudo-inverse.
    if (plainError < error) {
        return plain;
    }
    // Back at the matrix's scale a tiny matrix may have a pseudo-inverse beyond the floats: none.
    const Matrix result = scaledBy(inverse, exponent);
    return detail::allFinite(result.data(), result.size().area())
               ? result
               : Matrix().makeZero(result.size());
}

void getBaryCoordsN(int n, const PointF& point, const PointF* corners, float* weights) {
    ZR_ASSERT_GE(n, 1);
    const PointF& last = corners[n - 1];
    Matrix edges(Size(n - 1, 2));
    float largest = 0;
    for (int i = 0; i < n - 1; ++i) {
        edges.row(0)[i] = corners[i].x - last.x;
        edges.row(1)[i] = corners[i].y - last.y;
        largest = std::max({largest, std::abs(edges.row(0)[i]), std::abs(edges.row(1)[i])});
    }
    // The weights do not change with the scale of the corners; at unit scale the products of the
    // edges neither overflow nor underflow, and a power of two changes no bit of them.
    const int exponent = unitExponent({largest});
    for (int i = 0; i < edges.size().area(); ++i) {
        edges[i] = std::ldexp(edges[i], exponent);
    }
    const Matrix inverse = pseudoInverse2x2(edges * edges.transpose());
    const Matrix solution = (inverse * edges).transpose() * Matrix(scaled(point - last, exponent));
    float sum = 0;
    for (int i = 0; i < n - 1; ++i) {
        weights[i] = solution[i];
        sum += solution[i];
    }
    weights[n - 1] = 1 - sum;
}

void getBaryCoordsTriangle(const PointF& point, const PointF* corners, float* weights) {
    getBaryCoordsN(3, point, corners, weights);
}

void getBaryCoordsQuad(const PointF& point, const PointF* corners, float* weights) {
    getBaryCoordsN(4, point, corners, weights);
}

}  // namespace ZR
