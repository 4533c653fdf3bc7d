/*
 * Checks that flattening shares the bottom's memory, or copies it with the channels interleaved.
 */
#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(FlattenLayer, ViewsTheBottomOrInterleavesItsChannels) {
    const Blob input = makeBlob(2, 2, 1, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const Blob view = run(FlattenLayer("x"), {input});
    EXPECT_EQ(view.shape(), "2 x 6 x 1 x 1");
    EXPECT_EQ(view.data(), input.data());
    // Item 0 has channels 0, 1, 2 and 3, 4, 5, read in turn as 0, 3, 1, 4, 2, 5.
    EXPECT_BLOB(run(FlattenLayer("x", true), {input}),
                makeBlob(2, 6, 1, 1, {0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11}));
}

}  // namespace
