#pragma once

#include <cstdint>
#include <iosfwd>
#include <type_traits>

#include "ZR_Stream.h"

namespace ZR {

namespace detail {

/// Integer geometry is computed in 64 bits and wraps when stored, so no coordinates are undefined.
template <typename T>
using Wide = std::conditional_t<std::is_integral_v<T>, int64_t, T>;

}  // namespace detail

template <typename T>
struct BaseSize {
    T width = 0;
    T height = 0;

    constexpr BaseSize() = default;
    constexpr BaseSize(T width, T height) : width(width), height(height) {}

    /// In 64 bits for integers, so it never wraps.
    constexpr detail::Wide<T> area() const { return detail::Wide<T>{width} * height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }

    constexpr bool operator==(const BaseSize& other) const {
        return width == other.width && height == other.height;
    }
    constexpr bool operator!=(const BaseSize& other) const { return !(*this == other); }
};

using Size = BaseSize<int>;

/// Writes `Size(320, 240)`.
template <typename T>
std::ostream& operator<<(std::ostream& stream, const BaseSize<T>& size) {
    return writeFields(stream, "Size", size.width, size.height);
}

/// Reads exactly that form, checking no signs; asserts on anything else.
std::istream& operator>>(std::istream& stream, Size& size);

}  // namespace ZR
