/*
 * Describes how one object lies relative to another, and carries that relation from a reference to
 * its target or back. Lengths are kept as fractions of the reference width, so the relation can be
 * applied to a reference of another size. Both directions go through shiftInImage, which needs the
 * width, angle and side of the reference. The widths and the zoom are divisors and must not be
 * zero.
 */
#include "ZR_RelativeLocation.h"

#include "ZR_GeometryUtilities2d.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

constexpr double MIN_ASPECT = 1e-5;

/// `shift`, given in the frame of `reference`, in image pixels.
PointF shiftInImage(const PointF& shift, const ObjectLocation& reference) {
    return rotate(mirroredIfLeft(shift, reference.side), -degreeToRadian(reference.angle)) *
           reference.size.width;
}

}  // namespace

RelativeLocation::RelativeLocation(const ObjectLocation& reference, const ObjectLocation& target)
    : zoom(target.size.width / reference.size.width),
      shift((target.center - reference.center) / reference.size.width),
      angle(target.angle - reference.angle),
      aspect(target.size.height / target.size.width),
      baseAspect(reference.size.height / reference.size.width) {}

void RelativeLocation::reverse() {
    // The shift is rescaled with the old zoom, so this has to come before the zoom is inverted:
    // shift 3 at zoom 2 becomes -1.5, and zoom then becomes 0.5.
    shift = shift / -zoom;
    zoom = 1 / zoom;
    angle = -angle;
}

ObjectLocation RelativeLocation::getLocationState(const ObjectLocation& reference) const {
    const float width = zoom * reference.size.width;
    // An aspect too small to be a real ratio falls back to scaling the reference's own height.
    const float height = aspect > MIN_ASPECT ? aspect * width : zoom * reference.size.height;
    return {reference.center + shiftInImage(shift, reference),
            {width, height},
            reference.angle + angle,
            reference.side};
}

ObjectLocation RelativeLocation::getInverseLocationState(const ObjectLocation& target) const {
    const float width = target.size.width / zoom;
    const float height = baseAspect > MIN_ASPECT ? baseAspect * width : target.size.height / zoom;
    // The centre is provisional: shiftInImage reads only the width, angle and side, which must be
    // set before the true centre can be found.
    ObjectLocation reference(target.center, {width, height}, target.angle - angle, target.side);
    reference.center = target.center - shiftInImage(shift, reference);
    return reference;
}

PointF RelativeLocation::getPointInverse(const Size& patchSize, const PointF& point) const {
    // Dividing by the patch width gives target widths, and zoom turns those into reference widths:
    // 5 pixels right of the centre of a 20 pixel patch, at zoom 2 and angle 0, add 0.5 to the
    // shift.
    const PointF offset = rotate(point - centerOf(patchSize), degreeToRadian(angle));
    return shift + offset / static_cast<float>(patchSize.width) * zoom;
}

bool RelativeLocation::operator==(const RelativeLocation& other) const {
    return equal(zoom, other.zoom) && equal(shift.x, other.shift.x) &&
           equal(shift.y, other.shift.y) && equal(angle, other.angle) &&
           equal(aspect, other.aspect) && equal(baseAspect, other.baseAspect);
}

std::ostream& operator<<(std::ostream& stream, const RelativeLocation& location) {
    return writeFields(stream, "RelativeLocation", location.zoom, location.shift, location.angle,
                       location.aspect, location.baseAspect);
}

}  // namespace ZR
