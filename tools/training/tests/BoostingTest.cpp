#include "Boosting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace training {
namespace {

constexpr size_t SAMPLE_COUNT = 2000;
constexpr size_t TELLING_CODE = 1;
constexpr size_t TELLING_HAAR = 4;
const std::vector<Feature> FEATURES = {{RMCT, {}, {}, 0}, {RMCT, {}, {}, 0}, {RMCT, {}, {}, 0},
                                       {HAAR, {}, {}, 0}, {HAAR, {}, {}, 0}, {HAAR, {}, {}, 0}};

/// Noise, but palms have an odd code in one feature and a high index in another.
Samples makeSamples(bool palms, Random& random) {
    Samples samples(FEATURES.size(), SAMPLE_COUNT);
    std::vector<uint8_t> window(FEATURES.size());
    while (!samples.isFull()) {
        std::generate(window.begin(), window.end(), [&] { return random() % TABLE_SIZE; });
        window[TELLING_CODE] |= palms ? 0x01 : 0;
        window[TELLING_HAAR] |= palms ? 0xC0 : 0;
        samples.append(window);
    }
    return samples;
}

double sharePassed(const std::vector<Voter>& voters, const Samples& samples, int threshold) {
    const std::vector<int> sums = sumVotes(voters, samples);
    const auto passes = [&](int sum) { return sum >= threshold; };
    return std::count_if(sums.begin(), sums.end(), passes) / static_cast<double>(sums.size());
}

TEST(Boosting, FindsTheTellingFeaturesAndMeetsAnyThresholdGiven) {
    Random random(1);
    const Samples palms = makeSamples(true, random);
    const Samples others = makeSamples(false, random);
    const std::vector<Learner> learners = boost(FEATURES, {1, 1, 0}, palms, others, random);
    ASSERT_EQ(learners.size(), 2u);
    EXPECT_EQ(learners[0].feature, TELLING_CODE);
    EXPECT_EQ(learners[1].feature, TELLING_HAAR);

    const auto keepNearlyAllPalms = [&](const std::vector<Voter>& voters) {
        std::vector<int> sums = sumVotes(voters, palms);
        std::sort(sums.begin(), sums.end());
        return sums[SAMPLE_COUNT / 100];
    };
    for (const int threshold : {-155, 0, 48}) {
        const std::vector<Voter> voters = quantise(learners, threshold, keepNearlyAllPalms);
        EXPECT_GT(sharePassed(voters, makeSamples(true, random), threshold), 0.95) << threshold;
        // One window in eight looks like a palm by chance.
        EXPECT_LT(sharePassed(voters, makeSamples(false, random), threshold), 0.17) << threshold;
    }
    EXPECT_THROW(quantise(learners, 300, keepNearlyAllPalms), std::runtime_error);
}

TEST(Samples, GiveBackTheWindowsTheyHold) {
    Random random(2);
    const Samples palms = makeSamples(true, random);
    const Samples others = makeSamples(false, random);
    // More than one block of the copy, from a window that does not start one.
    constexpr size_t FIRST = 300;
    constexpr size_t COUNT = 700;
    Samples mixed(FEATURES.size(), COUNT + 10);
    mixed.append(palms.windows(FIRST, COUNT));
    mixed.append(others.windows(0, SAMPLE_COUNT));
    ASSERT_TRUE(mixed.isFull());
    for (size_t feature = 0; feature < FEATURES.size(); ++feature) {
        for (size_t i = 0; i < COUNT; ++i) {
            ASSERT_EQ(mixed.indicesOf(feature)[i], palms.indicesOf(feature)[FIRST + i]) << i;
        }
        for (size_t i = 0; i < 10; ++i) {
            ASSERT_EQ(mixed.indicesOf(feature)[COUNT + i], others.indicesOf(feature)[i]) << i;
        }
    }
}

}  // namespace
}  // namespace training
