#pragma once

// The inner loops of the network layers. They check nothing and need no alignment beyond a float's.
//
// Their vector parts run on NEON, which on 32-bit ARM flushes subnormal floats (below about
// 1.18e-38) to zero in and out; the scalar tails and other processors keep them. So results agree
// bit for bit between processors only while no input, product or partial sum is subnormal.

namespace ZR {

/// `init` plus the sum of the `n` products. The order of the additions is the same on every
/// processor: eight running sums over the whole blocks of eight, then `init`, then the rest; the
/// blocks of eight are where 32-bit ARM flushes subnormals.
float dotProduct(const float* a, const float* b, int n, float init);

/// Raises each of the `n` values to at least `x`. For `float`.
template <typename T>
void maxVector(T* v, int n, T x);

/// The maxima of the 2 x 2 cells of a packed plane; cells are cut at an odd edge, so `out` takes
/// ceil(width / 2) x ceil(height / 2) values. For `float`.
template <typename T>
void maxPool(const T* in, T* out, int width, int height);

/// Multiplies the negative ones of the `n` values by `slope`.
void PReluLrForwardFoOneCh(float* data, int n, float slope);

}  // namespace ZR
