#pragma once

// Float sums with one accumulator, in ascending order: the bits of a plain loop on every processor.

namespace ZR {
namespace detail {

/// The sum of `term(arrays[k]...)` over `k` below `n`.
template <typename Term, typename... Arrays>
float sumTerms(int n, Term term, const Arrays*... arrays) {
    constexpr int BLOCK = 8;
    constexpr int PREFETCH_DISTANCE = 4 * BLOCK;
    float sum = 0;
    int k = 0;
    for (; n - k >= BLOCK; k += BLOCK) {
        if (n - k > PREFETCH_DISTANCE) {
            (__builtin_prefetch(arrays + k + PREFETCH_DISTANCE), ...);
        }
#pragma GCC unroll 8
        for (int i = 0; i < BLOCK; ++i) {
            sum += term(arrays[k + i]...);
        }
    }
    for (; k < n; ++k) {
        sum += term(arrays[k]...);
    }
    return sum;
}

}  // namespace detail

inline float orderedSum(const float* values, int n) {
    return detail::sumTerms(
        n, [](float value) { return value; }, values);
}

inline float orderedDot(const float* first, const float* second, int n) {
    return detail::sumTerms(
        n, [](float a, float b) { return a * b; }, first, second);
}

}  // namespace ZR
