/*
 * Checks plane geometry on lines, circles, shapes, transforms, pseudo-inverses and barycentric
 * weights. Much of it concerns floats at their limits: the same figure at very different scales,
 * nearly parallel lines, thin triangles, and results too large for a float. Expected values come
 * from figures simple enough to solve by hand, from exact arithmetic, or from a second computation
 * in doubles. Functions that can fail return false and must leave their outputs as they were;
 * pseudo-inverses that do not fit in floats come back as zeros.
 */
#include "ZR_GeometryUtilities2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Math.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

// Side 2, corners in order around the square. The area and weight functions below take its first
// three or four corners through `data()`.
const std::vector<PointF> SQUARE = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};

TEST(Geometry, ProjectsIntersectsAndTurns) {
    // A line is a point and a direction, a segment two end points. Projecting (0, 2) on the line
    // through (5, 5) along (3, 3) moves by -4/3 of the direction, to (1, 1). A zero direction
    // yields the line's own point.
    const std::pair<PointF, PointF> cases[] = {
        {rotate(PointF(1, 0), PI / 2), {0, 1}},
        {projectPointOnLine({0, 2}, {5, 5}, {3, 3}), {1, 1}},
        {projectPointOnLine({0, 2}, {5, 5}, {0, 0}), {5, 5}},
        {getNearestPointOnSegment({1, 7}, {0, 0}, {4, 0}), {1, 0}},
        {getNearestPointOnSegment({9, 7}, {0, 0}, {4, 0}), {4, 0}},
        {getNearestPointOnSegment({9, 7}, {2, 2}, {2, 2}), {2, 2}},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_TRUE(isNear(actual, expected));
    }
    PointF center;
    float radius = 0;
    EXPECT_TRUE(makeCircleThrough3Points({0, 0}, {6, 0}, {0, 8}, center, radius));
    // The collinear points must not touch `center` and `radius`, which are checked only after this
    // call and still have to describe the first circle.
    EXPECT_FALSE(makeCircleThrough3Points({0, 0}, {1, 1}, {2, 2}, center, radius));
    EXPECT_TRUE(isNear(center, {3, 4}));
    EXPECT_FLOAT_EQ(radius, 5);

    // The angle runs from the first vector to the second, here a quarter turn backwards. With a
    // zero vector it is 0.
    EXPECT_FLOAT_EQ(getAngle({0, 3}, {2, 0}), -PI / 2);
    EXPECT_EQ(getAngle({0, 0}, {-1, -1}), 0);
    EXPECT_EQ(getSignedDistanceToLine({9, 3}, {0, 1}, {5, 0}), 2);
    // The centre is (15, 12) and the half sides are 5 and 2, so the turned box reaches (5 + 2) *
    // 0.7071 = 4.95 each way: 10.05 to 19.95 and 7.05 to 16.95. The fractions are dropped.
    EXPECT_EQ(rotateRect(Rect(10, 10, 20, 14), 3 * PI / 4), Rect(10, 7, 19, 16));
}

