#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(LocallyConnectedLayer, UsesTheWeightsOfEachPosition) {
    std::vector<Blob> filter;
    std::vector<Blob> bias;
    for (int position = 0; position < 6; ++position) {
        filter.push_back(randomBlob(2, 3, 3, 4, position));
        bias.push_back(randomBlob(1, 2, 1, 1, position));
    }
    LocallyConnectedLayer layer(filter, bias, "x");
    const Blob input = randomBlob(1, 3, 4, 6, 9);

    Blob expected(1, 2, 2, 3);
    for (int position = 0; position < 6; ++position) {
        const Blob shared =
            run(ConvolutionLayer(filter[position], bias[position], "x", 1, 0), {input});
        for (const int i : {position, position + 6}) {
            expected.data()[i] = shared.data()[i];
        }
    }
    EXPECT_BLOB(run(layer, {input}), expected);

    EXPECT_ASSERTION(run(layer, {randomBlob(1, 3, 5, 6)}), "6 < 9");
    EXPECT_ASSERTION(run(layer, {randomBlob(1, 3, 2, 6)}), "2 < 3");
}

}  // namespace
