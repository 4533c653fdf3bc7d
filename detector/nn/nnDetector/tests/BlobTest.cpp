/*
 * Checks how a Blob shares, views, reshapes and compares its memory, and how an image is converted
 * into one of its items. Copies and views use the same values until init() asks for a different
 * count, so the tests compare data() pointers as well as contents.
 */
#include "LayerTesting.h"
#include "TestImages.h"

namespace {

using namespace Testing;

TEST(Blob, KeepsSharedMemoryUntilTheCountChanges) {
    Blob blob = randomBlob(1, 3, 4, 5);
    const Blob copy = blob;
    blob.init(3, 1, 5, 4);
    EXPECT_EQ(blob.data(), copy.data());
    // Both shapes hold 60 values, so the memory stayed shared, but the copy keeps its own shape.
    // The text gives width before height.
    EXPECT_EQ(copy.shape(), "1 x 3 x 5 x 4");

    blob.init(2, 3, 4, 5);
    EXPECT_NE(blob.data(), copy.data());
    // ((1 * 3 + 2) * 4 + 3) * 5 + 4 = 119, the last of 120 values.
    EXPECT_EQ(blob.offset(1, 2, 3, 4), 119);
    EXPECT_TRUE(copy == randomBlob(1, 3, 4, 5));
}

TEST(Blob, MayBeReshapedOverItsOwnMemoryButNotAssignedToItself) {
    Blob blob = makeBlob(1, 1, 1, 2, {1, 2});
    blob.init(2, 1, 1, 1, blob.getMemory());
    EXPECT_EQ(valuesOf(blob), (Floats{1, 2}));
    const Blob& same = blob;
    EXPECT_ASSERTION(blob = same, "this == &blob");
}

TEST(Blob, AViewFromAnOffsetKeepsItsValuesAndTheirMemory) {
    Blob view;
    {
        const Blob source = randomBlob(4, 1, 1, 3);
        view.init(2, 1, 1, 3, source, 3);
        EXPECT_EQ(view.data(), source.data(1, 0, 0, 0));
        EXPECT_ASSERTION(view.init(2, 1, 1, 3, source, 7), "6 values at 7 are out of 12");
        EXPECT_ASSERTION(view.init(1, 1, 1, 1, source, -1), "1 values at -1 are out of 12");
    }
    const Blob original = randomBlob(4, 1, 1, 3);
    const Floats shown(original.begin() + 3, original.begin() + 9);
    Blob assigned;
    assigned = view;
    // Still six values, so the view keeps its memory, although the source blob is gone by now.
    view.init(1, 1, 2, 3);
    for (const Blob& blob : {view, assigned}) {
        EXPECT_EQ(valuesOf(blob), shown);
    }
}

TEST(Blob, RefusesImpossibleShapesAndStaysAsItWas) {
    Blob blob(1, 1, 1, 1);
    EXPECT_ASSERTION(blob.init(-1, -1, 1, 1), "bad blob shape");
    // 65536 * 65536 is 2^32, which does not fit in 32 bits. The next line adds a zero count, which
    // must not hide the excess.
    EXPECT_ASSERTION(blob.init(1, 1, 65536, 65536), "bad blob shape");
    EXPECT_ASSERTION(blob.init(0, 1, 65536, 65536, blob.data()), "bad blob shape");
    EXPECT_EQ(blob.shape(), "1 x 1 x 1 x 1");
}

TEST(Blob, EqualityComparesShapeAndBytes) {
    EXPECT_TRUE(Blob() == Blob());
    EXPECT_FALSE(makeBlob(1, 1, 1, 2, {1, 2}) == makeBlob(1, 1, 2, 1, {1, 2}));
    EXPECT_FALSE(makeBlob(1, 1, 1, 1, {0.0f}) == makeBlob(1, 1, 1, 1, {-0.0f}));
}

TEST(Blob, ConvertsAnImageIntoOneItem) {
    const GuardedImage image(makeImage({1, 2}, ZR::COLOR_MODE_BGR, {0, 64, 128, 192, 32, 255}), 5);
    Blob blob = makeBlob(2, 3, 2, 1, Floats(12, 9));
    Blob::convert(image, blob, 1, 2);
    // Item 0 keeps its nines. Item 1 gets one plane per colour, each byte divided by 256: 192
    // becomes 0.75.
    EXPECT_EQ(valuesOf(blob), (Floats{9, 9, 9, 9, 9, 9, 0, 0.75, 0.25, 0.125, 0.5, 0.99609375}));
    EXPECT_ASSERTION(Blob::convert(image, blob, 3, 2), "2 < 3");
    EXPECT_ASSERTION(Blob::convert(image, blob, 2, 2), "2 >= 2");
    EXPECT_ASSERTION(Blob::convert(image, blob, -1, 2), "-1 < 0");
}

TEST(Blob, DistributionCountsRoundedHundredths) {
    const LogCapture log;
    makeBlob(1, 1, 1, 5, {0.004f, 0.006f, -0.006f, 0.013f, 1e30f}).printDistribution();
    // Each value is multiplied by 100 and rounded, so 0.006 and 0.013 both count under 1; 1e30
    // ends at the largest int.
    EXPECT_CONTAINS(log.text(), "distribution = map[4](-1 = 1, 0 = 1, 1 = 2, 2147483647 = 1)");
}

}  // namespace
