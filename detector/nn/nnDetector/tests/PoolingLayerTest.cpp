#include <cfloat>
#include <climits>

#include "LayerTesting.h"

namespace {

using namespace Testing;

/// Offers every input value to every window.
Blob naivePooling(const Blob& input, int kernel, int stride, int height, int width) {
    Blob output(input.num(), input.channels(), height, width);
    for (int i = 0; i < output.size(); ++i) {
        float& best = output.data()[i] = -FLT_MAX;
        for (int j = 0; j < input.area(); ++j) {
            const int dy = j / input.width() - i / width % height * stride;
            const int dx = j % input.width() - i % width * stride;
            if (dy >= 0 && dy < kernel && dx >= 0 && dx < kernel) {
                best = std::max(best, input.data(0, i / output.area(), 0, 0)[j]);
            }
        }
    }
    return output;
}

TEST(PoolingLayer, TakesTheMaximumOfEachCutWindow) {
    // Items, kernel, stride, then the output's height and width for an input of 5 x 11.
    const int cases[][5] = {{2, 2, 2, 3, 6},
                            {2, 3, 3, 2, 4},
                            {1, 3, 2, 2, 5},
                            {1, 1, 3, 3, 5},
                            {1, 6, 2, 1, 4},
                            {1, 7, 2, 0, 3},
                            {1, INT_MAX, INT_MAX, 1, 1}};
    for (const auto& [num, kernel, stride, height, width] : cases) {
        const Blob input = randomBlob(num, 3, 5, 11);
        EXPECT_BLOB(run(PoolingLayer(kernel, stride, "x"), {input}),
                    naivePooling(input, kernel, stride, height, width))
            << kernel << " at " << stride;
    }
}

TEST(PoolingLayer, RefusesWindowsThatCannotBePlaced) {
    const Blob input = randomBlob(1, 1, 2, 2);
    EXPECT_ASSERTION(run(PoolingLayer("x"), {input}), "0 < 1");
    EXPECT_ASSERTION(run(PoolingLayer(-3, 1, "x"), {input}), "-3 < 1");
    EXPECT_ASSERTION(run(PoolingLayer(2, 0, "x"), {input}), "0 < 1");
    EXPECT_ASSERTION(run(PoolingLayer(9, 1, "x"), {input}), "bad blob shape");
    EXPECT_ASSERTION(run(PoolingLayer(2, 1, "x"), {randomBlob(2, 1, 2, 2)}), "2 != 1");
}

}  // namespace