TEST(Geometry, DecidesAlikeAtEveryScale) {
    for (const int exponent : {-70, -40, -9, 0, 9, 40, 70}) {
        // Powers of two scale floats without rounding, so each round tests the same digits. At
        // 2^70 a squared length overflows a float, and at 2^-70 it falls below the smallest normal
        // one.
        const float scale = std::ldexp(1.f, exponent);
        const auto at = [scale](float x, float y) { return PointF(x, y) * scale; };
        PointF crossing;
        EXPECT_TRUE(intersectLines(at(0, 0), at(0.003f, 0), at(5, -3), at(0, 0.003f), crossing))
            << scale;
        EXPECT_TRUE(isNear(crossing / scale, {5, 0})) << scale;
        EXPECT_FALSE(intersectLines(at(0, 0), at(1, 2), at(5, -3), at(2, 4), crossing)) << scale;
        // A zero direction crosses nothing, whatever the scale.
        EXPECT_FALSE(intersectLines(at(0, 0), at(1, 2), at(5, -3), at(0, 0), crossing)) << scale;

        // Directions of any length have one.
        EXPECT_TRUE(isNear(projectPointOnLine({3, 4}, {0, 0}, at(1e-3f, 0)), {3, 0})) << scale;
        EXPECT_FLOAT_EQ(getSignedDistanceToLine({3, 4}, {0, 0}, at(1e-3f, 0)), 4) << scale;
        EXPECT_FLOAT_EQ(getAngle(at(1e-3f, 0), at(0, 1e-3f)), PI / 2) << scale;
        EXPECT_FLOAT_EQ(getLength(at(3, 4)), 5 * scale) << scale;
        EXPECT_FLOAT_EQ(getPositionPointOnSegment(at(1, 7), at(0, 0), at(4, 0)), 0.25f) << scale;
    }
    PointF center;
    float radius = 0;
    // The right angle is at (10, 10), so the centre is the middle of the opposite side. Floats
    // near 10 lie about 1e-6 apart, which the tolerance of 1e-5 has to allow for.
    EXPECT_TRUE(makeCircleThrough3Points({10, 10}, {10.003f, 10}, {10, 10.003f}, center, radius));
    EXPECT_TRUE(isNear(center, {10.0015f, 10.0015f}, 1e-5f));
    EXPECT_NEAR(radius, 0.0015f * std::sqrt(2.f), 1e-5f);
}

TEST(Geometry, PseudoInversesHoldAtEveryScale) {
    for (const float scale : {1e-20f, 1e-4f, 1.f, 1e20f}) {
        const float values[] = {2 * scale, 0, 0, scale};
        // The inverse of diag(2s, s) is diag(1 / 2s, 1 / s), so multiplying by the scale gives 0.5
        // and 1. At 1e20 the determinant of 2e40 would not fit in a float.
        const Matrix inverse = pseudoInverse2x2(Matrix(Size(2, 2), values));
        EXPECT_NEAR(inverse[0] * scale, 0.5f, 1e-4f) << scale;
        EXPECT_NEAR(inverse[3] * scale, 1, 1e-4f) << scale;
        EXPECT_EQ(inverse[1], 0);
        EXPECT_EQ(inverse[2], 0);

        const PointF corners[] = {{0, 0}, {scale, 0}, {0, scale}};
        float weights[3];
        getBaryCoordsTriangle(PointF(scale, scale) * 0.25f, corners, weights);
        EXPECT_TRUE(isNear({weights[1], weights[2]}, {0.25f, 0.25f})) << scale;
        EXPECT_NEAR(weights[0], 0.5f, 1e-5f) << scale;
    }
    for (const float scale : {0.01f, 0.02f}) {
        const PointF corners[] = {{0, 0}, {scale, 0}, {0, scale}};
        float weights[3];
        getBaryCoordsTriangle(PointF(scale, scale) * 0.25f, corners, weights);
        EXPECT_NEAR(weights[0], 0.5f, 1e-5f) << scale;
    }

    const float withNan[] = {1, NAN, 3, 4};
    // A NaN anywhere in the input gives a matrix of zeros. The texts are compared, which covers
    // the size as well as the values.
    EXPECT_EQ(toStr(pseudoInverseIterative(Matrix(Size(2, 2), withNan))),
              toStr(Matrix().makeZero(2)));

    // A P A = A for matrices of pixels, a singular one among them, and one far below 1.
    const float pixels[] = {640, 0, 320, 0, 480, 240};
    const float singular[] = {100, 200, 50, 100};
    const float small[] = {1e-3f, 2e-3f, 3e-3f, 4e-3f, 5e-3f, 6e-3f};
    for (const Matrix& matrix :
         {Matrix(Size(3, 2), pixels), Matrix(Size(2, 2), singular), Matrix(Size(2, 3), small)}) {
        // This identity holds for singular matrices too, where `pseudoInverseIterative(matrix) *
        // matrix` is not the identity.
        const Matrix twice = matrix * pseudoInverseIterative(matrix) * matrix;
        const float largest =
            *std::max_element(matrix.data(), matrix.data() + matrix.size().area());
        for (int k = 0; k < matrix.size().area(); ++k) {
            // The tolerance shrinks with the matrix: for the small one, whose largest element is
            // 6e-3, it is 6e-5. A fixed 1e-2 would accept zeros there.
            EXPECT_NEAR(twice[k], matrix[k], 1e-2f * std::min(largest, 1.f)) << toStr(matrix);
        }
    }
}

