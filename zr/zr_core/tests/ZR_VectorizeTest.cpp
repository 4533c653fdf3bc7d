/*
 * Pins the exact bytes of bilinear scaling and the Sobel derivatives. The vector path for colour
 * blends rows into bytes and then columns, so it rounds twice; the scalar kernel keeps full
 * precision and truncates once. `blendedRowsThenColumns` and `blendedInOne` rebuild these two
 * results from `blendOf`, which places a target index between two source pixels. Changing the
 * rounding or the order of the passes therefore breaks a test even where the picture looks the
 * same.
 */
#include "ZR_Vectorize.h"

#include "TestAllocations.h"
#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Vectorize, TheVerticalPassTruncatesItsLeadingBytesAndRoundsTheRest) {
    // Widths up to 70 cover every remainder modulo 32, both without a full block of 32 bytes and
    // after one.
    for (int width = 1; width <= 70; ++width) {
        GuardedImage source(randomImage(Size(width, 2), COLOR_MODE_MONO, width), 3);
        GuardedImage target(Size(width, 5), COLOR_MODE_MONO);
        scaleBilinearV_N32(source, target);
        EXPECT_SAME_BYTES(target, imageOf(target.size(), COLOR_MODE_MONO, [&](int x, int y) {
                              const int sum =
                                  (4 - y) * pixelOf(source, x, 0) + y * pixelOf(source, x, 1);
                              // At width 40 the first 40 % 32 = 8 bytes truncate and the rest add
                              // half the divisor first: a sum of 7 gives 1 at x = 7, but 2 at x =
                              // 8.
                              return (sum + (x < width % 32 ? 0 : 2)) / 4;
                          }));
    }
}

/// Where index `i` of `length` falls on an axis of `sourceLength`, corner on corner: the two
/// neighbours and the 7-bit weight of the second.
struct Blend {
    int first;
    int second;
    int weight;
};

Blend blendOf(int i, int sourceLength, int length) {
    // A 16.16 fixed-point position; `length` must be at least 2. The step is truncated before it
    // is multiplied, so the last index can fall short of the last pixel: from 25 to 30 the step is
    // 54236, and index 29 lands on pixel 23 with weight 127 rather than on pixel 24.
    const int position = i * ((sourceLength - 1) * 65536 / (length - 1));
    const int first = position >> 16;
    // When the step is exact, the last index falls on the last pixel itself, and the clamp keeps
    // `second` inside the source; its weight is then 0.
    return {first, std::min(first + 1, sourceLength - 1), (position >> 9) & 127};
}

/// Byte `index` of a blended row: the first (row bytes mod 32) truncate, the others round.
uchar blendedByte(int a, int b, const Blend& blend, int index, int rowBytes) {
    const int rounding = index < rowBytes % 32 ? 0 : 64;
    // The weights add up to 128, so even 255 with rounding gives (32640 + 64) >> 7 = 255 and the
    // cast loses nothing.
    return static_cast<uchar>((a * (128 - blend.weight) + b * blend.weight + rounding) >> 7);
}

/// The vector path: the rows blended and stored as bytes, then the columns of that.
Image blendedRowsThenColumns(const Image& source, const Size& size) {
    const int rowBytes = 3 * source.width();
    // The first pass must be stored as bytes: the second one blends values that are already
    // rounded, and wider intermediates would give other results.
    Bytes rows(rowBytes * size.height);
    for (int y = 0; y < size.height; ++y) {
        const Blend blend = blendOf(y, source.height(), size.height);
        for (int k = 0; k < rowBytes; ++k) {
            rows[rowBytes * y + k] = blendedByte(source.row(blend.first)[k],
                                                 source.row(blend.second)[k], blend, k, rowBytes);
        }
    }
    Bytes result;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Blend blend = blendOf(x, source.width(), size.width);
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int column) { return rows[rowBytes * y + 3 * column + c]; };
                // The second pass counts bytes down a column, as if the image were transposed, so
                // the target row decides about rounding. At height 30, 90 % 32 = 26 bytes
                // truncate: rows 0 to 7 and the first two channels of row 8.
                result.push_back(blendedByte(at(blend.first), at(blend.second), blend, 3 * y + c,
                                             3 * size.height));
            }
        }
    }
    return makeImage(size, source.colorMode(), result);
}

/// The scalar kernel: four neighbours at once, truncated once.
Image blendedInOne(const Image& source, const Size& size) {
    Bytes result;
    for (int y = 0; y < size.height; ++y) {
        const Blend row = blendOf(y, source.height(), size.height);
        for (int x = 0; x < size.width; ++x) {
            const Blend column = blendOf(x, source.width(), size.width);
            for (int c = 0; c < 3; ++c) {
                // Keeps the vertical blend scaled by 128. The horizontal blend multiplies by 128
                // again, hence the single shift by 14.
                const auto down = [&](int i) {
                    return (128 - row.weight) * source.data(i, row.first)[c] +
                           row.weight * source.data(i, row.second)[c];
                };
                result.push_back(static_cast<uchar>(((128 - column.weight) * down(column.first) +
                                                     column.weight * down(column.second)) >>
                                                    14));
            }
        }
    }
    return makeImage(size, source.colorMode(), result);
}

