/*
 * Checks PredictBoxLayer on small hand-made score maps, where each expected box is x, y, width,
 * height and score.
 */
#include "LayerTesting.h"

namespace {

using namespace Testing;

/// One row of two positions, of which the second is a hit.
Blob secondScores() {
    return makeBlob(1, 2, 1, 2, {9, 9, 0, 0.75});
}

TEST(PredictBoxLayer, ListsHitsColumnByColumnInTwelfthsOfTheCell) {
    // Column 0 is read first, so its hit in row 2 leads, at y = 2 * 4 = 8: positions lie 4 apart
    // for a cell of 24. The 0.6 is no hit.
    const Blob scores = makeBlob(1, 2, 3, 2, {9, 9, 9, 9, 9, 9, 0, 0.75, 0.6f, 0, 1, 0});
    EXPECT_BLOB(run(PredictBoxLayer("x", 24), {scores}),
                makeBlob(1, 2, 5, 1, {0, 8, 24, 24, 1, 4, 0, 24, 24, 0.75}), 1e-5f);
}

TEST(PredictBoxLayer, NoHitOrABatchGivesZeros) {
    // Without a hit one box of zeros comes back, not an empty blob.
    EXPECT_BLOB(run(PredictBoxLayer("x", 12, 2, 0.9f), {secondScores()}),
                makeBlob(1, 1, 5, 1, Floats(5)));
    EXPECT_BLOB(run(PredictBoxLayer("x"), {makeBlob(2, 2, 1, 1, {1, 1, 1, 1})}),
                makeBlob(2, 1, 5, 1, Floats(10)));
}

TEST(PredictBoxLayer, RegressesEdgesOrShiftAndSize) {
    // The hit starts at x 2 with size 12. Taken as edges, left is 2 + 0.2 * 12 = 4.4 and right is
    // 14 + 0.5 * 12 = 20, hence the width 15.6.
    const Blob regression = makeBlob(1, 4, 1, 2, {0, 0.1f, 0, 0.2f, 0, 0.3f, 0, 0.5f});
    EXPECT_BLOB(run(PredictBoxLayer("x"), {secondScores(), regression}),
                makeBlob(1, 1, 5, 1, {4.4f, 1.2f, 15.6f, 14.4f, 0.75}), 1e-5f);
    // Now the first channels shift, 2 + 0.1 * 12 = 3.2, and the last are exponents, 12 * exp(0.3)
    // = 16.198.
    EXPECT_BLOB(run(PredictBoxLayer("x", 12, 2, 0.6f, true), {secondScores(), regression}),
                makeBlob(1, 1, 5, 1, {3.2f, 2.4f, 16.198306f, 19.784655f, 0.75}), 1e-5f);
}

TEST(PredictBoxLayer, ThirdBottomPlacesScalesAndRejectsBoxes) {
    const Blob both = makeBlob(1, 2, 1, 2, {0, 0, 1, 1});
    const Blob still = makeBlob(1, 4, 1, 2, Floats(8));
    PredictBoxLayer layer("x");
    // Size 0 drops the first box. The second has scale 24 / 12 = 2 and lands at (2 + 10) * 2 = 24
    // and (0 - 6) * 2 = -12.
    EXPECT_BLOB(run(layer, {both, still, makeBlob(1, 3, 1, 2, {0, -10, 0, 6, 0, 24})}),
                makeBlob(1, 1, 5, 1, {24, -12, 24, 24, 1}));
    EXPECT_EQ(run(layer, {both, still, randomBlob(1, 2, 1, 1)}).channels(), 2);

    EXPECT_ASSERTION(run(layer, {both, still, randomBlob(1, 3, 1, 1)}), "1 != 2");
    EXPECT_ASSERTION(run(layer, {both, randomBlob(1, 3, 1, 2)}), "3 < 4");
    EXPECT_ASSERTION(run(layer, {still}), "4 != 2");
}

}  // namespace
