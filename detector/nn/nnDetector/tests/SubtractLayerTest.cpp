/*
 * Checks that SubtractLayer subtracts value by value into memory of its own and demands a mean of
 * exactly its bottom's shape.
 */
#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(SubtractLayer, SubtractsAMeanOfTheSameShapeAndLeavesItsBottom) {
    const Blob input = makeBlob(1, 2, 1, 2, {5, 6, 7, 8});
    EXPECT_BLOB(run(SubtractLayer("x", makeBlob(1, 2, 1, 2, {1, 3, 5, 9})), {input}),
                makeBlob(1, 2, 1, 2, {4, 3, 2, -1}));
    EXPECT_EQ(valuesOf(input), (Floats{5, 6, 7, 8}));

    EXPECT_ASSERTION(run(SubtractLayer("x", randomBlob(1, 1, 1, 2)), {input}), "2 != 1");
    // The number of items must match too; a mean is not spread over a batch.
    EXPECT_ASSERTION(run(SubtractLayer("x", randomBlob(3, 2, 1, 2)), {input}), "3 != 1");
}

}  // namespace
