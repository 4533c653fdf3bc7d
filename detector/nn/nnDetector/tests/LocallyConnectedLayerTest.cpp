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

TEST(LocallyConnectedLayer, StoresListsThatItRefusesToRunOrGenerate) {
    const std::pair<std::string, std::string> cases[] = {
        {raw(0u, 0u, 0), "no filters"},
        {raw(1u) + raw(1, 1, 1, 1, 0.5f) + raw(0u, 7), "1 != 0"},
        {raw(2u) + raw(2, 1, 1, 1, 0.5f, 0.5f) + raw(1, 1, 1, 1, 0.5f) + raw(2u) +
             raw(2, 1, 1, 1, 0.5f, 0.5f) + raw(1, 1, 1, 1, 0.5f) + raw(1),
         "2 != 1"},
    };
    for (const auto& [record, explanation] : cases) {
        const auto layer = readLayer("LocallyConnectedLayer", record);
        EXPECT_EQ(recordOf(*layer), record);
        const std::string refusal = explanation;  // A lambda cannot capture a binding.
        EXPECT_ASSERTION(run(*layer, {randomBlob(1, 1, 1, 1)}), refusal);
        EXPECT_ASSERTION(sourceOf(*layer), refusal);
    }
}

}  // namespace