TEST(Geometry, CrossesLinesThatAreNotParallelWithinFloatRounding) {
    struct Case {
        PointF point1, direction1, point2, direction2, crossing;
    };
    // In the first case the second line starts at height 1 and rises 0.001 per 1000, so it meets
    // height 0 at x = -1e6.
    const Case cases[] = {
        {{0, 0}, {1000, 0}, {0, 1}, {1000, 0.001f}, {-1e6f, 0}},
        {{0, 0}, {100, 0}, {0, 1}, {100, 0.0005f}, {-2e5f, 0}},
        {{0, 0}, {0.003f, 0}, {5, -3}, {0, 0.003f}, {5, 0}},
    };
    for (const Case& c : cases) {
        PointF crossing;
        ASSERT_TRUE(intersectLines(c.point1, c.direction1, c.point2, c.direction2, crossing))
            << c.direction2;
        EXPECT_TRUE(isNear(crossing, c.crossing, 1e-5f * getLength(c.crossing))) << crossing;
        // Parallel within the rounding of float directions, or crossing beyond the floats.
        EXPECT_FALSE(intersectLines(c.point1, c.direction1, c.point2, c.direction1 * 3, crossing));
        // A tilt of 1e-9 is below what float directions resolve, about 1e-7, and counts as
        // parallel. The slope of 1e-6 in the first case does not.
        EXPECT_FALSE(intersectLines(c.point1, c.direction1, c.point2,
                                    c.direction1 + PointF(0, 1e-9f * getLength(c.direction1)),
                                    crossing));
    }
    PointF center;
    float radius = 0;
    // The first two points put the centre at x = 500. Equal distance to the third gives 1500^2 -
    // 500^2 = 0.01 * y, up to a negligible term, so y is 2e8.
    ASSERT_TRUE(makeCircleThrough3Points({0, 0}, {1000, 0}, {2000, 0.005f}, center, radius));
    EXPECT_NEAR(center.x, 500, 1e-3f * 500);
    EXPECT_NEAR(center.y, 2e8f, 1e-3f * 2e8f);
    EXPECT_NEAR(radius, 2e8f, 1e-3f * 2e8f);

    // Centres that floats hold, farther from the points than the largest float: no circle.
    const PointF far[][3] = {
        {{-0x1.1b4a54p+110f, -0x1.9bf34p+110f},
         {0x1.c82f28p+126f, 0x1.825e28p+126f},
         {-0x1.ac22dap+106f, -0x1.229ab8p+106f}},
        {{0x1.4994dap+105f, -0x1.e6b0dp+106f},
         {0x1.81b09p+106f, -0x1.54496cp+107f},
         {-0x1.da90d6p+106f, 0x1.29e32p+104f}},
        {{-0x1.63d22ap+109f, 0x1.2f4e2ap+109f},
         {-0x1.9e0daep+110f, -0x1.0490cp+104f},
         {-0x1.c80c82p+110f, -0x1.fc3e9p+106f}},
    };
    for (const auto& points : far) {
        // Values that none of the calls would produce, to show that a refused circle leaves both
        // outputs alone.
        center = PointF(1, 2);
        radius = 3;
        EXPECT_FALSE(makeCircleThrough3Points(points[0], points[1], points[2], center, radius))
            << center << " " << radius;
        EXPECT_EQ(center, PointF(1, 2));
        EXPECT_EQ(radius, 3);
    }
}

