/*
 * Checks computeRmct, bitDiff and bitDiffSum against slow per-pixel or per-byte reference results.
 * naiveCode supplies the expected code of a pixel, and std::bitset supplies the expected counts of
 * differing bits. Refused arguments are matched by a fragment of the assertion message.
 * RepeatedRows stands in for images of huge nominal size, which lets a test reach the limit of an
 * int.
 */
#include "ZR_RmctTransform.h"

#include <bitset>
#include <cstdint>
#include <vector>

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

int naiveCode(const Image& image, int x, int y) {
    // Mean of the eight neighbours plus 2.5, truncated: neighbours of 100 give (800 + 20) / 8 =
    // 102. The window reads one pixel to each side, so (x, y) must not lie on the border.
    const int threshold =
        (naiveSum(image, Rect(x - 1, y - 1, x + 2, y + 2)) - pixelOf(image, x, y) + 20) / 8;
    int code = 0;
    // Index 4, the centre, is skipped. The top left neighbour ends up in bit 7 and the bottom
    // right one in bit 0.
    for (const int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
        code = 2 * code + (pixelOf(image, x + i % 3 - 1, y + i / 3 - 1) > threshold);
    }
    return code;
}

TEST(Rmct, MatchesTheNaiveCodeAndRepeatsItOnTheBorder) {
    for (int width = 3; width <= 51; ++width) {
        Image source = randomImage(Size(width, 6), COLOR_MODE_MONO, width);
        // Eight neighbours of 255 give (2040 + 20) / 8 = 257 and so code 0; a threshold cut to a
        // byte would be 1 and set all eight bits.
        std::fill_n(source.data(), 3 * width, 255);  // Thresholds beyond a byte.
        const auto edge = width % 2 ? GuardedBuffer::GUARD_START : GuardedBuffer::GUARD_END;
        GuardedImage codes(source.size(), COLOR_MODE_RMCT);
        computeRmct(GuardedImage(source, 3, edge), codes);
        // A border pixel takes the code of the nearest pixel that has eight neighbours. At width 3
        // that is column 1 for the whole row.
        EXPECT_SAME_BYTES(codes, imageOf(source.size(), COLOR_MODE_RMCT, [&](int x, int y) {
                              return naiveCode(source, std::clamp(x, 1, width - 2),
                                               std::clamp(y, 1, 4));
                          }));
    }
}

TEST(Rmct, TheRectangleOnlySelectsBorders) {
    const Image source = randomImage(Size(9, 8), COLOR_MODE_MONO);
    Image codes;
    computeRmct(source, codes);
    // Within the image the rectangle holds columns 0 to 4 of rows 2 to 5. The left border there
    // takes the code of column 1, the other border pixels are 0, and inner pixels have their code
    // even outside the rectangle.
    computeRmct(source, codes, Rect(-5, 2, 5, 6));
    EXPECT_SAME_BYTES(codes, imageOf(source.size(), COLOR_MODE_RMCT, [&](int x, int y) {
                          const int column = x == 0 && y >= 2 && y < 6 ? 1 : x;
                          return column % 8 == 0 || y % 7 == 0 ? 0 : naiveCode(source, column, y);
                      }));

    // Two columns leave no pixel with eight neighbours, so all 18 codes are 0.
    computeRmct(randomImage(Size(2, 9), COLOR_MODE_MONO), codes);
    EXPECT_EQ(elementsOf(codes), Bytes(18, 0));
    EXPECT_ASSERTION(computeRmct(Image(codes), codes), "but need COLOR_MODE_MONO");
}

TEST(Rmct, CountsDifferingBits) {
    for (int width = 1; width <= 70; ++width) {
        const GuardedImage a(randomImage(Size(width, 2), COLOR_MODE_RMCT, 1), 3);
        const GuardedImage b(randomImage(Size(width, 2), COLOR_MODE_RMCT, 2));
        const Image expected = imageOf(a.size(), COLOR_MODE_MONO, [&](int x, int y) {
            return std::bitset<8>(pixelOf(a, x, y) ^ pixelOf(b, x, y)).count();
        });
        GuardedImage counts(a.size(), COLOR_MODE_MONO);
        // This rectangle has zero width, yet the whole image of counts is expected: it does not
        // limit the output.
        bitDiff(a, b, counts, Rect(1, 0, 1, 2));
        EXPECT_SAME_BYTES(counts, expected);
        EXPECT_EQ(bitDiffSum(a, b), naiveSum(expected, expected.rect()));
    }
    const Image codes = randomImage(Size(4, 4), COLOR_MODE_RMCT);
    Image small(Size(4, 3), COLOR_MODE_RMCT);
    EXPECT_ASSERTION(bitDiff(codes, codes, small), "is out of Rect(0, 0, 4, 3)");
    // One start is moved by 1, so a window of 4 would reach a fifth pixel.
    EXPECT_ASSERTION(bitDiffSum(codes, codes, 0, 0, 1, 0, 4, 4), "out of an image");
    EXPECT_ASSERTION(bitDiffSum(codes, small), "but need Size(4, 3)");
}

