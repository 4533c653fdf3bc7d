#include <numeric>

#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(InnerProductLayer, MultipliesEachItemWithEachRow) {
    const Blob input = randomBlob(2, 3, 1, 7);
    const Blob weights = randomBlob(1, 1, 5, 21, 2);
    const Blob bias = randomBlob(1, 1, 1, 5, 3);
    Blob expected(2, 5, 1, 1);
    for (int i = 0; i < expected.size(); ++i) {
        const float* item = input.data(i / 5, 0, 0, 0);
        expected.data()[i] =
            std::inner_product(item, item + 21, weights.data(0, 0, i % 5, 0), bias.data()[i % 5]);
    }
    InnerProductLayer layer(weights, bias, "x");
    EXPECT_BLOB(run(layer, {input}), expected);

    layer.setDoRelu(true);
    ReluLayer::relu(expected);
    EXPECT_BLOB(run(layer, {input}), expected);
}

TEST(InnerProductLayer, RefusesInputsThatTheWeightsOrBiasesDoNotFit) {
    EXPECT_ASSERTION(InnerProductLayer(randomBlob(1, 1, 2, 5), randomBlob(1, 1, 1, 3), "x"),
                     "2 != 3");
    InnerProductLayer layer(randomBlob(1, 1, 2, 5), randomBlob(1, 1, 1, 2), "x");
    EXPECT_ASSERTION(run(layer, {randomBlob(1, 4, 1, 1)}), "2 != 0");
    EXPECT_ASSERTION(run(layer, {randomBlob(1, 2, 1, 1)}), "2 < 5");
    EXPECT_ASSERTION(run(layer, {Blob(1, 0, 1, 1)}), "0 < 1");
}

}  // namespace
