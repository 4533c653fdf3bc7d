/*
 * Checks image correlation, both plain and adding to an existing target, for one or two filters at
 * once and with or without a step. Inputs are either ramps, whose filtered values can be written
 * down directly, or random images, whose expected output comes from the same calls on ordinary
 * images. The views under test start off float boundaries, have rows an odd number of bytes apart
 * or sit in guarded memory, and are compared byte for byte. Adding calls accumulate, so a view and
 * its reference need the same calls in the same order.
 */
#include "ZR_Filter.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

// The small whole numbers used here are exact in a float, which allows comparing bytes without a
// tolerance. With 1 per column and 20 per row, pixel (3, 2) is 43.
Image floats(const Size& size, float perColumn, float perRow, float constant) {
    return imageOf<float>(size, COLOR_MODE_FLOAT,
                          [&](int x, int y) { return perColumn * x + perRow * y + constant; });
}

/// Picks the top left pixel of its window.
Image corner(int side) {
    // Only (0, 0) becomes 1. A flipped kernel would return the pixel under the window's last
    // corner instead, which for side 3 on `RAMP` is 2 + 40 = 42 larger.
    return imageOf<float>({side, side}, COLOR_MODE_FLOAT, [](int x, int y) { return x + y == 0; });
}

const Image RAMP = floats({11, 7}, 1, 20, 0);

/// A reference to a copy of `image` that starts `offset` bytes past an aligned address, its rows
/// `gap` bytes longer than its pixels, in memory that `storage` keeps.
Image shifted(const Image& image, int offset, std::vector<uchar>& storage, int gap = 0) {
    const unsigned rowBytes = image.rowBytes() + gap;
    // The extra `sizeof(float)` bytes make room for the last row once it is moved by `offset`,
    // which therefore must not exceed 4. `assign` may move the buffer, so each live view needs a
    // `storage` of its own that outlasts it.
    storage.assign(rowBytes * image.height() + sizeof(float), 0);
    Image view;
    view.createRef(storage.data() + offset, image.size(), image.colorMode(), rowBytes);
    view = image;
    return view;
}

TEST(Filter, CorrelatesIntoAViewWithoutFlippingTheKernel) {
    for (const int side : {1, 3, 7}) {
        // A window of `side` has 12 - side positions across the 11 x 7 ramp and 8 - side down it,
        // so side 3 gives 9 x 5 results.
        GuardedImage target(Size(12 - side, 8 - side), COLOR_MODE_FLOAT);
        applyFilter(RAMP, target, corner(side));
        EXPECT_SAME_BYTES(target, floats(target.size(), 1, 20, 0));
    }
    Image target;
    EXPECT_ASSERTION(applyFilter(RAMP, target, corner(4)), "incorrect filter size: Size(4, 4)");
    EXPECT_ASSERTION(applyFilter(RAMP, target, corner(9)), "is out of");
    EXPECT_ASSERTION(applyFilter(GuardedImage(RAMP, 4), target, corner(3)),
                     "source.width()[11] != source.stripLength()[48]");
}

TEST(Filter, AddsToViewsOnEveryPath) {
    // The cases are two filters of equal size, two of different sizes, and equal ones with a step
    // of 2.
    for (const auto& [secondSide, step] : {std::pair(3, 1), {5, 1}, {3, 2}}) {
        const Size size0(8 / step + 1, 4 / step + 1);
        const Size size1((11 - secondSide) / step + 1, (7 - secondSide) / step + 1);
        GuardedImage dst0(floats(size0, 0, 0, 100), 4);
        GuardedImage dst1(floats(size1, 0, 0, 200), 8);
        Image tmp0(size0, COLOR_MODE_FLOAT);
        Image tmp1(size1, COLOR_MODE_FLOAT);
        applyFilterAdd(RAMP, dst0, dst1, corner(3), corner(secondSide), tmp0, tmp1, 1, 2, step);
        // At step 2, target pixel (x, y) reads source pixel (2x, 2y), so the ramp rises by 2 and
        // 40. The constants are the old 100 and 200 plus the biases 1 and 2.
        EXPECT_SAME_BYTES(dst0, floats(size0, step, 20 * step, 101));
        EXPECT_SAME_BYTES(dst1, floats(size1, step, 20 * step, 202));
    }
}

/// The correlation and both additions of a random `side` x `side` filter over images of their own:
/// what the same calls into views must give.
struct Reference {
    // Members are initialized in declaration order and build on one another: `sum` and `other`
    // need `size`, and the expected images start as copies of those two. Reordering the
    // declarations would read members that do not exist yet.
    Reference(const Image& source, int side)
        : filter(randomImage({side, side}, COLOR_MODE_FLOAT, 2)),
          size(source.width() + 1 - side, source.height() + 1 - side),
          sum(randomImage(size, COLOR_MODE_FLOAT, 3)),
          other(randomImage(size, COLOR_MODE_FLOAT, 4)),
          expectedSum(sum),
          expectedOther(other),
          scratch(size, COLOR_MODE_FLOAT),
          otherScratch(size, COLOR_MODE_FLOAT) {
        applyFilter(source, expected, filter);
        // `expectedSum` collects this addition and the next. A test must make both before it
        // compares, in this order, because float rounding depends on it.
        applyFilterAdd(source, expectedSum, filter, scratch, 0.5f, 1);
        applyFilterAdd(source, expectedSum, expectedOther, filter, filter, scratch, otherScratch,
                       0.25f, -1, 1);
    }

