/*
 * Draws pseudorandom numbers from one shared 32-bit state, which rand() multiplies by 48271 modulo
 * 2147483647. The uniform and normal draws go through rand() too, so adding or reordering a call
 * changes what later calls get.
 */
#include "ZR_Random.h"

#include <cmath>
#include <limits>

#include "ZR_Assert.h"

namespace ZR {
namespace {

constexpr int32_t MODULUS = 2147483647;
constexpr int32_t MULTIPLIER = 48271;

}  // namespace

int32_t randomSeed = 123456789;

void setRandomSeed(long seed) {
    const auto word = static_cast<int32_t>(seed);
    // From a multiple of the modulus rand() would return 0 forever, so 1 is used instead.
    randomSeed = word % MODULUS == 0 ? 1 : word;
}

int rand() {
    // Schrage's decomposition keeps the product within 32 bits.
    constexpr int32_t QUOTIENT = MODULUS / MULTIPLIER;
    constexpr int32_t REMAINDER = MODULUS % MULTIPLIER;
    const int32_t next = MULTIPLIER * (randomSeed % QUOTIENT) - REMAINDER * (randomSeed / QUOTIENT);
    randomSeed = next > 0 ? next : next + MODULUS;
    return randomSeed % MODULUS;
}

float randomUniform() {
    // Can be exactly 1, because the largest results of rand() round up to 2^31 as floats.
    return static_cast<float>(rand()) * 0x1p-31f;
}

float randomUniform(float a, float b) {
    return a + (b - a) * randomUniform();
}

float randomUniform(const RangeF& range) {
    return randomUniform(range.min, range.max);
}

int randomUniformInt(int n) {
    ZR_ASSERT_NE(n, 0);
    return rand() % n;
}

float randomNormal() {
    constexpr float EPSILON = std::numeric_limits<float>::epsilon();
    // The polar method; the second value of each pair is dropped.
    while (true) {
        const float u = 2 * randomUniform() - 1;
        const float v = 2 * randomUniform() - 1;
        const float s = v * v + u * u;
        // Rejects points outside the unit circle and those close to its centre, where the
        // logarithm diverges; each retry takes two more draws.
        if (s >= EPSILON && s <= 1 - EPSILON) {
            return static_cast<float>(u * std::sqrt(-2 * std::log(double{s}) / s));
        }
    }
}

float randomNormal(float mean, float sigma) {
    return mean + randomNormal() * sigma;
}

}  // namespace ZR
