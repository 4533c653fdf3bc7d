/*
 * Checks shrinking, expanding and smoothing against block means computed pixel by pixel.
 * `zoomImage` averages whole blocks, `expandImage` picks single pixels, and the integral functions
 * average windows that may be larger than the step between them. Means truncate, and the integral
 * smoothing leaves 0 where its window does not fit.
 */
#include "ZR_ZoomAndSmooth.h"

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Zoom, ShrinksToTruncatedBlockMeans) {
    for (const int zoom : {1, 2, 3, 7, 63, 64}) {
        for (const int width : {5, 66, 95, 1100}) {
            // The extra row does not fill a block when `zoom` is above 1, and must then be left
            // out of the result.
            Image pixels = randomImage(Size(width, 2 * zoom + 1), COLOR_MODE_MONO, zoom);
            // The top row of blocks gets the largest possible sums: at zoom 64 one is 64 * 64 *
            // 255 = 1044480, far more than 16 bits hold.
            std::fill_n(pixels.data(), width * zoom, 255);
            const GuardedImage source(pixels, 3);
            const Size size(std::max(width / zoom, 1), source.height() / zoom);
            GuardedImage target(size, COLOR_MODE_MONO);
            zoomImage(source, target, zoom);
            EXPECT_SAME_BYTES(target, imageOf(size, COLOR_MODE_MONO, [&](int x, int y) {
                                  // A source narrower than the block still gives one column,
                                  // averaged over the pixels it has: width 5 at zoom 7 divides by
                                  // 35, not 49.
                                  const Rect block = Rect(Size(zoom, zoom))
                                                         .shifted(x * zoom, y * zoom)
                                                         .intersection(source.rect());
                                  return naiveSum(source, block) / block.area();
                              }));
        }
    }
    Image target;
    // A factor beyond both dimensions gives a single pixel, the truncated mean of each channel: 3
    // / 2 = 1, 30 / 2 = 15 and 255 / 2 = 127.
    zoomImage(makeImage(Size(2, 1), COLOR_MODE_BGR, {1, 10, 0, 2, 20, 255}), target, ~0u);
    EXPECT_EQ(elementsOf(target), (Bytes{1, 15, 127}));
    EXPECT_ASSERTION(zoomImage(Image(target), target, 0), "Zoom value must be positive");
    EXPECT_ASSERTION(zoomImage(target, target, 2), "cannot work in place");
}

TEST(Zoom, ExpandsByRepeatingPixels) {
    Image target;
    expandImage(monoImage(2, {7, 9}), target, 2u);
    EXPECT_SAME_BYTES(target, monoImage(4, {7, 7, 9, 9, 7, 7, 9, 9}));
    expandImage(monoImage(3, {1, 2, 3}), target, 1.5f);
    // The width 4.5 truncates to 4, and each pixel takes the source pixel under its centre, (x +
    // 0.5) / 1.5, which gives columns 0, 1, 1, 2.
    EXPECT_SAME_BYTES(target, monoImage(4, {1, 2, 2, 3}));
    expandImage(monoImage(4, {1, 2, 3, 4, 5, 6, 7, 8}), target, 0.5f);
    // The same rule at 0.5 puts the centres on columns 1 and 3 of row 1, so the first row does not
    // appear.
    EXPECT_SAME_BYTES(target, monoImage(2, {6, 8}));
    // Twice this factor is 2^32 + 2, which would wrap to a width of 2 in 32 bits instead of
    // failing.
    EXPECT_ASSERTION(expandImage(monoImage(2, {7, 9}), target, 0x80000001u), "too large");
}

TEST(IntegralZoom, WritesEachWindowsMeanAtItsCentre) {
    const Image source = randomImage(Size(12, 12), COLOR_MODE_BGR);
    Image target(Size(6, 6), COLOR_MODE_MONO);
    integralZoomAndSmooth(source, target, Rect(-5, -5, 50, 50), target.rect(), 3);
    std::vector<Image> channels;
    splitChannels(target, channels);
    for (int c = 0; c < 3; ++c) {
        EXPECT_SAME_BYTES(channels[c], imageOf(target.size(), COLOR_MODE_MONO, [&](int x, int y) {
                              // The step is 12 / 6 = 2 pixels and smoothing by 3 widens the window
                              // to 6, centred on the same block. It fits for x and y from 1 to 4;
                              // elsewhere the target is 0. The source rectangle passed above
                              // reaches beyond the image and counts only where it overlaps it.
                              const Rect box = Rect(0, 0, 6, 6).shifted(2 * x - 2, 2 * y - 2);
                              return source.rect().contains(box) ? naiveSum(source, box, c) / 36
                                                                 : 0;
                          }));
    }
}

TEST(IntegralZoom, HandlesEnlargingAndEmptyRectangles) {
    const Image source = monoImage(2, {10, 20});
    GuardedImage target(Size(4, 1), COLOR_MODE_MONO);
    integralZoom(source, target);
    EXPECT_EQ(elementsOf(target), (Bytes{10, 10, 20, 20}));
    integralZoom(source, target, Rect(5, 5, 9, 9), target.rect());
    // A source rectangle that misses the image must clear the pixels left by the previous call.
    EXPECT_EQ(elementsOf(target), Bytes(4, 0));
    EXPECT_ASSERTION(integralZoomAndSmooth(source, target, Rect(), Rect(), 0.5f), "smooth >= 1");
    EXPECT_ASSERTION(integralZoom(Image(Size(1, 1), COLOR_MODE_DEPTH), target), ", is not handled");
}

TEST(IntegralZoom, SmoothingLeavesOutTheLastBlock) {
    Image integral;
    Image target;
    computeIntegral(uniformImage(Size(5, 4), COLOR_MODE_MONO, 9), integral);
    integralSmooth(integral, target, 3);
    EXPECT_EQ(elementsOf(target),
              (Bytes{0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_ASSERTION(integralSmooth(integral, target, 0), "Block size value must be positive");
}

}  // namespace
}  // namespace ZR
