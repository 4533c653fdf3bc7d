/*
 * Compares the float kernels with plain loops over short lengths, including 0, and pins the order
 * in which `dotProduct` adds. `Values` supplies the input and output buffers, whose end borders on
 * an inaccessible page, so an access just past the last element faults.
 */
#include "ZR_VectorKernels.h"

#include <gtest/gtest.h>

#include <numeric>

#include "TestImages.h"

namespace ZR {
namespace {

/// Small whole numbers of both signs that end at an inaccessible page.
struct Values {
    explicit Values(int count, int step = 7) : buffer(count * sizeof(float)) {
        for (int i = 0; i < count; ++i) {
            // Runs through -11 to 11, starting -11, -4, 3 with step 7. Sums and products of such
            // small whole numbers are exact in float, so the tests can ask for equality whatever
            // the order of addition.
            data[i] = static_cast<float>(i * step % 23 - 11);
        }
    }

    Testing::GuardedBuffer buffer;
    // Must stay declared after `buffer`, from which it is initialised.
    float* const data = buffer.data<float>();
};

TEST(VectorKernels, MatchPlainLoopsAtEveryLength) {
    for (int n = 0; n < 26; ++n) {
        const Values a(n);
        const Values b(n, 5);
        EXPECT_EQ(dotProduct(a.data, b.data, n, 0.5f),
                  std::inner_product(a.data, a.data + n, b.data, 0.5f));

        // The next two kernels work in place, so each gets its own copy of the values in `a`,
        // which stays as the reference.
        const Values raised(n);
        const Values sloped(n);
        maxVector(raised.data, n, -2.0f);
        PReluLrForwardFoOneCh(sloped.data, n, 0.25f);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(raised.data[i], std::max(a.data[i], -2.0f));
            EXPECT_EQ(sloped.data[i], a.data[i] > 0 ? a.data[i] : a.data[i] / 4);
        }
    }
}

TEST(VectorKernels, DotProductAddsLanesThenTheStartThenTheRest) {
    const float ones[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // A 1 is lost when it meets 1e8 before that has cancelled.
    const float lanes[] = {1e8f, 1, -1e8f, 1, 1, 0, 0, 0};
    // With four lanes, the fifth element's 1 meets 1e8 in lane 0 and is lost. Lanes 0 and 2
    // cancel, lanes 1 and 3 give 2, and the start 4 makes 6.
    EXPECT_EQ(dotProduct(lanes, ones, 8, 4), 6);
    const float withRest[] = {1e8f, 0, 0, 0, 0, 0, 0, 0, 1};
    // The start cancels 1e8 before the ninth product is added; in the other order that 1 would be
    // lost and the result 0.
    EXPECT_EQ(dotProduct(withRest, ones, 9, -1e8f), 1);
}

TEST(VectorKernels, MaxPoolCutsCellsAtOddEdges) {
    for (const int height : {0, 1, 2, 5}) {
        for (int width = 0; width < 20; ++width) {
            const int outWidth = (width + 1) / 2;
            std::vector<float> expected(outWidth * ((height + 1) / 2), -100);
            const Values in(width * height);
            for (int i = 0; i < width * height; ++i) {
                // For width 5, `outWidth` is 3 and i = 13 is row 2, column 3, which belongs to
                // cell 1 * 3 + 1 = 4. With width 0 the loop never runs, so nothing divides by
                // zero.
                float& cell = expected[i / width / 2 * outWidth + i % width / 2];
                cell = std::max(cell, in.data[i]);
            }
            const Values out(static_cast<int>(expected.size()));
            maxPool(in.data, out.data, width, height);
            EXPECT_EQ(std::vector<float>(out.data, out.data + expected.size()), expected)
                << width << " x " << height;
        }
    }
}

}  // namespace
}  // namespace ZR
