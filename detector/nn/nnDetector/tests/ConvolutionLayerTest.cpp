/*
 * Checks the convolution against a plain reference sum over many shapes, strides and pads, with
 * and without pruning. run() goes through the whole layer, while other tests call its two ways of
 * calculating directly: a scalar product for a single output cell and a sliding window. Those
 * direct calls write into an output that an earlier run() has shaped, so the order of calls
 * matters. The rest covers reused scratch memory, pruning state and the limits on parameters,
 * output size and work.
 */
#include <climits>

#include "LayerTesting.h"

namespace {

using namespace Testing;

// Sums one kernel placed at (top, left), which may be negative. Both loops are clipped to the
// input, so cells in the padding count as zero without being stored.
float windowSum(const Blob& input, int n, const Blob& filter, int k, int top, int left) {
    float sum = 0;
    for (int c = 0; c < filter.channels(); ++c) {
        for (int y = std::max(top, 0); y < std::min(top + filter.height(), input.height()); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + filter.width(), input.width());
                 ++x) {
                sum += *input.data(n, c, y, x) * *filter.data(k, c, y - top, x - left);
            }
        }
    }
    return sum;
}

Blob naiveConvolution(const Blob& input, const Blob& filter, const Blob& bias, int stride,
                      int pad) {
    Blob output(input.num(), filter.num(),
                (input.height() + 2 * pad - filter.height()) / stride + 1,
                (input.width() + 2 * pad - filter.width()) / stride + 1);
    // The flat index is split into item, kernel, row and column. In an output of 2 x 7 planes, 4
    // high and 5 wide, i = 47 is kernel 2, row 1, column 2; with stride 2 and pad 1 the window
    // starts at top 1, left 3.
    for (int i = 0; i < output.size(); ++i) {
        const int n = i / output.volume();
        const int k = i / output.area() % output.channels();
        const int top = i / output.width() % output.height() * stride - pad;
        const int left = i % output.width() * stride - pad;
        output.data()[i] = bias.data()[k] + windowSum(input, n, filter, k, top, left);
    }
    return output;
}

TEST(ConvolutionLayer, MatchesTheNaiveSumWithAndWithoutPruning) {
    const struct {
        int kernelHeight, kernelWidth, stride, pad;
    } cases[] = {{3, 3, 1, 0}, {3, 3, 1, 1}, {3, 3, 2, 0}, {3, 3, 2, 1},
                 {1, 1, 1, 0}, {5, 2, 1, 0}, {2, 3, 3, 2}, {2, 2, 7, 0}};
    for (const auto [kernelHeight, kernelWidth, stride, pad] : cases) {
        Blob filter = randomBlob(7, 3, kernelHeight, kernelWidth, 2);
        // area() is one plane, so only channel 0 of kernel 1 becomes zero. The pruned layer may
        // leave that plane out but must still add the kernel's other two.
        std::fill_n(filter.data(1, 0, 0, 0), filter.area(), 0.0f);
        const Blob bias = randomBlob(1, 7, 1, 1, 3);
        ConvolutionLayer layer(filter, bias, "x", stride, pad);
        ConvolutionLayer pruned(filter, bias, "x", stride, pad);
        pruned.prune();
        // Starts at an input exactly as large as the kernel and widens it by one column a time,
        // while the height cycles through five sizes. Both layers are reused, so each pass also
        // follows one of another shape.
        for (int extra = 0; extra < 14; ++extra) {
            const Blob input = randomBlob(2, 3, kernelHeight + extra % 5, kernelWidth + extra);
            SCOPED_TRACE(input.shape() + " under " + filter.shape());
            const Blob expected = naiveConvolution(input, filter, bias, stride, pad);
            EXPECT_BLOB(run(layer, {input}), expected);
            EXPECT_BLOB(run(pruned, {input}), expected);
        }
    }
}

TEST(ConvolutionLayer, BorderStaysZeroWhenTheScratchIsReused) {
    const Blob filter = randomBlob(1, 1, 3, 3);
    const Blob bias = randomBlob(1, 1, 1, 1);
    ConvolutionLayer layer(filter, bias, "x", 1, 1);
    // With a pad of 1, 2 x 5 becomes 4 x 7 and the 5 x 2 below becomes 7 x 4. Both hold 28 values,
    // so scratch memory kept from this pass would have old values where the new border needs
    // zeros.
    run(layer, {randomBlob(1, 1, 2, 5)});
    const Blob turned = randomBlob(1, 1, 5, 2);
    EXPECT_BLOB(run(layer, {turned}), naiveConvolution(turned, filter, bias, 1, 1));
}

TEST(ConvolutionLayer, PruningSkipsTinyKernelsUntilNewWeightsAreRead) {
    const Blob zero = makeBlob(1, 1, 1, 1, {0});
    const Blob input = makeBlob(1, 1, 1, 2, {0x1p30f, -0x1p30f});
    // The weight is tiny but the input undoes it: 2^-30 * 2^30 = 1. So the result shows whether
    // the kernel was skipped.
    ConvolutionLayer layer(makeBlob(1, 1, 1, 1, {0x1p-30f}), zero, "x", 1, 0);
    layer.setDoRelu(true);
    EXPECT_EQ(valuesOf(run(layer, {input})), (Floats{1, 0}));
    layer.prune();
    EXPECT_EQ(valuesOf(run(layer, {input})), (Floats{0, 0}));

    std::istringstream record(raw(1, 1, 1, 1, -1.0f, 1, 1, 1, 1, 0.0f, 1));
    ZR::ArchiveI archive(record);
    layer.serialize(archive);
    // The new weight of -1 turns the second value into 2^30. A pruning decision left over from the
    // old weight would give 0 here. The first value is 0 because clipping stays on after reading.
    EXPECT_EQ(valuesOf(run(layer, {input})), (Floats{0, 0x1p30f}));
}

