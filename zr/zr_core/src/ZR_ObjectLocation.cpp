/*
 * Maps between a base frame of size `baseSize` and the place in an image given by a centre, a
 * size, an angle in degrees and a side. getPoint() carries base coordinates into the image by
 * mirroring, rotating, scaling and shifting, and getPointInverse() undoes those steps in reverse
 * order. The location versions send the centre through them and combine size, angle and side
 * separately, while getPatch() resamples the image with the same zoom and angle.
 */
#include "ZR_ObjectLocation.h"

#include "ZR_Draw.h"
#include "ZR_GeometryUtilities2d.h"
#include "ZR_ImageTransform.h"
#include "ZR_Math.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

/// The side of something seen through a patch of side `frame`.
Side::Value seenThrough(Side::Value frame, Side::Value side) {
    // A LEFT frame turns RIGHT into LEFT and any other value into RIGHT. Doing it twice restores
    // LEFT and RIGHT, so both directions of the mapping can use it.
    if (frame != Side::LEFT) {
        return side;
    }
    return side == Side::RIGHT ? Side::LEFT : Side::RIGHT;
}

}  // namespace

ObjectLocation::ObjectLocation(const BaseRect<float>& rect)
    : center(centerOf(rect)), size(rect.size()) {}

BaseRect<float> ObjectLocation::getRect() const {
    return BaseRect<float>(size).shifted(center.x - size.width * 0.5f,
                                         center.y - size.height * 0.5f);
}

std::vector<PointF> ObjectLocation::getCorners() const {
    const BaseRect<float> rect = getRect();
    std::vector<PointF> corners = {{rect.left, rect.top},
                                   {rect.left, rect.bottom},
                                   {rect.right, rect.bottom},
                                   {rect.right, rect.top}};
    if (angle != 0) {
        const PointF middle = centerOf(rect);
        for (PointF& corner : corners) {
            // Offset and middle are truncated separately, so a rotated box gets corners on whole
            // pixels, while an unrotated one keeps its fractions.
            const Point offset = rotate2(truncated(corner - middle), degreeToRadian(angle));
            corner = toFloat(truncated(middle)) + toFloat(offset);
        }
    }
    return corners;
}

void ObjectLocation::draw(Image& image, const Color& color, int thickness) const {
    drawRectangle(image, truncated(getRect()), color, thickness, degreeToRadian(angle));
}

// Only the widths count, and the base width must not be zero: a width of 150 on a base of 100
// gives 1.5.
float ObjectLocation::getZoom(const Size& baseSize) const {
    return size.width / static_cast<float>(baseSize.width);
}

PointF ObjectLocation::getPoint(const Size& baseSize, const PointF& point) const {
    const PointF offset = mirroredIfLeft(point - centerOf(baseSize), side);
    return center + rotate(offset, -degreeToRadian(angle)) * getZoom(baseSize);
}

PointF ObjectLocation::getPointInverse(const Size& baseSize, const PointF& point) const {
    const PointF offset = rotate(point - center, degreeToRadian(angle)) / getZoom(baseSize);
    return mirroredIfLeft(offset, side) + centerOf(baseSize);
}

ObjectLocation ObjectLocation::getLocationState(const Size& baseSize,
                                                const ObjectLocation& inner) const {
    const float zoom = getZoom(baseSize);
    return {getPoint(baseSize, inner.center),
            {inner.size.width * zoom, inner.size.height * zoom},
            inner.angle + angle,
            seenThrough(side, inner.side)};
}

ObjectLocation ObjectLocation::getLocationStateInverse(const Size& baseSize,
                                                       const ObjectLocation& location) const {
    const float zoom = getZoom(baseSize);
    return {getPointInverse(baseSize, location.center),
            {location.size.width / zoom, location.size.height / zoom},
            location.angle - angle,
            seenThrough(side, location.side)};
}

ObjectLocation ObjectLocation::getRelativeLocationState(const ObjectLocation& other) const {
    const float width = size.width * other.size.width;
    // `other` is measured in units of this width on both axes, and a height of 0 asks for this
    // location's proportions: from 200 x 100, an `other` of 0.5 x 0 gives 100 x 50, and 0.5 x 0.5
    // gives 100 x 100.
    const float height =
        other.size.height == 0 ? width * size.height / size.width : size.width * other.size.height;
    // Unless this side is LEFT, the side of `other` is ignored.
    return {center + rotate(other.center, degreeToRadian(angle)) * size.width,
            {width, height},
            angle + other.angle,
            side == Side::LEFT ? seenThrough(side, other.side) : side};
}

bool ObjectLocation::getPatch(const Image& image, const Size& baseSize, Image& patch) const {
    ZR_CHECK_DISTINCT(image, patch, baseSize, image.colorMode());
    patch.create(baseSize, image.colorMode());
    const float zoom = getZoom(baseSize);
    const bool inside =
        rotateAndZoomImage(image, patch, -degreeToRadian(angle), zoom, zoom, center);
    if (side == Side::LEFT) {
        flipLeftRight(patch, patch);
    }
    return inside;
}

Point rotate2(const Point& point, float angle) {
    return rotate(point, angle);
}

std::ostream& operator<<(std::ostream& stream, const ObjectLocation& location) {
    return writeFields(stream, "ObjectLocation", location.center, location.size, location.angle,
                       location.side);
}

}  // namespace ZR
