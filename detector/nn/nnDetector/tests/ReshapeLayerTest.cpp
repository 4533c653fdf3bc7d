/*
 * Checks that ReshapeLayer gives a view of its bottom's memory and refuses sizes that do not fit.
 */
#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(ReshapeLayer, ViewsEachItemAsWholePlanes) {
    const Blob input = randomBlob(2, 8, 2, 3);
    const Blob view = run(ReshapeLayer("x", {4, 3}), {input});
    EXPECT_TRUE(view.hasShapeOf(Blob(2, 4, 3, 4)));
    EXPECT_EQ(view.data(), input.data());

    // An item has 8 * 2 * 3 = 48 values, and 48 % 32 leaves 16.
    EXPECT_ASSERTION(run(ReshapeLayer("x", {8, 4}), {input}), "16 != 0");
    EXPECT_ASSERTION(run(ReshapeLayer("x", {-4, -3}), {input}), "cannot reshape");
    // The product is 2^32, which a 32-bit int cannot hold.
    EXPECT_ASSERTION(run(ReshapeLayer("x", {65536, 65536}), {input}), "bad blob shape");
}

}  // namespace
