/*
 * Checks the deconvolution on one hand-worked value and against ConvolutionLayer, which must give
 * the same result once the input is spread out with zeros and padded.
 */
#include <climits>

#include "LayerTesting.h"

namespace {

using namespace Testing;

/// Gathers what the layer scatters: it is a full convolution of the input spread out with zeros.
Blob throughConvolution(const Blob& input, const Blob& filter, const Blob& bias, int stride) {
    Blob spread(input.num(), input.channels(), (input.height() - 1) * stride + 1,
                (input.width() - 1) * stride + 1);
    std::fill(spread.begin(), spread.end(), 0.0f);
    // The channel index runs on past item 0 into the items after it: with 3 channels, channel 4 is
    // channel 1 of item 1.
    for (int i = 0; i < input.size(); ++i) {
        const int y = i / input.width() % input.height();
        const int x = i % input.width();
        *spread.data(0, i / input.area(), y * stride, x * stride) = input.data()[i];
    }
    // A pad of width - 1 lets the kernel touch each input cell with each weight. It serves both
    // directions, so the filter must be square.
    return run(ConvolutionLayer(filter, bias, "x", 1, filter.width() - 1), {spread});
}

TEST(DeConvolutionLayer, SpreadsTheTurnedFilter) {
    DeConvolutionLayer layer(makeBlob(1, 1, 2, 3, {1, 2, 3, 4, 5, 6}), makeBlob(1, 1, 1, 1, {0.5}),
                             "x", 1);
    EXPECT_BLOB(run(layer, {makeBlob(1, 1, 1, 1, {2})}),
                makeBlob(1, 1, 2, 3, {12.5, 10.5, 8.5, 6.5, 4.5, 2.5}));
}

TEST(DeConvolutionLayer, AddsOverlapsAndLeavesTheBiasInGaps) {
    const Blob input = randomBlob(2, 3, 4, 5);
    const Blob filter = randomBlob(4, 3, 3, 3, 2);
    const Blob bias = randomBlob(1, 4, 1, 1, 3);
    // Under a 3 x 3 filter, strides 1 and 2 overlap, while 4 leaves gaps one cell wide that hold
    // only the bias.
    for (const int stride : {1, 2, 4}) {
        EXPECT_BLOB(run(DeConvolutionLayer(filter, bias, "x", stride), {input}),
                    throughConvolution(input, filter, bias, stride));
    }
    EXPECT_ASSERTION(run(DeConvolutionLayer(filter, bias, "x", INT_MAX), {input}),
                     "bad blob shape");
}

}  // namespace
