#pragma once

#include <string>

#include "ZR_Math.h"
#include "ZR_Stream.h"

namespace ZR {

/// The default range spans all values and stands for "no limit".
template <typename T>
struct BaseRange {
    T min = minValue<T>();
    T max = maxValue<T>();

    constexpr BaseRange() = default;
    constexpr BaseRange(T min, T max) : min(min), max(max) {}

    /// `max` is excluded; `min` is loosened so that a value computed to be `min` gets in.
    constexpr bool contains(T value) const { return min - 1e-5 < value && value < max; }

    bool operator==(const BaseRange& other) const {
        if constexpr (std::is_floating_point_v<T>) {
            return equal(min, other.min) && equal(max, other.max);
        } else {
            return min == other.min && max == other.max;
        }
    }
    bool operator!=(const BaseRange& other) const { return !(*this == other); }
};

using RangeF = BaseRange<float>;

/// Writes `RangeF(0.5, 2)`.
template <typename T>
std::ostream& operator<<(std::ostream& stream, const BaseRange<T>& range) {
    return writeFields(stream, std::string("Range") + typeChar<T>(), range.min, range.max);
}

}  // namespace ZR
