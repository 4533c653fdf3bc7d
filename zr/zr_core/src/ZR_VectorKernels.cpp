#include "ZR_VectorKernels.h"

#include <algorithm>
#include <cstddef>

#include "ZR_Neon.h"

namespace ZR {
namespace {

constexpr int LANES = 4;
constexpr int BLOCK = 2 * LANES;

/// Replaces the whole blocks among `n` values by `map` of them; returns how many values that is.
template <typename Map>
int mapBlocks(float* values, int n, Map map) {
    const int end = n - n % BLOCK;
    for (int i = 0; i < end; i += BLOCK) {
        const float32x4_t low = vld1q_f32(values + i);
        const float32x4_t high = vld1q_f32(values + i + LANES);
        vst1q_f32(values + i, map(low));
        vst1q_f32(values + i + LANES, map(high));
    }
    return end;
}

/// The larger value of each of the four pairs in a block.
float32x4_t maxOfPairs(const float* block) {
    const float32x4x2_t columns = vuzpq_f32(vld1q_f32(block), vld1q_f32(block + LANES));
    return vmaxq_f32(columns.val[0], columns.val[1]);
}

void maxPoolRow(const float* upper, const float* lower, float* out, int width) {
    int x = 0;
    for (; x + BLOCK <= width; x += BLOCK) {
        vst1q_f32(out + x / 2, vmaxq_f32(maxOfPairs(upper + x), maxOfPairs(lower + x)));
    }
    for (; x + 2 <= width; x += 2) {
        out[x / 2] = std::max({upper[x], lower[x], lower[x + 1], upper[x + 1]});
    }
    if (x < width) {
        out[x / 2] = std::max(upper[x], lower[x]);
    }
}

}  // namespace

float dotProduct(const float* a, const float* b, int n, float init) {
    const int end = n - n % BLOCK;
    float sum = init;
    if (end > 0) {
        float32x4_t low = vdupq_n_f32(0);
        float32x4_t high = vdupq_n_f32(0);
        for (int i = 0; i < end; i += BLOCK) {
            __builtin_prefetch(a + i + BLOCK);
            __builtin_prefetch(b + i + BLOCK);
            low = vmlaq_f32(low, vld1q_f32(a + i), vld1q_f32(b + i));
            high = vmlaq_f32(high, vld1q_f32(a + i + LANES), vld1q_f32(b + i + LANES));
        }
        const float32x4_t lanes = vaddq_f32(low, high);
        const float32x2_t halves = vadd_f32(vget_low_f32(lanes), vget_high_f32(lanes));
        sum += vget_lane_f32(halves, 0) + vget_lane_f32(halves, 1);
    }
    for (int i = end; i < n; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

template <typename T>
void maxVector(T* v, int n, T x) {
    const float32x4_t floor = vdupq_n_f32(x);
    const int done = mapBlocks(v, n, [=](float32x4_t values) { return vmaxq_f32(floor, values); });
    for (int i = done; i < n; ++i) {
        v[i] = std::max(v[i], x);
    }
}

template <typename T>
void maxPool(const T* in, T* out, int width, int height) {
    const ptrdiff_t outWidth = width - width / 2;
    for (ptrdiff_t y = 0; y < height; y += 2) {
        const T* upper = in + y * width;
        const T* lower = y + 1 < height ? upper + width : upper;
        maxPoolRow(upper, lower, out + y / 2 * outWidth, width);
    }
}

template void maxVector(float*, int, float);
template void maxPool(const float*, float*, int, int);

void PReluLrForwardFoOneCh(float* data, int n, float slope) {
    const float32x4_t zero = vdupq_n_f32(0);
    const float32x4_t slopes = vdupq_n_f32(slope);
    const int done = mapBlocks(data, n, [=](float32x4_t values) {
        return vbslq_f32(vcgtq_f32(values, zero), values, vmulq_f32(values, slopes));
    });
    for (int i = done; i < n; ++i) {
        // Looked up, not branched on: the signs of activations are unpredictable.
        const float choices[] = {data[i], data[i] * slope};
        data[i] = choices[data[i] < 0];
    }
}

}  // namespace ZR