    const Image filter;
    const Size size;
    const Image sum;
    const Image other;
    Image expected;
    Image expectedSum;
    Image expectedOther;
    Image scratch;
    Image otherScratch;
};

TEST(Filter, ReadsAndWritesRowsThatAreNotAligned) {
    const Image source = randomImage({13, 9}, COLOR_MODE_FLOAT, 1);
    for (const int side : {3, 5}) {
        // The const reference keeps the temporary alive to the end of the loop body. The names are
        // matched to the members by declaration order alone.
        const auto& [filter, size, sum, other, expected, expectedSum, expectedOther, scratch,
                     otherScratch] = Reference(source, side);
        for (const int offset : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << side << " " << offset);
            std::vector<uchar> memory[6];
            const Image sourceView = shifted(source, offset, memory[0]);
            const Image filterView = shifted(filter, offset, memory[1]);
            Image target = shifted(expected, offset, memory[2]);
            applyFilter(sourceView, target, filterView);
            EXPECT_SAME_BYTES(target, expected);

            Image sumView = shifted(sum, offset, memory[3]);
            Image otherView = shifted(other, offset, memory[4]);
            Image scratchView = shifted(scratch, offset, memory[5]);
            applyFilterAdd(sourceView, sumView, filterView, scratchView, 0.5f, 1);
            applyFilterAdd(sourceView, sumView, otherView, filterView, filterView, scratchView,
                           scratchView, 0.25f, -1, 1);
            EXPECT_SAME_BYTES(sumView, expectedSum);
            EXPECT_SAME_BYTES(otherView, expectedOther);
        }
    }

    // With a step, the correlation passes through the scratch image.
    const Image filter = randomImage({3, 3}, COLOR_MODE_FLOAT, 2);
    // A 3 x 3 filter at step 2 has (13 - 3) / 2 + 1 = 6 positions across and (9 - 3) / 2 + 1 = 4
    // down.
    Image expected = randomImage({6, 4}, COLOR_MODE_FLOAT, 3);
    Image scratch(expected.size(), COLOR_MODE_FLOAT);
    std::vector<uchar> memory[3];
    // Both views must be filled before `expected` is added to below, or `sumView` would start from
    // the finished sum.
    Image sumView = shifted(expected, 2, memory[0]);
    Image scratchView = shifted(scratch, 1, memory[1]);
    applyFilterAdd(source, expected, filter, scratch, 2, 2);
    applyFilterAdd(shifted(source, 3, memory[2]), sumView, filter, scratchView, 2, 2);
    EXPECT_SAME_BYTES(sumView, expected);
    EXPECT_SAME_BYTES(scratchView, scratch);
}

TEST(Filter, WritesViewsWhoseRowsLieAnyNumberOfBytesApart) {
    const Image source = randomImage({13, 9}, COLOR_MODE_FLOAT, 1);
    for (const int side : {3, 5}) {
        Reference reference(source, side);
        // Not const, because the calls below write to `scratch` and `otherScratch` themselves.
        auto& [filter, size, sum, other, expected, expectedSum, expectedOther, scratch,
               otherScratch] = reference;
        // A gap of 4 keeps every row on a float.
        for (const int gap : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << side << " " << gap);
            std::vector<uchar> memory[3];
            // For side 3 a row has 44 bytes, so a gap of 1 starts the rows at bytes 0, 45, 90 and
            // 135, which covers each remainder modulo 4.
            Image target = shifted(expected, 0, memory[0], gap);
            applyFilter(source, target, filter);
            EXPECT_SAME_BYTES(target, expected);

            Image sumView = shifted(sum, 0, memory[1], gap);
            Image otherView = shifted(other, 0, memory[2], gap);
            applyFilterAdd(source, sumView, filter, scratch, 0.5f, 1);
            applyFilterAdd(source, sumView, otherView, filter, filter, scratch, otherScratch, 0.25f,
                           -1, 1);
            EXPECT_SAME_BYTES(sumView, expectedSum);
            EXPECT_SAME_BYTES(otherView, expectedOther);
        }
    }
}

TEST(Filter, AddingChecksEverySizeFirst) {
    // 5 x 3 is the right target for a 3 x 3 filter at step 2; step 1 would need 9 x 5. That lets
    // the calls below fail on one argument at a time.
    Image dst = floats({5, 3}, 0, 0, 0);
    Image small = floats({4, 3}, 0, 0, 0);
    Image mono(RAMP.size(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, corner(3), small, 0, 2),
                     "have Size(4, 3), but need Size(5, 3)");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, corner(3), small, 0, 1),
                     "is out of Rect(0, 0, 5, 3)");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, mono, corner(3), small, 0, 1), "have COLOR_MODE_MONO");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, corner(3), small, 0, 0), "(step) >= (1)");
    EXPECT_ASSERTION(applyFilterAdd(RAMP, dst, dst, corner(3), corner(3), small, small, 0, 0, 1),
                     "is out of");
    // Still zero, so no refused call wrote to the target before its check failed.
    EXPECT_SAME_BYTES(dst, floats({5, 3}, 0, 0, 0));
}

}  // namespace
}  // namespace ZR