TEST(Rmct, CountsDifferingBitsInEveryByteOfWiderPixels) {
    for (int mode = COLOR_MODE_MONO; mode < COLOR_MODE_END; ++mode) {
        const auto colorMode = static_cast<ColorMode>(mode);
        SCOPED_TRACE(colorMode);
        for (const int width : {1, 4, 13}) {
            const GuardedImage a(randomImage(Size(width, 3), colorMode, 1), 5);
            const GuardedImage b(randomImage(a.size(), colorMode, 2));
            const Bytes bytesOfA = elementsOf(a);
            const Bytes bytesOfB = elementsOf(b);
            Bytes expected(bytesOfA.size());
            int total = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                expected[i] = static_cast<uchar>(std::bitset<8>(bytesOfA[i] ^ bytesOfB[i]).count());
                total += expected[i];
            }
            GuardedImage counts(a.size(), colorMode);
            bitDiff(a, b, counts);
            EXPECT_EQ(elementsOf(counts), expected) << width;
            EXPECT_EQ(bitDiffSum(a, b), total) << width;
        }
    }
    // 4 pixels of 3 bytes with 8 differing bits each make 96.
    const Image bgr = uniformImage(Size(4, 1), COLOR_MODE_BGR, 0);
    EXPECT_EQ(bitDiffSum(bgr, uniformImage(bgr.size(), COLOR_MODE_BGR, 0xff)), 96);
    Image mono(bgr.size(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(bitDiff(bgr, bgr, mono), "bytes a pixel");
    Image wide = bgr;
    EXPECT_ASSERTION(bitDiff(mono, mono, wide), "bytes a pixel");
}

/// Rows `pitch` bytes apart in one shared buffer, so that images too large to allocate twice can be
/// counted: every row holds the same bytes.
struct RepeatedRows {
    // Backs every row of `image`, so it must neither be resized nor go away while the image is in
    // use.
    std::vector<uchar> row;
    Image image;

    RepeatedRows(const Size& size, ColorMode mode, uchar value)
        : row(static_cast<size_t>(size.width) * depth(mode), value) {
        // The pitch of 0 makes each row start at the same address: 16384 x 16384 mono pixels need
        // 16384 bytes instead of 256 MiB.
        image.createRef(row.data(), size, mode, 0);
    }
};

// The count of bits that differ is refused where an int might not hold it, and exact up to there.
TEST(Rmct, CountsDifferingBitsUpToTheEndOfAnInt) {
    struct Case {
        ColorMode mode;
        Size size;
        int64_t count;  // -1: refused.
    };
    // Both refused sizes hold 2^28 bytes, hence 2^31 bits, one more than INT_MAX. One byte less
    // gives 2147483640 bits, which still fits.
    const Case cases[] = {
        {COLOR_MODE_RGBA, Size(8192, 8192), -1},
        {COLOR_MODE_MONO, Size(16384, 16384), -1},
        // 16383 x 16385 bytes is INT_MAX / 8.
        {COLOR_MODE_MONO, Size(16383, 16385), int64_t{16383} * 16385 * 8},
        {COLOR_MODE_RGBA, Size(2048, 8192), int64_t{2048} * 8192 * 4 * 8},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.size << " " << row.mode);
        const RepeatedRows zeros(row.size, row.mode, 0x00);
        const RepeatedRows ones(row.size, row.mode, 0xff);
        if (row.count < 0) {
            EXPECT_ASSERTION(bitDiffSum(zeros.image, ones.image), "more bits than an int counts");
            // The overload with offsets takes its width in bytes, 8192 * 4 = 32768 for the RGBA
            // case, and has to apply the same limit.
            const int bytes = row.size.width * depth(row.mode);
            EXPECT_ASSERTION(
                bitDiffSum(zeros.image, ones.image, 0, 0, 0, 0, bytes, row.size.height),
                "more bits than an int counts");
        } else {
            EXPECT_EQ(bitDiffSum(zeros.image, ones.image), row.count);
        }
    }
}

TEST(Rmct, CountsDifferingBitsInPlaceOrBesideButNotShifted) {
    const Image canvas = randomImage(Size(40, 3), COLOR_MODE_RMCT);
    Image a;
    a.createRef(canvas, Rect(0, 0, 20, 3));
    const Image b = randomImage(a.size(), COLOR_MODE_RMCT, 2);
    Image expected(a.size(), COLOR_MODE_RMCT);
    // Computed first, because the last call of this test overwrites the pixels of `a`.
    bitDiff(Image(a), b, expected);

    Image beside;
    beside.createRef(canvas, Rect(20, 0, 40, 3));
    bitDiff(a, b, beside);
    EXPECT_SAME_BYTES(beside, expected);
    Image shifted;
    // Columns 1 to 20 overlap 19 columns of `a`, whereas `beside` shares its rows but none of its
    // pixels.
    shifted.createRef(canvas, Rect(1, 0, 21, 3));
    EXPECT_ASSERTION(bitDiff(a, b, shifted), "source1 shares pixel bytes with destination");
    // Source and destination are exactly the same pixels here, which is allowed.
    bitDiff(b, a, a);
    EXPECT_SAME_BYTES(a, expected);
}

}  // namespace
}  // namespace ZR
