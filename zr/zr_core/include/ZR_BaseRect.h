#pragma once

#include <algorithm>

#include "ZR_Assert.h"
#include "ZR_BasePoint.h"
#include "ZR_BaseSize.h"

namespace ZR {

/// Four edges; `right` and `bottom` are exclusive. Nothing keeps a rectangle from being inverted.
template <typename T>
struct BaseRect {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    constexpr BaseRect() = default;
    constexpr BaseRect(T left, T top, T right, T bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
    constexpr explicit BaseRect(const BaseSize<T>& size) : right(size.width), bottom(size.height) {}

    /// Wrap when the span exceeds the range of `T`; `area` does not for any side that fits.
    constexpr T width() const { return subtract(right, left); }
    constexpr T height() const { return subtract(bottom, top); }
    constexpr BaseSize<T> size() const { return {width(), height()}; }
    /// In 64 bits for integers. Positive again when both spans are inverted.
    constexpr detail::Wide<T> area() const { return size().area(); }

    /// True when it covers no pixel: without width or height, or inverted.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool isInverted() const { return right < left || bottom < top; }

    /// Compares the edges only, so an inverted `r` between them counts as contained.
    constexpr bool contains(const BaseRect& r) const {
        return left <= r.left && top <= r.top && r.right <= right && r.bottom <= bottom;
    }

    constexpr bool containsPixel(const BasePoint<T>& point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    /// This rectangle with every edge moved outward; negative amounts shrink it.
    [[nodiscard]] constexpr BaseRect resize(T dx, T dy) const {
        return {subtract(left, dx), subtract(top, dy), add(right, dx), add(bottom, dy)};
    }

    [[nodiscard]] constexpr BaseRect shifted(T dx, T dy) const {
        return {add(left, dx), add(top, dy), add(right, dx), add(bottom, dy)};
    }

    /// All zeros for rectangles that lie apart; ones that only touch give their common edge.
    [[nodiscard]] constexpr BaseRect intersection(const BaseRect& r) const {
        const BaseRect common(std::max(left, r.left), std::max(top, r.top),
                              std::min(right, r.right), std::min(bottom, r.bottom));
        return common.isInverted() ? BaseRect() : common;
    }

    /// `intersection` in place.
    constexpr BaseRect& intersect(const BaseRect& other) { return *this = intersection(other); }

    /// The smallest rectangle around both.
    [[nodiscard]] constexpr BaseRect hull(const BaseRect& r) const {
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }

    /// Grows to hold `r` too; without area, it becomes `r`.
    constexpr void extend(const BaseRect& r) { *this = area() == 0 ? r : hull(r); }

    /// Moves this rectangle inside `rectBoundary`, keeping its size; asserts that it fits. Spans
    /// are compared in 64 bits, so a boundary wider than the range of `T` holds what fits in it.
    void shiftInBoundary(const BaseRect& rectBoundary) {
        const auto span = [](T begin, T end) { return detail::Wide<T>{end} - begin; };
        ZR_ASSERT(span(left, right) <= span(rectBoundary.left, rectBoundary.right) &&
                      span(top, bottom) <= span(rectBoundary.top, rectBoundary.bottom),
                  "sizes of current rect can't be higher then rectBoundary sizes: "
                      << *this << " in " << rectBoundary);
        shiftSpan(left, right, rectBoundary.left, rectBoundary.right);
        shiftSpan(top, bottom, rectBoundary.top, rectBoundary.bottom);
    }

    constexpr bool operator==(const BaseRect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
    constexpr bool operator!=(const BaseRect& other) const { return !(*this == other); }

private:
    static constexpr T add(T a, T b) { return static_cast<T>(detail::Wide<T>{a} + b); }
    static constexpr T subtract(T a, T b) { return static_cast<T>(detail::Wide<T>{a} - b); }

    static void shiftSpan(T& begin, T& end, T lowest, T highest) {
        const T length = subtract(end, begin);
        if (begin < lowest) {
            begin = lowest;
            end = add(lowest, length);
        }
        if (end > highest) {
            begin = subtract(highest, length);
            end = highest;
        }
    }
};

using Rect = BaseRect<int>;

constexpr Rect truncated(const BaseRect<float>& rect) {
    return {saturateCast<int>(rect.left), saturateCast<int>(rect.top),
            saturateCast<int>(rect.right), saturateCast<int>(rect.bottom)};
}

constexpr BaseRect<float> toFloat(const Rect& rect) {
    return {static_cast<float>(rect.left), static_cast<float>(rect.top),
            static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
}

constexpr PointF centerOf(const BaseRect<float>& rect) {
    return {(rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f};
}

/// Writes the four edges: `Rect(0, 0, 320, 240)`.
template <typename T>
std::ostream& operator<<(std::ostream& stream, const BaseRect<T>& rect) {
    return writeFields(stream, "Rect", rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace ZR
