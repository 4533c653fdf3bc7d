/*
 * Checks that bottoms are joined in the order given, along channels by default and along items
 * when the flag is false.
 */
#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(ConcatLayer, JoinsInBottomOrder) {
    const Blob first = makeBlob(1, 1, 1, 2, {1, 2});
    EXPECT_BLOB(run(ConcatLayer("x"), {first, makeBlob(1, 2, 1, 2, {3, 4, 5, 6})}),
                makeBlob(1, 3, 1, 2, {1, 2, 3, 4, 5, 6}));
    EXPECT_BLOB(run(ConcatLayer("x", false), {makeBlob(2, 1, 1, 2, {3, 4, 5, 6}), first}),
                makeBlob(3, 1, 1, 2, {3, 4, 5, 6, 1, 2}));
}

TEST(ConcatLayer, RefusesBottomsThatDoNotLineUp) {
    const Blob two = randomBlob(2, 1, 3, 3);
    // Joining channels takes bottoms of one item, so two equal shapes of two items are still
    // refused.
    EXPECT_ASSERTION(run(ConcatLayer("x"), {two, two}), "2 != 1");
    EXPECT_ASSERTION(run(ConcatLayer("x"), {two, randomBlob(2, 1, 4, 5)}), "3 != 5");
    EXPECT_ASSERTION(run(ConcatLayer("x", false), {two, randomBlob(2, 4, 3, 3)}), "1 != 4");
}

}  // namespace
