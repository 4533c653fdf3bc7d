#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace ZR {

constexpr float PI = 3.1415927f;

/// The most negative value, for `float` too.
template <typename T>
constexpr T minValue() {
    return std::numeric_limits<T>::lowest();
}

template <typename T>
constexpr T maxValue() {
    return std::numeric_limits<T>::max();
}

/// Equality within one part in a million. Purely relative: only zero equals zero.
inline bool equal(float a, float b) {
    return std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b));
}

/// Converts to an integer type of at most 32 bits as ARM does: toward zero, clamped to the type's
/// range, NaN as 0. Use it for every value that is not known to fit; a plain cast would be
/// undefined and differ between processors.
template <typename Target, typename Source>
constexpr Target saturateCast(Source value) {
    static_assert(std::is_integral_v<Target> && sizeof(Target) <= sizeof(int32_t));
    constexpr Target LOWEST = minValue<Target>();
    constexpr Target HIGHEST = maxValue<Target>();
    if constexpr (std::is_floating_point_v<Source>) {
        if (value >= static_cast<Source>(HIGHEST)) {
            return HIGHEST;
        }
        if (value > static_cast<Source>(LOWEST)) {
            return static_cast<Target>(value);
        }
        return value == value ? LOWEST : 0;
    } else if constexpr (std::is_signed_v<Source>) {
        return static_cast<Target>(std::clamp<int64_t>(value, LOWEST, HIGHEST));
    } else {
        return static_cast<Target>(std::min<uint64_t>(value, HIGHEST));
    }
}

/// Mixes two values of a periodic quantity: `a` at `alpha` 0, `b` at 1. When they are more than
/// half a period apart the smaller is raised by whole periods first; the result is not wrapped
/// back. Asserts when raising cannot get there (period not positive, or lost in rounding).
float mixPeriodic(float alpha, float a, float b, float period);

/// Wraps `x` into the range above `a` and up to `b` inclusive.
float normalizePeriodic(float x, float a, float b);

/// Solves a x^2 + b x + c = 0, taking a discriminant down to -`eps` as zero. Without real roots it
/// returns false and gives the vertex; without `a` and `b` it returns false and sets nothing.
bool solveQuadraticEquation(float a, float b, float c, float& x1, float& x2, float eps = 0);

}  // namespace ZR