TEST(Geometry, FindsTheCircleOfThreePointsThatAreNotCollinear) {
    // Centres and radii of the exact points, worked out in rationals.
    struct Case {
        PointF a, b, c;
        // Doubles, because an exact centre such as 2^23 + 0.5 is not a float.
        double centerX, centerY, radius;
    };
    // For the needle, equal distance to the first two points gives 2^40 = 2^-20 - 2^-9 * y, hence
    // y = 2^-11 - 2^49.
    const Case cases[] = {
        // A needle whose bisectors are parallel within the rounding of float directions.
        {{0, 0}, {0x1p20f, 0x1p-10f}, {0x1p21f, 0}, 0x1p20, 0x1p-11 - 0x1p49, 0x1p49},
        // Far from the origin, where the midpoints of the sides are no floats.
        {{0x1p23f, 0x1p23f},
         {0x1p23f + 1, 0x1p23f},
         {0x1p23f, 0x1p23f + 1},
         0x1p23 + 0.5,
         0x1p23 + 0.5,
         std::sqrt(0.5)},
        // Two points close beside a far one, the far one first and last.
        {{-0x1.e71c2ep-18f, -0x1.2e88fep+40f},
         {0x1.994798p+83f, 0x1.1e3914p+21f},
         {-0x1.e8843ap+6f, 0x1.3e1b7p-50f},
         7.731074252308848e+24,
         725997179334191.9,
         7.731074252308848e+24},
        {{-0x1.49028p+73f, -0x1.a288c8p+45f},
         {0x1.c0bdp+52f, 0x1.739d28p+89f},
         {0x1.1dec4p-15f, -0x1.24e6f8p+65f},
         1.5562325698855196e+24,
         4.4925360737875785e+26,
         4.4925634500819286e+26},
    };
    for (const Case& c : cases) {
        PointF center;
        float radius = 0;
        EXPECT_TRUE(makeCircleThrough3Points(c.a, c.b, c.c, center, radius)) << c.b;
        // The centre to its own rounding, the radius to that of a float.
        const auto tolerance = [&](double value) {
            // For the centre at 2^23 + 0.5, the second term is 8388608.5 * 1.19e-7, about 1: one
            // float step there. Without it, a correctly rounded centre would fail against the
            // radius of 0.7.
            return 1e-6 * c.radius + std::abs(value) * std::numeric_limits<float>::epsilon();
        };
        EXPECT_NEAR(center.x, c.centerX, tolerance(c.centerX)) << c.b;
        EXPECT_NEAR(center.y, c.centerY, tolerance(c.centerY)) << c.b;
        EXPECT_NEAR(radius, c.radius, 1e-6 * c.radius) << c.b;
    }
}

TEST(Geometry, FindsNoCircleOfCollinearPointsOfFarApartMagnitudes) {
    // On lines through the origin, a far point and a near one, whose sides doubles round.
    const PointF cases[][3] = {
        {{0x1.22p+48f, 0x1.b3p+49f}, {0x1.02p-4f, 0x1.83p-3f}, {0, 0}},
        {{0x1.06p+46f, -0x1.89p+47f}, {0, 0}, {0x1.aap-2f, -0x1.3f8p+0f}},
        {{0, 0}, {0x1.44p+47f, 0x1.e6p+48f}, {0x1.9ap-4f, 0x1.338p-2f}},
        {{0x1.86p+38f, 0x1.248p+40f}, {0, 0}, {0x1.52p-6f, 0x1.fbp-5f}},
    };
    // In each case the far and the near point satisfy y = 3x or y = -3x exactly. Their difference
    // needs more than the 53 bits of a double, so rounded sides no longer look quite parallel, and
    // yet no circle may be reported.
    for (const auto& points : cases) {
        PointF center(7, 7);
        float radius = 7;
        EXPECT_FALSE(makeCircleThrough3Points(points[0], points[1], points[2], center, radius))
            << points[0] << points[1];
        EXPECT_EQ(center, PointF(7, 7));
        EXPECT_EQ(radius, 7);
    }
}

