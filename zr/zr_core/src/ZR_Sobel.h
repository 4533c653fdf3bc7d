#pragma once

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Neon.h"

// The 3 x 3 Sobel derivatives, each in -1020 to 1020: x grows where the image gets brighter to the
// right, y where it gets brighter downward. All eight neighbours are read.

namespace ZR::detail {

/// A derivative image is zero wherever it is not computed.
inline void createCleared(const Image& source, Image& target, ColorMode mode) {
    ZR_CHECK_DISTINCT(source, target, source.size(), mode);
    target.create(source.size(), mode);
    zero(target);
}

inline Point sobelAt(const uchar* pixel, ptrdiff_t pitch) {
    const int falling = pixel[pitch + 1] - pixel[-pitch - 1];
    const int rising = pixel[-pitch + 1] - pixel[pitch - 1];
    return {falling + rising + 2 * (pixel[1] - pixel[-1]),
            falling - rising + 2 * (pixel[pitch] - pixel[-pitch])};
}

struct SobelLanes {
    int16x8_t x;
    int16x8_t y;
};

/// For eight pixels in a row.
inline SobelLanes sobelLanesAt(const uchar* pixels, ptrdiff_t pitch) {
    const auto difference = [pixels](ptrdiff_t offset) {
        return vreinterpretq_s16_u16(
            vsubq_u16(loadWidened(pixels + offset), loadWidened(pixels - offset)));
    };
    const int16x8_t falling = difference(pitch + 1);
    const int16x8_t rising = difference(-pitch + 1);
    return {vaddq_s16(vaddq_s16(falling, rising), vshlq_n_s16(difference(1), 1)),
            vaddq_s16(vsubq_s16(falling, rising), vshlq_n_s16(difference(pitch), 1))};
}

/// Divides by 2^`BITS` toward zero, where a plain shift would round down.
template <int BITS>
int16x8_t shiftTowardZero(int16x8_t values) {
    const int16x8_t bias = vandq_s16(vshrq_n_s16(values, 15), vdupq_n_s16((1 << BITS) - 1));
    return vshrq_n_s16(vaddq_s16(values, bias), BITS);
}

/// Two signed bytes in each lane, `first` at the lower address.
inline uint8x16_t packBytePairs(int16x8_t first, int16x8_t second) {
    const int16x8_t low = vandq_s16(first, vdupq_n_s16(UINT8_MAX));
    const uint16x8_t high = vshlq_n_u16(vreinterpretq_u16_s16(second), 8);
    return vreinterpretq_u8_u16(vorrq_u16(vreinterpretq_u16_s16(low), high));
}

}  // namespace ZR::detail
