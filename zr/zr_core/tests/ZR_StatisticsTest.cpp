/*
 * Checks nthElement, quantile and median against sorted data, including ranks out of range and
 * empty input. The functions reorder the vector they are given, so the first test starts each rank
 * from a fresh copy.
 */
#include "ZR_Statistics.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

TEST(Statistics, NthElementAgreesWithSorting) {
    for (const int count : {1, 2, 7, 300}) {
        const auto values = Testing::elementsOf(Testing::randomImage({count, 1}, COLOR_MODE_MONO));
        auto sorted = values;
        std::sort(sorted.begin(), sorted.end());
        for (int n = 0; n < count; ++n) {
            auto data = values;
            ASSERT_EQ(nthElement(data, n), sorted[n]);
            // Sorting each side of n separately gives the full order only if nthElement left no
            // larger value before n and no smaller one after it.
            std::sort(data.begin(), data.begin() + n);
            std::sort(data.begin() + n + 1, data.end());
            ASSERT_EQ(data, sorted);
        }
    }
}

TEST(Statistics, QuantileRoundsDownAndClamps) {
    // The rank is q times the size, truncated and clamped: 0.49 * 4 = 1.96 picks rank 1, the value
    // 2.
    std::vector<float> data = {3, 1, 2, 4};
    const std::pair<float, float> cases[] = {
        {-1, 1}, {NAN, 4}, {0.49f, 2}, {0.999f, 4}, {1e30f, 4}};
    for (const auto& [q, expected] : cases) {
        EXPECT_EQ(quantile(data, q), expected);
    }
    EXPECT_EQ(median(data), 3);
}

TEST(Statistics, RefusesARankThatIsNotThere) {
    std::vector<float> data;
    EXPECT_ASSERTION(median(data), "Array doesn't exist");
    EXPECT_ASSERTION(quantile(data, 0.5f), "zero array size");
    EXPECT_ASSERTION(nthElement(data, 0), "n >= 0 && n < data_size");
}

}  // namespace
}  // namespace ZR
