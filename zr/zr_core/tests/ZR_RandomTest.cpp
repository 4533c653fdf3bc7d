#include "ZR_Random.h"

#include <climits>
#include <random>

#include "TestLog.h"

namespace ZR {
namespace {

TEST(Random, FollowsTheMinimalStandardSequence) {
    for (const long seed : {1L, 123456789L, -1L, long{INT_MIN}}) {
        setRandomSeed(seed);
        std::minstd_rand reference((int64_t{seed} + 2 * int64_t{INT_MAX}) % INT_MAX);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(ZR::rand(), static_cast<int>(reference())) << "seed " << seed;
        }
    }
}

TEST(Random, NoSeedSticksAtZero) {
    for (const long seed : {0, INT_MAX, -INT_MAX}) {
        setRandomSeed(seed);
        EXPECT_EQ(ZR::rand(), 48271);
    }
}

TEST(Random, DistributionsHaveTheirRangesAndMoments) {
    constexpr int COUNT = 20000;
    setRandomSeed(7);
    double uniformSum = 0;
    double normalSum = 0;
    double normalSquares = 0;
    for (int i = 0; i < COUNT; ++i) {
        const float uniform = randomUniform(RangeF(2, 4));
        const int whole = randomUniformInt(-3);
        ASSERT_TRUE(uniform >= 2 && uniform <= 4 && whole >= 0 && whole < 3);
        uniformSum += uniform;
        const double deviation = randomNormal(5, 2) - 5;
        normalSum += deviation;
        normalSquares += deviation * deviation;
    }
    EXPECT_NEAR(uniformSum / COUNT, 3, 0.02);
    EXPECT_NEAR(normalSum / COUNT, 0, 0.05);
    EXPECT_NEAR(normalSquares / COUNT, 4, 0.15);
    EXPECT_ASSERTION(randomUniformInt(0), "(n) != (0)");
}

}  // namespace
}  // namespace ZR