TEST(Vectorize, TheColourPathsGiveTheirExactBlends) {
    const struct {
        Size source;
        Size target;
        bool isScalar;
    } cases[] = {
        {{50, 25}, {21, 30}, false},  // Both passes truncate some bytes of a row and round others.
        {{13, 40}, {70, 9}, false},   // The second pass truncates whole rows.
        {{32, 10}, {16, 32}, false},  // Both passes round whole rows.
        {{2, 2}, {2, 2}, false},
        {{37, 100}, {11, 20}, true},  // From a fifth of the height on, the scalar kernel.
        {{6, 61}, {29, 7}, true},
    };
    // The last two cases shrink the height to a fifth or less, as 20 * 5 <= 100 and 7 * 5 <= 61.
    // In the second case 9 * 5 > 40, so it stays on the vector path.
    for (const auto& [sourceSize, targetSize, isScalar] : cases) {
        GuardedImage source(randomImage(sourceSize, COLOR_MODE_BGR, sourceSize.width), 5);
        GuardedImage target(targetSize, COLOR_MODE_BGR);
        Vectorize().scaleBilinearRGB8bit(source, target);
        EXPECT_SAME_BYTES(target, isScalar ? blendedInOne(source, targetSize)
                                           : blendedRowsThenColumns(source, targetSize))
            << sourceSize << " to " << targetSize;
    }
}

TEST(Vectorize, ScalesMonoCornerOnCorner) {
    Image target(Size(3, 3), COLOR_MODE_MONO);
    Vectorize().bilinearScale(GuardedImage(monoImage(2, {0, 100, 200, 255})), target);
    // Corners keep their values and the pixels between them truncate: the centre is 555 / 4 = 138,
    // and its right neighbour 355 / 2 = 177.
    EXPECT_EQ(elementsOf(target), (Bytes{0, 50, 100, 100, 138, 177, 200, 227, 255}));
    EXPECT_ASSERTION(Vectorize().bilinearScale(monoImage(1, {1, 2}), target), "1 <= 1");
}

TEST(Vectorize, TheColourPathReusesItsMemory) {
    GuardedImage source(randomImage(Size(50, 25), COLOR_MODE_RGB), 1);
    GuardedImage target(Size(21, 30), COLOR_MODE_RGB);
    Image scalar(target.size(), COLOR_MODE_BGR);
    Vectorize scaler;
    scaler.bilinearScale(source, target);
    EXPECT_SAME_BYTES(target, blendedRowsThenColumns(source, target.size()));
    // The call above has sized the scaler's buffers, so the same object with the same sizes must
    // not allocate again.
    EXPECT_EQ(countAllocations([&] { scaler.bilinearScale(source, target); }), 0u);

    Image mono(target.size(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(scaler.scaleBilinearRGB8bit(source, mono), "3 != 1");
    EXPECT_ASSERTION(scaler.bilinearScaleRGB_cStyle(source, mono), "3 != 1");
    EXPECT_ASSERTION(scaler.bilinearScale(Image(Size(2, 2), COLOR_MODE_YUV), scalar),
                     "Unknown colorMode");
}

TEST(Vectorize, SobelMatchesTheNaiveDerivatives) {
    for (int width = 3; width <= 37; ++width) {
        const GuardedImage source(randomImage(Size(width, 4), COLOR_MODE_MONO, width), 3);
        const auto gradientAt = [&](int x, int y) {
            // Zero on the border: x is 0 or width - 1, or y is 0 or 3 of the four rows. A Sobel
            // window does not fit there.
            return x % (width - 1) == 0 || y % 3 == 0 ? Point() : naiveSobel(source, x, y);
        };
        GuardedImage packed(source.size(), COLOR_MODE_GRADIENT);
        Image dx;
        Image dy;
        computeSobelGradient(source, packed);
        computeSobelGradient(source, dx, dy);
        EXPECT_SAME_BYTES(
            packed,
            imageOf<BasePoint<schar>>(source.size(), COLOR_MODE_GRADIENT, [&](int x, int y) {
                // A Sobel derivative of bytes reaches at most 4 * 255 = 1020 either way; an eighth
                // of it, 127, still fits a signed byte.
                return BasePoint<schar>(gradientAt(x, y).x / 8, gradientAt(x, y).y / 8);
            }));
        // The separate images hold the undivided derivatives. Pixel (1, 2) is inside the border at
        // every width from 3 on.
        EXPECT_EQ(Point(pixelOf<int16_t>(dx, 1, 2), pixelOf<int16_t>(dy, 1, 2)), gradientAt(1, 2));
    }
    Image target;
    EXPECT_ASSERTION(computeSobelGradient(Image(Size(3, 2), COLOR_MODE_MONO), target), "2 < 3");
}

TEST(Vectorize, SobelWritesBothDerivativesIntoOneBufferOnlyWhereTheyShareNoByte) {
    const Image source = randomImage(Size(9, 5), COLOR_MODE_MONO);
    Image dx;
    Image dy;
    computeSobelGradient(source, dx, dy);
    const Image canvas(Size(18, 5), COLOR_MODE_MONO16);
    Image left;
    Image right;
    left.createRef(canvas, Rect(0, 0, 9, 5));
    // The rectangles are given by their edges, so this is the right half, 9 pixels wide. The rows
    // of the two halves alternate in memory: their address ranges overlap although no byte is
    // shared, and that must be accepted.
    right.createRef(canvas, Rect(9, 0, 18, 5));
    computeSobelGradient(source, left, right);
    EXPECT_SAME_BYTES(left, dx);
    EXPECT_SAME_BYTES(right, dy);

    Image shifted;
    // One pixel to the right of `left`, so the two views have columns 1 to 8 of the canvas in
    // common.
    shifted.createRef(canvas, Rect(1, 0, 10, 5));
    EXPECT_ASSERTION(computeSobelGradient(source, left, shifted), "dx shares pixel bytes with dy");
    EXPECT_ASSERTION(computeSobelGradient(source, dx, dx), "cannot work in place: dx is dy");
}

}  // namespace
}  // namespace ZR
