/*
 * Checks the samplers that shrink or enlarge an image by picking single pixels. The model takes
 * source pixel int(x * zoom), int(y * zoom) for each target pixel, and a target side is the source
 * side divided by the zoom, truncated. Guarded sources and targets serve to expose access beyond
 * the pixels, and scale_some_cpp_usage_sl is tested on plain byte buffers.
 */
#include "ZR_SkipSampling.h"

#include <cmath>

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(SkipSampling, PicksPixelsAtTruncatedMultiples) {
    const GuardedImage source(randomImage(Size(700, 60), COLOR_MODE_DEPTH), 1);
    // The height is 49, not 50: 1.2f is slightly above 1.2, so 60 / 1.2f stays just below 50.
    const Image expected = imageOf<uint16_t>(Size(583, 49), COLOR_MODE_DEPTH, [&](int x, int y) {
        return pixelOf<uint16_t>(source, static_cast<int>(x * 1.2f), static_cast<int>(y * 1.2f));
    });
    Image target;
    // The rectangle does not narrow the result; the full target is expected.
    zoomSkipImage(source, target, 1.2f, Rect(10, 10, 20, 20));
    EXPECT_SAME_BYTES(target, expected);
    // Without the reset, the second call could pass on pixels left by the first.
    target.reset();
    zoomSkipImageColor(source, target, 1.2f);
    EXPECT_SAME_BYTES(target, expected);

    // 2 / 8 truncates to 0, but a side has at least one pixel.
    zoomSkipImageColor(monoImage(2, {5, 6, 7, 8}), target, 8);
    EXPECT_SAME_BYTES(target, monoImage(1, {5}));
}

TEST(SkipSampling, MonoRowsOfAnyWidthStayInsideTheSource) {
    for (const int width : {7, 15, 16, 17, 31, 40, 620, 1030}) {
        for (const float zoom : {0.4f, 1.f, 1.2f, 1.99f, 2.2f, 2.3f}) {
            const Image pixels = randomImage(Size(width, 5), COLOR_MODE_MONO, width);
            const Image expected =
                imageOf(Size(width / zoom, 5 / zoom), COLOR_MODE_MONO, [&](int x, int y) {
                    return pixelOf(pixels, static_cast<int>(x * zoom), static_cast<int>(y * zoom));
                });
            // Each source is tried with the guard at either end, as a row read in blocks could
            // overrun on both sides.
            for (const auto edge : {GuardedBuffer::GUARD_START, GuardedBuffer::GUARD_END}) {
                GuardedImage target(expected.size(), COLOR_MODE_MONO);
                zoomSkipImage(GuardedImage(pixels, 0, edge), target, zoom);
                EXPECT_SAME_BYTES(target, expected) << width << " " << zoom;
            }
        }
    }
}

TEST(SkipSampling, RefusesBadArguments) {
    const Image mono = randomImage(Size(10, 10), COLOR_MODE_MONO);
    Image target = mono;
    // Target column 9 would need source column int(9 * 1.2) = 10, which a width of 10 does not
    // have.
    EXPECT_ASSERTION(zoom_skip<uchar>(mono, target, 1.2f), "10 >= 10");
    EXPECT_ASSERTION(zoom_skip<ushort>(mono, target, 1), "1 != 2");
    EXPECT_ASSERTION(zoomSkipImage(mono, target, NAN), "Zoom value must be positive");
    EXPECT_ASSERTION(zoomSkipImage(mono, target, 1e-20f), "too large");
    EXPECT_ASSERTION(zoomSkipImage(mono, target, 1, Rect(0, 0, 11, 1)), "roi = ");
    EXPECT_ASSERTION(zoomSkipImage(Image(Size(2, 2), COLOR_MODE_BGR), target, 1),
                     "have COLOR_MODE_BGR");
}

TEST(SkipSampling, TheRawScalerStopsAtTheLastRow) {
    GuardedImage source(monoImage(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Bytes target(6);
    scale_some_cpp_usage_sl(5, 2, 5, 2, 3, 2, source.data(), target.data());
    // Three rows of two pixels, from columns 0 and 2. The source has two rows, so the third
    // repeats the second.
    EXPECT_EQ(target, (Bytes{0, 2, 5, 7, 5, 7}));
}

TEST(SkipSampling, TheRawScalerReadsABufferThatItWritesAsItWas) {
    Bytes bytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The destination starts one byte into the source. The six values must equal those of the
    // separate buffers, and bytes 0 and 7 to 9 stay as they were.
    scale_some_cpp_usage_sl(5, 2, 5, 2, 3, 2, bytes.data(), bytes.data() + 1);
    EXPECT_EQ(bytes, (Bytes{0, 0, 2, 5, 7, 5, 7, 7, 8, 9}));
    EXPECT_ASSERTION(scale_some_cpp_usage_sl(5, 2, 5, 2, 3, 2, nullptr, bytes.data()), "no pixels");
    EXPECT_ASSERTION(scale_some_cpp_usage_sl(5, 2, 5, 2, 3, 2, bytes.data(), nullptr), "no pixels");
}

}  // namespace
}  // namespace ZR
