/*
 * Compares SliceLayer with naiveSlice(), which picks the same values one by one. A slice is given
 * either as one of several equal segments of an axis or as a point and a size, where size -1
 * reaches to the end. Besides the values, the tests cover who owns the memory of a slice, what a
 * layer remembers between runs, and which slices it refuses.
 */
#include <array>
#include <climits>

#include "LayerTesting.h"

namespace {

using namespace Testing;

Blob naiveSlice(const Blob& input, int axis, int point, int size) {
    std::array<int, 4> shape = {input.num(), input.channels(), input.height(), input.width()};
    // How many values lie between neighbours along each axis. In a 4 x 6 x 2 x 8 blob value 100
    // has the channel 100 / 16 % 6 = 0, as it lies in item 1, which starts at 96.
    const int steps[] = {input.volume(), input.area(), input.width(), 1};
    Floats values;
    for (int i = 0; i < input.size(); ++i) {
        const int index = i / steps[axis] % shape[axis];
        if (index >= point && index < point + size) {
            values.push_back(input.data()[i]);
        }
    }
    // Changed only now, because the loop needs the full extent for its remainder.
    shape[axis] = size;
    return makeBlob(shape[0], shape[1], shape[2], shape[3], values);
}

TEST(SliceLayer, CutsSegmentsAndOpenRangesFromEveryAxis) {
    const Blob input = randomBlob(4, 6, 2, 8);
    const int extents[] = {4, 6, 2, 8};
    for (int axis = 0; axis < 4; ++axis) {
        const int half = extents[axis] / 2;
        EXPECT_BLOB(run(SliceLayer("x", 1, 2, axis), {input}), naiveSlice(input, axis, half, half));
        SliceLayer rest("x", axis);
        rest.addSlicePoint(1, -1);
        EXPECT_BLOB(run(rest, {input}), naiveSlice(input, axis, 1, extents[axis] - 1));
    }
    // Whole items lie in one piece, so a slice along axis 0 is a view into the bottom: the second
    // half of four items starts at item 2.
    EXPECT_EQ(run(SliceLayer("x", 1, 2, 0), {input}).data(), input.data(2, 0, 0, 0));
}

TEST(SliceLayer, ItemsKeptFromANetworkOutliveIt) {
    std::vector<Blob> outputs;
    {
        NnDetector net;
        addLinked(net, new DataLayer("data"));
        auto* items = new SliceLayer("items", 0);
        items->addSlicePoint(1, 2);
        addLinked(net, items, {"data"});
        addLinked(net, new FlattenLayer("flat"), {"items"});
        addLinked(net, new ReshapeLayer("planes", {3, 1}), {"items"});
        net.setSize({3, 3});
        // Dies with the network at the end of this block, while the slice and the two reshaped
        // outputs may all be views of its memory.
        Blob input = randomBlob(4, 2, 3, 3);
        net.detect(input);
        net.setOutputLayers({"items", "flat", "planes"});
        outputs = net.getOutputBlobs();
    }
    // The same seed gives the values of the input again.
    const Blob expected = naiveSlice(randomBlob(4, 2, 3, 3), 0, 1, 2);
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_BLOB(outputs[0], expected);
    for (const Blob& reshaped : {outputs[1], outputs[2]}) {
        EXPECT_EQ(valuesOf(reshaped), valuesOf(expected));
    }
}

TEST(SliceLayer, KeepsItsFirstRangeAndGrowsItsOwnBuffer) {
    SliceLayer layer("x", 1, 3, 1);
    // Six channels in three segments fix the range at two channels from channel 2. The nine
    // channels below would otherwise give three from channel 3.
    run(layer, {randomBlob(1, 6, 1, 1)});
    const Blob larger = randomBlob(2, 9, 4, 4);
    const Blob output = run(layer, {larger});
    // Must not write into the buffer that `output` still shows.
    run(*layer.clone(), {randomBlob(2, 9, 4, 4, 2)});
    EXPECT_BLOB(output, naiveSlice(larger, 1, 2, 2));
    EXPECT_ASSERTION(run(layer, {randomBlob(1, 3, 1, 1)}), "slice of 2 at 2 is out of 3");
}

TEST(SliceLayer, RefusesSlicesOutsideTheBottom) {
    // Segment, segments, axis, point, size.
    const std::string cases[][2] = {
        {raw(0, 3, 1, 0, 0), "1 != 0"},        {raw(0, 0, 1, 0, 0), "no segment 0 of 0"},
        {raw(7, 7, 1, 0, 0), "no segment 7"},  {raw(0, 0, 1, -1, 2), "is out of 7"},
        {raw(0, 0, 1, 7, -1), "is out of 7"},  {raw(0, 0, 1, 1, INT_MAX), "is out of 7"},
        {raw(0, 1, 5, 0, 0), "Unknown axis 5"}};
    for (const auto& slice : cases) {
        // Read from text, since the constructor and addSlicePoint() assert on some such values
        // themselves, as the last two checks show.
        EXPECT_ASSERTION(run(*readLayer("SliceLayer", slice[0]), {randomBlob(1, 7, 1, 1)}),
                         slice[1]);
    }
    EXPECT_ASSERTION(run(SliceLayer("x", 0, 2, 2), {randomBlob(2, 2, 3, 2)}),
                     "function sliceHeight:");
    EXPECT_ASSERTION(SliceLayer("x", 3, 3, 1), "3 >= 3");
    EXPECT_ASSERTION(SliceLayer("x").addSlicePoint(0, 0), "0 == 0");
}

}  // namespace
