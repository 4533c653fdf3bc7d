#pragma once

// The one place that chooses where NEON intrinsics come from: the compiler on ARM, SIMDe elsewhere.
// Include it from source files only; SIMDe is slow to compile.

#if defined(__ARM_NEON)
#include <arm_neon.h>
#elif defined(__arm__)
#error "The library needs NEON on 32-bit ARM: compile with -mfpu=neon."
#else
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/arm/neon.h>
#endif
