#pragma once

#include <string>
#include <type_traits>

#include "ZR_Math.h"
#include "ZR_Stream.h"

namespace ZR {

namespace detail {

/// What integer coordinates are computed in: unsigned arithmetic of the same width wraps, and costs
/// what the signed does.
template <typename T, bool = std::is_integral_v<T>>
struct Wrapping {
    using type = T;
};

template <typename T>
struct Wrapping<T, true> {
    using type = std::make_unsigned_t<std::common_type_t<T, int>>;
};

}  // namespace detail

template <typename T>
struct BasePoint {
    T x = 0;
    T y = 0;

    constexpr BasePoint() = default;
    constexpr BasePoint(T x, T y) : x(x), y(y) {}

    // Integer points wrap at the limits of `T`, as rectangles do.
    constexpr BasePoint operator+(const BasePoint& other) const {
        return BasePoint(wrap(Wide(x) + Wide(other.x)), wrap(Wide(y) + Wide(other.y)));
    }
    constexpr BasePoint operator-(const BasePoint& other) const {
        return BasePoint(wrap(Wide(x) - Wide(other.x)), wrap(Wide(y) - Wide(other.y)));
    }
    constexpr BasePoint operator*(T factor) const {
        return BasePoint(wrap(Wide(x) * Wide(factor)), wrap(Wide(y) * Wide(factor)));
    }
    /// Truncates toward zero for integers; the one quotient beyond the range, the least value by
    /// -1, wraps to itself.
    constexpr BasePoint operator/(T divisor) const {
        return BasePoint(divide(x, divisor), divide(y, divisor));
    }

    /// Exact, for float points too.
    constexpr bool operator==(const BasePoint& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const BasePoint& other) const { return !(*this == other); }

private:
    using Wide = typename detail::Wrapping<T>::type;
    static constexpr T wrap(Wide value) { return static_cast<T>(value); }
    static constexpr T divide(T value, T divisor) {
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            // By -1 as a negation, which wraps: one compare beside the division.
            return divisor == -1 ? wrap(Wide(0) - Wide(value)) : static_cast<T>(value / divisor);
        } else {
            return static_cast<T>(value / divisor);
        }
    }
};

template <typename T>
struct BasePoint3d {
    T x = 0;
    T y = 0;
    T z = 0;

    constexpr BasePoint3d() = default;
    constexpr BasePoint3d(T x, T y, T z) : x(x), y(y), z(z) {}

    constexpr bool operator==(const BasePoint3d& other) const {
        return x == other.x && y == other.y && z == other.z;
    }
    constexpr bool operator!=(const BasePoint3d& other) const { return !(*this == other); }
};

using Point = BasePoint<int>;
using PointF = BasePoint<float>;
using Point3dF = BasePoint3d<float>;

constexpr Point truncated(const PointF& point) {
    return {saturateCast<int>(point.x), saturateCast<int>(point.y)};
}

constexpr PointF toFloat(const Point& point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

/// Writes `PointF(0.5, 2)`.
template <typename T>
std::ostream& operator<<(std::ostream& stream, const BasePoint<T>& point) {
    return writeFields(stream, std::string("Point") + typeChar<T>(), point.x, point.y);
}

/// Writes `Point3dF(1, 2, 3)`.
template <typename T>
std::ostream& operator<<(std::ostream& stream, const BasePoint3d<T>& point) {
    return writeFields(stream, std::string("Point3d") + typeChar<T>(), point.x, point.y, point.z);
}

}  // namespace ZR
