#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(LinearTransformLayer, MapsEachElementOfAllItemsInPlace) {
    LinearTransformLayer layer("x");
    const Blob input = makeBlob(2, 1, 1, 2, {1, 2, 3, 4});
    EXPECT_ASSERTION(run(layer, {input}), "0 != 4");

    layer.setTransform({2, 3, 2, -1}, {1, 0, -1, 0.5});
    run(layer, {input});
    EXPECT_EQ(valuesOf(input), (Floats{3, 6, 5, -3.5}));

    // Refused lists leave the layer as it was, so that it can still be stored.
    const LinearTransformLayer before = layer;
    EXPECT_ASSERTION(layer.setTransform({1, 1, 1, 1}, {0}), "4 != 1");
    EXPECT_TRUE(layer == before);
    EXPECT_TRUE(*readLayer("LinearTransformLayer", recordOf(layer)) == layer);
}

}  // namespace
