#pragma once

#include <cstdint>

#include "ZR_BaseRange.h"

// The minimal-standard generator (multiplier 48271, modulus 2^31 - 1): the same sequence on every
// platform. Its one state word is shared by all callers, without a lock.

namespace ZR {

extern int32_t randomSeed;

/// Takes the low 32 bits. A multiple of the modulus, which would give zeros for ever, becomes 1.
void setRandomSeed(long seed);

/// In 0 to 2^31 - 2.
int rand();

/// In 0 to 1, both included.
float randomUniform();
float randomUniform(float a, float b);
float randomUniform(const RangeF& range);

/// In 0 to |n| - 1; asserts that `n` is not 0.
int randomUniformInt(int n);

float randomNormal();
float randomNormal(float mean, float sigma);

}  // namespace ZR
