#pragma once

#include <iosfwd>
#include <type_traits>

#include "ZR_ObjectLocation.h"

namespace ZR {

/// Where a target box lies relative to a reference box. The default changes nothing. Network files
/// store the six floats as they lie here.
struct RelativeLocation {
    /// Target width over reference width.
    float zoom = 1;
    /// From centre to centre, in reference widths.
    PointF shift;
    /// Degrees.
    float angle = 0;
    /// Height over width of the target and of the reference; 0 keeps the proportions.
    float aspect = 0;
    float baseAspect = 0;

    RelativeLocation() = default;
    RelativeLocation(float zoom, const PointF& shift, float angle, float aspect, float baseAspect)
        : zoom(zoom), shift(shift), angle(angle), aspect(aspect), baseAspect(baseAspect) {}
    /// Measures the shift along the image's axes, not the reference's.
    RelativeLocation(const ObjectLocation& reference, const ObjectLocation& target);

    /// Reverses zoom, shift and angle; it neither turns the shift nor swaps the aspects.
    void reverse();

    /// The target of `reference`.
    ObjectLocation getLocationState(const ObjectLocation& reference) const;
    /// The reference of `target`.
    ObjectLocation getInverseLocationState(const ObjectLocation& target) const;

    /// A point of a patch over the target, in reference widths from the reference's centre.
    PointF getPointInverse(const Size& patchSize, const PointF& point) const;

    /// By `ZR::equal`.
    bool operator==(const RelativeLocation& other) const;
};

static_assert(sizeof(RelativeLocation) == 24 && std::is_trivially_copyable_v<RelativeLocation>);

std::ostream& operator<<(std::ostream& stream, const RelativeLocation& location);

}  // namespace ZR
