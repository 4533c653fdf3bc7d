/*
 * Checks both uses of SoftmaxLayer: normalising over the channels, and deciding between two scores
 * of a single channel.
 */
#include <cmath>

#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(SoftmaxLayer, NormalisesEveryPositionOfEveryItemInPlace) {
    const Blob scores = randomBlob(2, 3, 2, 4);
    Blob expected(2, 3, 2, 4);
    for (int i = 0; i < scores.size(); ++i) {
        // Channel 0 at the position of value i. A plane has 2 * 4 = 8 values, so the other
        // channels follow 8 and 16 further on.
        const float* first = scores.data(i / scores.volume(), 0, 0, 0) + i % 8;
        expected.data()[i] = std::exp(scores.data()[i]) /
                             (std::exp(first[0]) + std::exp(first[8]) + std::exp(first[16]));
    }
    // Overwrites `scores`, so the expected values had to be computed before.
    run(SoftmaxLayer("x"), {scores});
    EXPECT_BLOB(scores, expected, 1e-6f);

    // exp(1000) is infinite as a float, yet equal scores must give 0.5 each.
    EXPECT_BLOB(run(SoftmaxLayer("x"), {makeBlob(1, 2, 1, 2, {1000, -3e6f, 1000, -2e6f})}),
                makeBlob(1, 2, 1, 2, {0.5, 0, 0.5, 1}), 1e-4f);
}

TEST(SoftmaxLayer, DecidesBetweenTwoScoresOfOneChannel) {
    // First score, second score, threshold, decision.
    const float cases[][4] = {
        {0, 0, 0.5f, 1}, {0, 0, 0.6f, 0}, {0, 3, 0.9f, 1}, {0, 100, 0.9f, 1}, {100, 0, 0.1f, 0}};
    for (const auto& [first, second, threshold, decision] : cases) {
        EXPECT_BLOB(run(SoftmaxLayer("x", threshold), {makeBlob(1, 1, 1, 2, {first, second})}),
                    makeBlob(1, 1, 1, 1, {decision}));
    }
    EXPECT_ASSERTION(run(SoftmaxLayer("x"), {randomBlob(1, 1, 1, 3)}), "3 != 2");
}

}  // namespace
