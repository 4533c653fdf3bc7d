#pragma once

#include <iosfwd>

#include "ZR_BaseRange.h"
#include "ZR_BaseRect.h"
#include "ZR_Side.h"

namespace ZR {

/// Whole degrees from `min` to `max`, both included; it wraps through 180 when `min` > `max`.
/// The bounds are normalised, so a full turn such as 0 to 360 collapses to one angle: the whole
/// circle is the default range.
struct AngleRange {
    int min = -180;
    int max = 179;

    AngleRange() = default;
    AngleRange(int min, int max) { setRange(min, max); }
    explicit AngleRange(int angle) { setRange(angle); }

    void setRange(int first, int last);
    void setRange(int angle) { setRange(angle, angle); }
    void reset() { *this = AngleRange(); }

    /// `angle` is taken as it is: 180 is not in the default range.
    bool contains(int angle) const {
        return min <= max ? min <= angle && angle <= max : angle >= min || angle <= max;
    }
};

/// Writes `AngleRange(-30, 30)`. Cached detectors are keyed by this text.
std::ostream& operator<<(std::ostream& stream, const AngleRange& range);

/// The limits of one search. A range equal to `RangeF()` sets none.
struct DetectRegion {
    /// In pixels of the searched data; searches clip it to their data.
    Rect rect;
    /// Object widths in pixels.
    RangeF widthRange;
    AngleRange angleRange;
    /// Zoom factors of the pyramid layers.
    RangeF zoomRange;
    Side::Value side = Side::BOTH;

    DetectRegion() = default;
    DetectRegion(const Rect& rect, const RangeF& widthRange, const AngleRange& angleRange,
                 Side::Value side)
        : rect(rect), widthRange(widthRange), angleRange(angleRange), side(side) {}

    void reset() { *this = DetectRegion(); }
};

}  // namespace ZR