TEST(ConvolutionLayer, EitherWayClipsWhenCalledByItself) {
    const Blob input = makeBlob(1, 1, 1, 1, {2});
    ConvolutionLayer layer(makeBlob(2, 1, 1, 1, {1, -1}), makeBlob(2, 1, 1, 1, {0, 0}), "x", 1, 0);
    // This run also shapes the output to two planes of one cell, which the direct calls below
    // need.
    EXPECT_EQ(valuesOf(run(layer, {input})), (Floats{2, -2}));

    layer.setDoRelu(true);
    layer.calculateLayerAsScalarProduct(input);
    EXPECT_EQ(valuesOf(layer.getBlob()), (Floats{2, 0}));
    layer.calculateLayerBySlidingWindow(makeBlob(1, 1, 1, 1, {-3}), {1, 1}, {1, 1}, {1, 1});
    EXPECT_EQ(valuesOf(layer.getBlob()), (Floats{0, 3}));
}

TEST(ConvolutionLayer, EitherWayByItselfReadsAndWritesOnlyWhatTheShapesHold) {
    const Blob filter = randomBlob(1, 1, 3, 3, 4);
    const Blob bias = makeBlob(1, 1, 1, 1, {0.5f});
    ConvolutionLayer layer(filter, bias, "x", 1, 0);
    // Shapes the output to a single cell for the scalar products that follow.
    run(layer, {randomBlob(1, 1, 3, 3)});
    // A larger item gives the product of as many of its first values as a filter has.
    const Blob large = randomBlob(1, 1, 30, 30, 5);
    layer.calculateLayerAsScalarProduct(large);
    float expected = 0.5f;
    for (int i = 0; i < filter.size(); ++i) {
        expected += filter.data()[i] * large.data()[i];
    }
    EXPECT_FLOAT_EQ(valuesOf(layer.getBlob()).at(0), expected);
    EXPECT_ASSERTION(layer.calculateLayerAsScalarProduct(randomBlob(1, 1, 2, 4)),
                     "an item of 8 values is shorter than a filter of 9");
    EXPECT_ASSERTION(layer.calculateLayerAsScalarProduct(randomBlob(2, 1, 3, 3)),
                     "is not shaped for 2 items of 1 planes of Size(1, 1)");

    const Blob input = randomBlob(1, 1, 5, 5);
    run(layer, {input});
    const struct {
        ZR::Size input, output, kernel;
        // Sizes are passed beside the blob and must agree with it, with the filter and with each
        // other: 28 x 28 would suit an input of 30 x 30, not one of 5 x 5.
        const char* message;
    } lies[] = {{{30, 30}, {3, 3}, {3, 3}, "Size(30, 30) != Size(5, 5)"},
                {{5, 5}, {3, 3}, {2, 2}, "Size(2, 2) != Size(3, 3)"},
                {{5, 5}, {28, 28}, {3, 3}, "gives no output of Size(28, 28)"}};
    for (const auto& lie : lies) {
        EXPECT_ASSERTION(
            layer.calculateLayerBySlidingWindow(input, lie.input, lie.output, lie.kernel),
            lie.message);
    }
    // These sizes agree among themselves, but the output still has the 3 x 3 cells of the last
    // run().
    EXPECT_ASSERTION(
        layer.calculateLayerBySlidingWindow(randomBlob(1, 1, 6, 6), {6, 6}, {4, 4}, {3, 3}),
        "is not shaped for 1 items of 1 planes of Size(4, 4)");
    layer.calculateLayerBySlidingWindow(input, {5, 5}, {3, 3}, {3, 3});
    EXPECT_BLOB(layer.getBlob(), naiveConvolution(input, filter, bias, 1, 0));
}

TEST(ConvolutionLayer, RefusesParametersAndInputsThatDoNotFit) {
    const Blob filter = randomBlob(2, 1, 3, 3);
    const auto make = [&](int biases, int stride, int pad) {
        return ConvolutionLayer(filter, randomBlob(biases, 1, 1, 1), "x", stride, pad);
    };
    EXPECT_ASSERTION(make(3, 1, 0), "2 != 3");
    EXPECT_ASSERTION(make(2, 0, 0), "Stride is not correct, stride = 0");
    EXPECT_ASSERTION(make(2, 1, -1), "pad = -1");
    EXPECT_ASSERTION(make(2, 1, INT_MAX), "Pad is not correct");

    EXPECT_ASSERTION(run(make(2, 1, 0), {randomBlob(1, 2, 3, 3)}), "2 != 1");
    // The check has to come before the division: (2 - 3) / 2 + 1 is 1 in integer arithmetic, so
    // the output would seem to have a row.
    EXPECT_ASSERTION(run(make(2, 2, 0), {randomBlob(1, 1, 2, 9)}), "smaller than the kernel");

    // As the layers of a network file are; clones keep the bounds.
    ConvolutionLayer padded = make(2, 1, 5000);
    padded.setBounded(true);
    // The output would be 10001 cells on a side, about 100 million values.
    EXPECT_ASSERTION(run(padded, {randomBlob(1, 1, 3, 3)}), "at most 16777216 values");
    ConvolutionLayer wide(randomBlob(1, 1, 99, 99), randomBlob(1, 1, 1, 1), "x", 1, 300);
    wide.setBounded(true);
    // The output has 505 x 505 cells, well within the limit on values, but at 9801 products a cell
    // it takes about 2.5 billion. Running a clone shows that it inherits the setting.
    EXPECT_ASSERTION(run(*wide.clone(), {randomBlob(1, 1, 3, 3)}), "too much work");
}

}  // namespace
