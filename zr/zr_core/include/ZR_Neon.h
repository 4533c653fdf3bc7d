#pragma once

// The one place that chooses where NEON intrinsics come from: the compiler on ARM, SIMDe elsewhere.
// Include it from source files only; SIMDe is slow to compile.

#if defined(__ARM_NEON)
#include <arm_neon.h>
#elif defined(__arm__)
#error "The library needs NEON on 32-bit ARM: compile with -mfpu=neon."
#else
#define SIMDE_ENABLE_NATIVE_ALIASES
#define SIMDE_X86_MMX_NO_NATIVE  // Half-width vectors are faster in SSE registers.
#include <simde/arm/neon.h>
#endif

namespace ZR {

// One instruction each on ARM. SIMDe has only lane-by-lane forms of them, so they are composed from
// what it does well.

/// (a + b) >> 1 without overflow.
inline uint8x16_t halvingAdd(uint8x16_t a, uint8x16_t b) {
#if defined(__ARM_NEON)
    return vhaddq_u8(a, b);
#else
    return vsubq_u8(vrhaddq_u8(a, b), vandq_u8(veorq_u8(a, b), vdupq_n_u8(1)));
#endif
}

/// The sums of neighbouring bytes.
inline uint16x8_t addAdjacent(uint8x16_t bytes) {
#if defined(__ARM_NEON)
    return vpaddlq_u8(bytes);
#else
    const uint16x8_t pairs = vreinterpretq_u16_u8(bytes);
    return vsraq_n_u16(vandq_u16(pairs, vdupq_n_u16(UINT8_MAX)), pairs, 8);
#endif
}

/// Eight bytes in 16-bit lanes.
inline uint16x8_t loadWidened(const uint8_t* bytes) {
#if defined(__ARM_NEON)
    return vmovl_u8(vld1_u8(bytes));
#else
    uint64_t word = 0;
    __builtin_memcpy(&word, bytes, sizeof(word));
    return vreinterpretq_u16_u8(vzip1q_u8(vreinterpretq_u8_u64(vdupq_n_u64(word)), vdupq_n_u8(0)));
#endif
}

/// The even and the odd ones of 32 bytes.
inline uint8x16x2_t loadEvenAndOdd(const uint8_t* bytes) {
#if defined(__ARM_NEON)
    return vld2q_u8(bytes);
#else
    return vuzpq_u8(vld1q_u8(bytes), vld1q_u8(bytes + 16));
#endif
}

/// The even and the odd ones of eight floats.
inline float32x4x2_t loadEvenAndOdd(const float* values) {
#if defined(__ARM_NEON)
    return vld2q_f32(values);
#else
    return vuzpq_f32(vld1q_f32(values), vld1q_f32(values + 4));
#endif
}

}  // namespace ZR
