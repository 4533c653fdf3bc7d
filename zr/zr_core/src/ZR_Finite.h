#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ZR {
namespace detail {

/// Whether none of `count` values is infinite or NaN: what the float text forms write but do not
/// read back, and what no answer reported as one may hold.
inline bool allFinite(const float* values, int64_t count) {
    return std::all_of(values, values + count, [](float value) { return std::isfinite(value); });
}

}  // namespace detail
}  // namespace ZR