TEST(Geometry, BarycentricWeightsOfThinTriangles) {
    // Corners (0, 0), (length, 0), (0, height), at a quarter of each side.
    const std::pair<float, float> sizes[] = {{100, 1}, {640, 4},  {1000, 10},     {300, 1},
                                             {1, 100}, {1e4f, 1}, {0.01f, 0.01f}, {0.02f, 0.02f}};
    for (const auto& [length, height] : sizes) {
        const PointF corners[] = {{0, 0}, {length, 0}, {0, height}};
        float weights[3];
        // For any length and height the point is a quarter of the way along both sides from the
        // first corner, so the weights are 1/2, 1/4 and 1/4.
        getBaryCoordsTriangle({length / 4, height / 4}, corners, weights);
        EXPECT_NEAR(weights[0], 0.5f, 1e-4f) << length << " x " << height;
        EXPECT_NEAR(weights[1], 0.25f, 1e-4f) << length << " x " << height;
        EXPECT_NEAR(weights[2], 0.25f, 1e-4f) << length << " x " << height;
    }
    // Columns of any lengths, as long as they are independent, give the inverse.
    struct Case {
        float matrix[4];
        float inverse[4];
    };
    // Rows come first: the third case is 1e4, 1 over 0, 1. The last two lie on either side of the
    // largest float, about 3.4e38: 1 / 3e-39 = 3.3e38 still fits, while 1 / 1e-39 does not and
    // gives zeros.
    const Case cases[] = {
        {{1e4f, 0, 0, 1}, {1e-4f, 0, 0, 1}},
        {{1, 0, 0, 1e-6f}, {1, 0, 0, 1e6f}},
        {{1e4f, 1, 0, 1}, {1e-4f, -1e-4f, 0, 1}},
        {{1, 1, 1, 1}, {0.25f, 0.25f, 0.25f, 0.25f}},  // rank 1: the pseudo-inverse
        {{3e-39f, 0, 0, 3e-39f}, {1 / 3e-39f, 0, 0, 1 / 3e-39f}},
        {{1e-39f, 0, 0, 1e-39f}, {0, 0, 0, 0}},  // beyond the floats
    };
    for (const Case& c : cases) {
        const Matrix inverse = pseudoInverse2x2(Matrix(Size(2, 2), c.matrix));
        for (int k = 0; k < 4; ++k) {
            // The tolerance is relative, so an expected 0 has to be met exactly.
            EXPECT_NEAR(inverse[k], c.inverse[k], 1e-5f * std::abs(c.inverse[k])) << k;
        }
    }
}

