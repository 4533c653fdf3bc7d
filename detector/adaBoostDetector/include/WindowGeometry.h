#pragma once

#include <cstdint>

#include "ZR_BaseRect.h"

// Points and rectangles of a detection window. `size` is the window's size before the change; a
// quarter turn is counter-clockwise on screen and swaps its width and height. A hand-made feature
// may lie anywhere, so the mirrored coordinates saturate; one outside the window stays outside.

/// `width - x`, saturated.
constexpr int mirrored(int64_t width, int x) {
    return ZR::saturateCast<int>(width - x);
}

/// The last column of a window, which a side of `INT_MIN` puts below the range of `int`.
constexpr int64_t lastColumn(const ZR::Size& size) {
    return int64_t{size.width} - 1;
}

constexpr ZR::Point rotatePointOnSize(const ZR::Point& p, const ZR::Size& size) {
    return {p.y, mirrored(lastColumn(size), p.x)};
}

constexpr ZR::Rect rotateRectOnSize(const ZR::Rect& r, const ZR::Size& size) {
    return {r.top, mirrored(size.width, r.right), r.bottom, mirrored(size.width, r.left)};
}

constexpr ZR::Point flipPointOnSize(const ZR::Point& p, const ZR::Size& size) {
    return {mirrored(lastColumn(size), p.x), p.y};
}

constexpr ZR::Rect flipRectOnSize(const ZR::Rect& r, const ZR::Size& size) {
    return {mirrored(size.width, r.right), r.top, mirrored(size.width, r.left), r.bottom};
}

/// A coordinate or length of a pyramid layer in pixels of the frame, truncated.
constexpr int zoomed(int value, float zoom) {
    return ZR::saturateCast<int>(zoom * static_cast<float>(value));
}

constexpr ZR::Rect zoomed(const ZR::Rect& r, float zoom) {
    return {zoomed(r.left, zoom), zoomed(r.top, zoom), zoomed(r.right, zoom),
            zoomed(r.bottom, zoom)};
}

/// True when `inner` is not inverted and lies inside `outer`.
constexpr bool liesInside(const ZR::Rect& inner, const ZR::Rect& outer) {
    return !inner.isInverted() && outer.contains(inner);
}
