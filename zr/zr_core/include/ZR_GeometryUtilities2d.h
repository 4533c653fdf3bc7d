#pragma once

#include <vector>

#include "ZR_BasePoint.h"
#include "ZR_BaseRect.h"
#include "ZR_Matrix.h"

// Plane geometry in single precision. Angles are radians and turn +x toward +y, which is clockwise
// on screen; areas are positive in that sense. A line is a point and a direction of any length.

namespace ZR {

/// Found at unit scale, so that its square neither overflows nor underflows.
float getLength(const PointF& vector);
/// The vector turned by a quarter.
PointF getOrthogonal(const PointF& vector);
/// In -pi to pi; 0 when either vector is zero.
float getAngle(const PointF& from, const PointF& to);

/// About the origin. The overload for the integer `Point` turns the opposite way.
PointF rotate(const PointF& point, float angle);
/// The box around `rect` turned about its centre.
Rect rotateRect(const Rect& rect, float angle);

PointF projectPointOnLine(const PointF& point, const PointF& linePoint, const PointF& direction);
/// Positive on the side that `getOrthogonal(direction)` points to.
float getSignedDistanceToLine(const PointF& point, const PointF& linePoint,
                              const PointF& direction);

/// False, writing nothing, for parallel lines: directions whose angle has a sine below twice the
/// float epsilon, the rounding of float directions, whatever their lengths; or for a crossing
/// beyond the floats.
bool intersectLines(const PointF& point1, const PointF& direction1, const PointF& point2,
                    const PointF& direction2, PointF& intersection);
/// The circle through the three points, found from the points in double, so that any three that are
/// not collinear have theirs, however thin their triangle; `radius` is that circle's, which the
/// rounded `center` may miss by its rounding. False, writing nothing, for collinear points and a
/// circle beyond the floats; points of magnitudes so far apart that their sides round in double
/// count as collinear within that rounding.
bool makeCircleThrough3Points(const PointF& a, const PointF& b, const PointF& c, PointF& center,
                              float& radius);

/// Where `point` projects: 0 at `start`, 1 at `end`. 0 for a segment without length.
float getPositionPointOnSegment(const PointF& point, const PointF& start, const PointF& end);
PointF getNearestPointOnSegment(const PointF& point, const PointF& start, const PointF& end);

float getTriangleArea(const PointF* points);
float getQuadArea(const PointF* points);
/// Does not close the line: repeat the first point at the end.
float getPolylineArea(const std::vector<PointF>& points);

// Shapes may be closed by repeating their first vertex: an edge of no length decides nothing.

/// For a convex shape of either orientation.
bool isPointInsideShape(const PointF& point, const std::vector<PointF>& shape, float tolerance);
/// Ignores vertices closer than `tolerance` to the line through their neighbours. True for fewer
/// than four distinct corners.
bool isShapeConvex(const std::vector<PointF>& shape, float tolerance);

// Transforms. A homography is 3 x 3; an affine matrix has three columns and two or three rows.

PointF applyHomography(const PointF& point, const Matrix& matrix);
PointF applyAffineTransformation(const PointF& point, const Matrix& matrix);
/// Without the translation.
PointF applyAffineTransformationToVec(const PointF& vector, const Matrix& matrix);
/// The same homography for coordinates multiplied by `scale`.
Matrix scaleTransformArgument(float scale, const Matrix& _transform);

/// The inverse when the columns are independent: the sine of their angle, |det| over the product of
/// their lengths, is at least twice the float epsilon, however their lengths differ. Else the
/// pseudo-inverse of rank 1 or 0, where a column counts as none when its square is below epsilon
/// times that of the largest element. Either way a matrix scaled by a power of two has its result
/// scaled alike. Zeros where the result would leave the floats.
Matrix pseudoInverse2x2(const Matrix& matrix);
/// An approximation: a damped start, found in double, and three refinements. The damping is 0.01
/// in the matrix's own units where that gives the pseudo-inverse to 1e-3 of each of its four
/// conditions; else it is worked at unit scale, with 0.01 for a matrix of about 1, 0.01 in its own
/// units for a larger one as long as floats resolve that beside it, and shrinking with a smaller
/// one, and refined further while that gets closer. The nearer of the two. Zeros for a matrix with
/// a value that is not finite, and where the result would leave the floats, as a tiny matrix's.
Matrix pseudoInverseIterative(const Matrix& matrix);

/// Writes `n` weights that sum to 1 and combine the corners into `point`. Beyond three corners they
/// are the least ones, leaving the last corner's out of account.
void getBaryCoordsN(int n, const PointF& point, const PointF* corners, float* weights);
void getBaryCoordsTriangle(const PointF& point, const PointF* corners, float* weights);
void getBaryCoordsQuad(const PointF& point, const PointF* corners, float* weights);

}  // namespace ZR