TEST(Geometry, IterativePseudoInverseIsThePseudoInverse) {
    // A rank-1 matrix whose pseudo-inverse is its transpose over 62500.
    const float singular[] = {100, 200, 50, 100};
    const Matrix inverse = pseudoInverseIterative(Matrix(Size(2, 2), singular));
    const float expected[] = {0.0016f, 0.0008f, 0.0032f, 0.0016f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(inverse[k], expected[k], 1e-6f * expected[k]) << toStr(inverse);
    }
    // Two rows of full rank: their pseudo-inverse is A^T (A A^T)^-1. Affine maps of pixels, and a
    // small matrix that the damping of its own units would leave off by 1e-4.
    const std::vector<std::vector<float>> wide = {
        {7.35024452f, 3.52564788f, 40.8598404f, -3.52564788f, 7.35024452f, 76.9794998f},
        {640, 0, 320, 0, 480, 240},
        {0.5f, -0.2f, 600, 0.2f, 0.5f, 470},
        {3, 0, 1, 0, 3, 2},
        {-0.024f, 0.074f, -0.097f, 0.048f, -0.019f, 0.073f, -0.012f, 0.024f, 0.098f, -0.051f},
    };
    for (const std::vector<float>& values : wide) {
        // Each list holds two rows one after the other, so its length has to be even.
        const int width = static_cast<int>(values.size()) / 2;
        const Matrix matrix(Size(width, 2), values.data());
        const Matrix pseudo = pseudoInverseIterative(matrix);
        double gram[4] = {};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                for (int k = 0; k < width; ++k) {
                    // Widened before multiplying, so that the reference does not carry the float
                    // rounding it is meant to measure.
                    gram[i * 2 + j] += double{values[i * width + k]} * values[j * width + k];
                }
            }
        }
        // Not zero, because the two rows of each matrix are independent. A list of dependent rows
        // could not be added here.
        const double det = gram[0] * gram[3] - gram[1] * gram[2];
        const double inverse[] = {gram[3] / det, -gram[1] / det, -gram[2] / det, gram[0] / det};
        double largest = 0;
        double error = 0;
        for (int k = 0; k < width; ++k) {
            for (int j = 0; j < 2; ++j) {
                // Element (k, j) of A^T (A A^T)^-1: column k of the matrix times column j of the
                // inverse. `values[width + k]` is the second row.
                const double exact = values[k] * inverse[j] + values[width + k] * inverse[2 + j];
                largest = std::max(largest, std::abs(exact));
                error = std::max(error, std::abs(exact - pseudo.row(k)[j]));
            }
        }
        // The largest error is set against the largest element, not each against its own, as
        // elements near zero come from cancelling terms and have no small relative error.
        EXPECT_LT(error / largest, 1e-5) << toStr(matrix) << toStr(pseudo);
    }
    // The pseudo-inverse of a matrix below the smallest normal float is still a float.
    const Matrix tiny = pseudoInverseIterative(Matrix().makeIdentity(2) * 3e-39f);
    EXPECT_NEAR(tiny[0], 1 / 3e-39f, 1e-3f / 3e-39f);
    EXPECT_NEAR(tiny[3], 1 / 3e-39f, 1e-3f / 3e-39f);
    EXPECT_EQ(tiny[1], 0);

    // Where it is beyond the floats, zeros, as from `pseudoInverse2x2`.
    struct Case {
        Size size;
        std::vector<float> matrix;
        std::vector<float> inverse;
    };
    // A row of two equal values v has the pseudo-inverse 1 / 2v twice: 5e37 for 1e-38, but 5e39
    // for 1e-40, which is beyond the floats.
    const Case cases[] = {
        {Size(1, 1), {1e-42f}, {0}},
        {Size(2, 2), {1e-42f, 0, 0, 1e-42f}, {0, 0, 0, 0}},
        {Size(2, 1), {1e-40f, 1e-40f}, {0, 0}},
        {Size(1, 1), {1e-45f}, {0}},
        {Size(1, 1), {1e-38f}, {1e38f}},
        {Size(2, 1), {1e-38f, 1e-38f}, {5e37f, 5e37f}},
        {Size(2, 2), {2e-20f, 0, 0, 4e-20f}, {5e19f, 0, 0, 2.5e19f}},
    };
    for (const Case& c : cases) {
        const Matrix pseudo = pseudoInverseIterative(Matrix(c.size, c.matrix.data()));
        // The pseudo-inverse swaps width and height. This has to hold before the loop, which uses
        // the element count to index `c.inverse`.
        ASSERT_EQ(pseudo.size(), Size(c.size.height, c.size.width));
        for (int k = 0; k < pseudo.size().area(); ++k) {
            EXPECT_NEAR(pseudo[k], c.inverse[k], 1e-5f * std::abs(c.inverse[k]))
                << c.matrix[0] << " at " << k;
        }
    }
}

TEST(Geometry, MeasuresAndTestsShapes) {
    EXPECT_EQ(getTriangleArea(SQUARE.data()), 2);
    EXPECT_EQ(getQuadArea(SQUARE.data()), 4);
    // Three edges add (-2 + 6 + 6) / 2 = 5. The missing edge from the last corner to the first
    // would add -1 and give the square's 4.
    EXPECT_EQ(getPolylineArea(SQUARE), 5);  // Not closed.

    // Reversed corners must give the same answer, so callers need not care about the winding.
    EXPECT_TRUE(isPointInsideShape({2, 2}, {SQUARE.rbegin(), SQUARE.rend()}, 0));
    // The point is 0.2 outside the right edge, so a margin of 0.1 leaves it out and 0.3 takes it
    // in.
    EXPECT_FALSE(isPointInsideShape({3.2f, 2}, SQUARE, 0.1f));
    EXPECT_TRUE(isPointInsideShape({3.2f, 2}, SQUARE, 0.3f));
    // An empty shape contains nothing, even with a margin.
    EXPECT_FALSE(isPointInsideShape({0, 0}, {}, 1));

    // The second corner dents the bottom edge by 0.2, which passes as convex only with a larger
    // tolerance.
    const std::vector<PointF> dented = {{0, 0}, {2, 0.2f}, {4, 0}, {2, 4}};
    EXPECT_FALSE(isShapeConvex(dented, 0.1f));
    EXPECT_TRUE(isShapeConvex(dented, 0.3f));
}

