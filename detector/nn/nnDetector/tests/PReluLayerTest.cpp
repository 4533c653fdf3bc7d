#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(PReluLayer, ScalesNegativeValuesByTheirChannelsSlopeInPlace) {
    const Blob slope = makeBlob(3, 1, 1, 1, {0.25, -2, 0});
    const Blob input = randomBlob(1, 3, 4, 5);
    Floats expected = input;
    for (int i = 0; i < input.size(); ++i) {
        expected[i] *= expected[i] < 0 ? slope.data()[i / 20] : 1;
    }
    run(PReluLayer("x", slope), {input});
    EXPECT_EQ(valuesOf(input), expected);

    EXPECT_ASSERTION(run(PReluLayer("x", slope), {randomBlob(2, 3, 1, 1)}), "2 != 1");
    EXPECT_ASSERTION(run(PReluLayer("x", randomBlob(2, 1, 1, 1)), {input}), "3 != 2");
    EXPECT_ASSERTION(run(PReluLayer("x", Blob(3, 0, 1, 1)), {input}), "0 < 3");
}

}  // namespace
