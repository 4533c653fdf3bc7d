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
#include <simde/x86/sse4.1.h>
#endif

namespace ZR {

// One operation each on ARM. SIMDe has only lane-by-lane forms of them, so they are composed from
// what it does well, its portable SSE operations included.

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
    return uint16x8_t(simde_mm_maddubs_epi16(simde__m128i(bytes), simde_mm_set1_epi8(1)));
#endif
}

/// Moves every lane `COUNT` places up and fills in zeros.
template <int COUNT>
uint16x8_t shiftLanesUp(uint16x8_t lanes) {
#if defined(__ARM_NEON)
    return vextq_u16(vdupq_n_u16(0), lanes, 8 - COUNT);
#else
    return uint16x8_t(simde_mm_slli_si128(simde__m128i(lanes), 2 * COUNT));
#endif
}

/// The last lane in all four.
inline uint32x4_t repeatLastLane(uint32x4_t lanes) {
#if defined(__ARM_NEON)
    return vdupq_lane_u32(vget_high_u32(lanes), 1);
#else
    return uint32x4_t(simde_mm_shuffle_epi32(simde__m128i(lanes), 0xFF));
#endif
}

/// Stores the eight bytes of `table` that the eight `indices`, each below 16, select.
inline void storeSelected(uint8_t* target, uint8x16_t table, const uint8_t* indices) {
#if defined(__ARM_NEON)
    const uint8x8x2_t halves = {{vget_low_u8(table), vget_high_u8(table)}};
    vst1_u8(target, vtbl2_u8(halves, vld1_u8(indices)));
#else
    const simde__m128i selected =
        simde_mm_shuffle_epi8(simde__m128i(table), simde_mm_loadu_si64(indices));
    simde_mm_storeu_si64(target, selected);
#endif
}

/// Eight bytes in 16-bit lanes.
inline uint16x8_t loadWidened(const uint8_t* bytes) {
#if defined(__ARM_NEON)
    return vmovl_u8(vld1_u8(bytes));
#else
    return uint16x8_t(simde_mm_cvtepu8_epi16(simde_mm_loadu_si64(bytes)));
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
