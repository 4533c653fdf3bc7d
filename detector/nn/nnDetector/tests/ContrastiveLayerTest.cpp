/*
 * Checks the root of the mean squared difference over the first num() values of two bottoms.
 */
#include <cmath>

#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(ContrastiveLayer, ComparesAsManyValuesAsThereAreItems) {
    ContrastiveLayer layer("x");
    const Blob three = makeBlob(3, 1, 1, 1, {1, 2, 3});
    // The differences are 0, 0 and 2, giving sqrt(4 / 3); the nines are not read.
    EXPECT_BLOB(run(layer, {three, makeBlob(3, 1, 1, 2, {1, 2, 5, 9, 9, 9})}),
                makeBlob(1, 1, 1, 1, {std::sqrt(4.0f / 3)}));
    EXPECT_TRUE(std::isnan(*run(layer, {Blob(), Blob()}).data()));
    EXPECT_ASSERTION(run(layer, {three, randomBlob(2, 2, 1, 1)}), "3 != 2");
    EXPECT_ASSERTION(run(layer, {three, Blob(3, 0, 1, 1)}), "0 < 3");
}

}  // namespace