TEST(Geometry, AClosedShapeIsTheShape) {
    // The last corner repeats the first, which adds an edge of length zero. Such an edge has no
    // direction and must affect neither test, in either winding.
    const std::vector<PointF> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const std::vector<PointF> arrow = {{0, 0}, {5, 2}, {10, 0}, {5, 10}, {0, 0}};
    for (const auto& shape : {square, std::vector<PointF>(square.rbegin(), square.rend())}) {
        EXPECT_TRUE(isPointInsideShape({5, 5}, shape, 0));
        EXPECT_FALSE(isPointInsideShape({11, 5}, shape, 0));
        EXPECT_TRUE(isShapeConvex(shape, 0));
    }
    for (const auto& shape : {arrow, std::vector<PointF>(arrow.rbegin(), arrow.rend())}) {
        EXPECT_FALSE(isShapeConvex(shape, 0));
    }
    // The repeated corner in the middle of the list must not count as a bend either.
    EXPECT_TRUE(isShapeConvex({{0, 0}, {4, 0}, {4, 0}, {0, 4}, {0, 0}}, 0));
    EXPECT_TRUE(isPointInsideShape({7, 7}, {{1, 1}, {1, 1}}, 0));
}

TEST(Geometry, AppliesAndRescalesTransforms) {
    const float values[] = {1, 2, 3, 4, 5, 6, 1, 1, 1};
    const Matrix matrix(Size(3, 3), values);
    // The point maps to (8, 20) with a divisor of 1 + 2 + 1 = 4, hence (2, 5).
    EXPECT_TRUE(isNear(applyHomography({1, 2}, matrix), {2, 5}));
    // The rescaled matrix takes points in units three times finer and answers in them too: (3, 6)
    // goes to 3 * (2, 5).
    EXPECT_TRUE(isNear(applyHomography({3, 6}, scaleTransformArgument(3, matrix)), {6, 15}));
    EXPECT_TRUE(isNear(applyAffineTransformation({1, 2}, Matrix(Size(3, 2), values)), {8, 20}));
    // A vector ignores the translation column: (1 + 4, 4 + 10), not (8, 20).
    EXPECT_TRUE(isNear(applyAffineTransformationToVec({1, 2}, matrix), {5, 14}));

    const Matrix tall(Size(2, 3), values);
    EXPECT_ASSERTION(applyAffineTransformation({}, tall), "not 3x2 or 3x3.");
    EXPECT_ASSERTION(scaleTransformArgument(2, tall), "Size(2, 3) != Size(3, 3)");
    EXPECT_ASSERTION(pseudoInverse2x2(tall), "Size(2, 3) != Size(2, 2)");
    // The columns of `tall` are independent, so its pseudo-inverse recovers the vector exactly, up
    // to rounding.
    EXPECT_TRUE(
        isNear(pseudoInverseIterative(tall) * (tall * Matrix(PointF(3, -1))), {3, -1}, 1e-3f));
}

TEST(Geometry, BarycentricWeightsAreTheLeastSolution) {
    float weights[4];
    getBaryCoordsQuad({2, 2}, SQUARE.data(), weights);
    // Many weights give the centre of a square. These have the least sum of squares over the first
    // three, 1/6, 1/3 and 1/6, and the last one, 1/3, completes the sum to 1.
    EXPECT_TRUE(isNear({weights[0], weights[3]}, {1.f / 6, 1.f / 3}));
    getBaryCoordsTriangle({3, 1.5f}, SQUARE.data(), weights);
    EXPECT_TRUE(isNear({weights[1], weights[2]}, {0.75f, 0.25f}));

    const PointF collinear[] = {{2, 2}, {2, 2}, {0, 0}};
    getBaryCoordsTriangle({1, 1}, collinear, weights);
    // The two equal corners share their half evenly, a quarter each, and the third corner takes
    // the rest.
    EXPECT_TRUE(isNear({weights[0], weights[2]}, {0.25f, 0.5f}));
}

}  // namespace
}  // namespace ZR
