/*
 * Checks the sum, weighted sum, product and maximum of three bottoms, and that the layer writes
 * its result into the memory of the first.
 */
#include "LayerTesting.h"

namespace {

using namespace Testing;

using Operation = EltwiseLayer::Operation;

TEST(EltwiseLayer, CombinesIntoTheFirstBottom) {
    const Blob b = randomBlob(2, 2, 3, 3, 2);
    const Blob c = randomBlob(2, 2, 3, 3, 3);
    const auto expectCombines = [&](EltwiseLayer layer, auto combine) {
        // Made anew for each operation, because the run overwrites it; for the same reason the
        // expected values are calculated before the run.
        const Blob a = randomBlob(2, 2, 3, 3, 1);
        Floats expected;
        for (int i = 0; i < a.size(); ++i) {
            expected.push_back(combine(a.data()[i], b.data()[i], c.data()[i]));
        }
        EXPECT_EQ(run(layer, {a, b, c}).data(), a.data());
        EXPECT_EQ(valuesOf(a), expected);
    };
    expectCombines(EltwiseLayer("x"), [](float x, float y, float z) { return x + y + z; });
    // The second coefficient is close enough to 1 to be taken as 1: the values are compared
    // exactly, with y unscaled.
    expectCombines(EltwiseLayer("x", Operation::SUM, {0.5f, 1 + 5e-7f, -2}),
                   [](float x, float y, float z) { return x / 2 + y - 2 * z; });
    expectCombines(EltwiseLayer("x", Operation::PRODUCT),
                   [](float x, float y, float z) { return x * y * z; });
    expectCombines(EltwiseLayer("x", Operation::MAX), [](float x, float y, float z) {
        return std::max({x, y, z});
    });
}

TEST(EltwiseLayer, RefusesOtherShapesAndCoefficientCounts) {
    const Blob a = randomBlob(1, 1, 2, 3);
    // Both shapes hold six values, so comparing counts would not be enough.
    EXPECT_ASSERTION(run(EltwiseLayer("x"), {a, randomBlob(1, 1, 3, 2)}),
                     "1 x 1 x 3 x 2 != 1 x 1 x 2 x 3");
    EXPECT_ASSERTION(run(EltwiseLayer("x", Operation::SUM, {1, 1}), {a, a, a}), "2 != 3");
}

}  // namespace
