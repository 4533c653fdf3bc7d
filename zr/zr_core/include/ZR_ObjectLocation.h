#pragma once

#include <iosfwd>
#include <vector>

#include "ZR_Color.h"
#include "ZR_Image.h"
#include "ZR_Side.h"

namespace ZR {

/// A turned box in an image. It also lays a patch of any `baseSize` over the object: upright,
/// scaled by the box's width alone, and mirrored for a LEFT object.
struct ObjectLocation {
    PointF center;
    /// Along the box's own axes.
    BaseSize<float> size;
    /// Degrees, counter-clockwise on screen.
    float angle = 0;
    Side::Value side = Side::RIGHT;

    ObjectLocation() = default;
    ObjectLocation(const PointF& center, const BaseSize<float>& size, float angle, Side::Value side)
        : center(center), size(size), angle(angle), side(side) {}
    explicit ObjectLocation(const BaseRect<float>& rect);

    bool isSet() const { return size.area() > 0; }
    void reset() { *this = ObjectLocation(); }

    /// The box as if it were not turned.
    BaseRect<float> getRect() const;
    /// The corners of the turned box, in order around it; whole numbers unless the angle is 0.
    std::vector<PointF> getCorners() const;
    void draw(Image& image, const Color& color, int thickness = 1) const;

    /// Image pixels per patch pixel.
    float getZoom(const Size& baseSize) const;

    /// From the patch to the image.
    PointF getPoint(const Size& baseSize, const PointF& point) const;
    ObjectLocation getLocationState(const Size& baseSize, const ObjectLocation& inner) const;
    /// From the image to the patch.
    PointF getPointInverse(const Size& baseSize, const PointF& point) const;
    ObjectLocation getLocationStateInverse(const Size& baseSize,
                                           const ObjectLocation& location) const;

    /// Places `other`, given around this centre in units of this width, in the image. Its offset
    /// turns the opposite way to `getPoint`, and a height of 0 keeps these proportions.
    ObjectLocation getRelativeLocationState(const ObjectLocation& other) const;

    /// Cuts the patch out of `image`. Returns whether all of it lay inside.
    bool getPatch(const Image& image, const Size& baseSize, Image& patch) const;
};

inline PointF mirroredIfLeft(const PointF& offset, Side::Value side) {
    return {side == Side::LEFT ? -offset.x : offset.x, offset.y};
}

/// Turns a pixel offset counter-clockwise on screen by `angle` radians, and truncates.
Point rotate2(const Point& point, float angle);

std::ostream& operator<<(std::ostream& stream, const ObjectLocation& location);

}  // namespace ZR
