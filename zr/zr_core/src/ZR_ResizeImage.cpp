/*
 * Resizes images by nearest pixel, bilinear blending or block averaging. The public functions
 * check modes and sizes, give the target its size, and leave the pixel loops to shared templates
 * that they feed with a coordinate rule, a grid or a block writer. In the resizeImage functions
 * zoom multiplies the size, whereas in the zoomImage functions it divides it. resizeBilinearGray
 * takes no zoom and fits the source to the size the target already has.
 */
#include "ZR_ResizeImage.h"

#include "ZR_Assert.h"
#include "ZR_Pixels.h"
#include "ZR_Resampling.h"

namespace ZR {

using namespace detail;

namespace {

constexpr const char* UNSUPPORTED = "color mode is not supported: ";
// Also the fraction width of the positions that interpolateDepths hands to fractionalPixel256, so
// it cannot be changed for the byte blend alone.
constexpr int COARSE_BITS = 8;
constexpr int FINE_BITS = 16;

/// Blends along the rows and then between them, truncating each time.
template <int BITS>
uint32_t blendTwice(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight,
                    uint32_t fx, uint32_t fy) {
    const auto blend = [](uint32_t a, uint32_t b, uint32_t fraction) {
        // The weights add up to 1 << BITS, so a result stays between its two inputs, and even 255
        // << 16 fits in 32 bits. With 8 bits, 10 and 21 at fraction 128 give 3968 >> 8 = 15.
        return (((1u << BITS) - fraction) * a + fraction * b) >> BITS;
    };
    return blend(blend(topLeft, topRight, fx), blend(bottomLeft, bottomRight, fx), fy);
}

/// One grid for both axes.
SampleGrid commonGrid(const Size& source, const Size& target, float zoom) {
    constexpr int ONE = 1 << COARSE_BITS;
    if (zoom < 1) {
        // Lines up pixel centres when shrinking. At zoom 0.5 the start is 256 - 128 = 128 and the
        // step 512, so targets 0 and 1 sample the source at 0.5 and 2.5.
        return {divided(ONE / 2, zoom) - ONE / 2, divided(ONE, zoom), COARSE_BITS};
    }
    const SampleGrid columns = SampleGrid::cornerAligned(source.width, target.width, COARSE_BITS);
    const SampleGrid rows = SampleGrid::cornerAligned(source.height, target.height, COARSE_BITS);
    // An axis of one pixel has no say: every position on it clamps to that pixel.
    if (source.width == 1 || source.height == 1) {
        return source.width == 1 ? rows : columns;
    }
    // The smaller step keeps both axes inside the source at one common scale. Enlarging 10x20 to
    // 20x40 gives steps of 121 and 124; with 121 the last row samples near 18.4, short of the last
    // source row, 19.
    return columns.step < rows.step ? columns : rows;
}

void interpolateDepths(const Image& source, Image& target, const Rect& rect,
                       const SampleGrid& grid) {
    const auto positionOf = [&](int index, int length) {
        const SampleGrid::Sample sample = grid.at(index, length);
        // Puts the clamped pixel index and its fraction back into one number: pixel 3 with
        // fraction 64 becomes 832.
        return saturateCast<int>((int64_t{sample.first} << COARSE_BITS) + sample.fraction);
    };
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            source.fractionalPixel256(positionOf(x, source.width()), positionOf(y, source.height()),
                                      target.data(x, y));
        }
    }
}

// Each axis gets its own grid here, so the proportions may change. The target length must not be
// zero, because the shrinking branch divides by it.
SampleGrid grayGrid(int sourceLength, int targetLength) {
    if (targetLength >= sourceLength) {
        return SampleGrid::cornerAligned(sourceLength, targetLength, FINE_BITS);
    }
    const int64_t step = (int64_t{sourceLength} << FINE_BITS) / targetLength;
    // Centres each sample in the stretch it stands for: 6 pixels shrunk to 3 have a step of 2 and
    // a start of 0.5, and sample at 0.5, 2.5 and 4.5.
    return {step / 2 - (1 << (FINE_BITS - 1)), step, FINE_BITS};
}

/// Calls `write(block, pixel)` for each pixel of `targetRect` with the source pixels it covers.
template <typename Write>
void forEachSourceBlock(const Rect& sourceRect, Image& target, const Rect& targetRect, float zoom,
                        Write write) {
    const Rect rect = wholeIfDefault(targetRect, target);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // The right edge is computed just as the next block's left edge, so neighbours leave
            // no gap and do not overlap even when their widths differ: zoom 2.5 gives 0 to 2, 2 to
            // 5 and 5 to 7.
            const Rect block(multiplied(x, zoom), multiplied(y, zoom), multiplied(x + 1, zoom),
                             multiplied(y + 1, zoom));
            write(block.intersection(sourceRect), target.data(x, y));
        }
    }
}

}  // namespace

void resizeImageNn(const Image& source, Image& target, float zoom, Rect targetRect) {
    ZR_ASSERT(source.colorMode() == COLOR_MODE_MONO || source.colorMode() == COLOR_MODE_MONO16 ||
                  source.colorMode() == COLOR_MODE_DEPTH || isColor(source.colorMode()),
              UNSUPPORTED << source.colorMode());
    ZR_ASSERT_GE(zoom, 0);
    const Size size = multiplied(source.size(), zoom);
    // Checked against the size and mode that create is about to set, before the target is touched.
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());
    ZR_ASSERT_CONTAINS(target.rect(), targetRect);
    // Maps a target index back to the source, truncating: at zoom 2, targets 4 and 5 both take
    // source pixel 2.
    const auto nearest = [zoom](int index) { return divided(index, zoom); };
    sampleNearest(source, target, wholeIfDefault(targetRect, target), nearest, nearest);
}

void resizeImageBilinear(const Image& source, Image& target, float zoom, Rect targetRect) {
    ZR_ASSERT(source.colorMode() == COLOR_MODE_MONO || source.colorMode() == COLOR_MODE_DEPTH ||
                  isColor(source.colorMode()),
              UNSUPPORTED << source.colorMode());
    ZR_ASSERT_GE(zoom, 0);
    const Size size = multiplied(source.size(), zoom);
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());
    ZR_ASSERT_CONTAINS(target.rect(), targetRect);

    const Rect rect = wholeIfDefault(targetRect, target);
    // Has to precede commonGrid, which would divide by a zoom of zero; such a zoom gives an empty
    // target and ends here.
    if (rect.isEmpty()) {
        return;
    }
    const SampleGrid grid = commonGrid(source.size(), target.size(), zoom);
    if (source.colorMode() == COLOR_MODE_DEPTH) {
        interpolateDepths(source, target, rect, grid);
    } else {
        sampleBilinear(source, target, rect, grid, grid, blendTwice<COARSE_BITS>);
    }
}

void resizeImageAccurate(const Image& source, Image& target, float zoom, Rect targetRect) {
    ZR_ASSERT_GE(zoom, 0);
    // A bilinear sample reads at most 2x2 source pixels, so stronger shrinking would skip some;
    // averaging covers them. Zoom 0.25 becomes blocks of 4x4. COLOR_MODE_DEPTH works only from 0.5
    // up, since zoomImageAverage asserts on it.
    if (zoom < 0.5f) {
        zoomImageAverage(source, target, 1 / zoom, targetRect);
    } else {
        resizeImageBilinear(source, target, zoom, targetRect);
    }
}

void zoomImageAverage(const Image& source, Image& target, float zoom, Rect targetRect) {
    ZR_ASSERT(source.colorMode() == COLOR_MODE_MONO || isColor(source.colorMode()),
              UNSUPPORTED << source.colorMode());
    ZR_ASSERT_GT(zoom, 1);
    // Truncated, so source pixels left over at the right and bottom may belong to no block: 11
    // pixels at zoom 2 give 5, and the last column is unused.
    const Size size = divided(source.size(), zoom);
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());
    ZR_ASSERT_CONTAINS(target.rect(), targetRect);
    forEachSourceBlock(source.rect(), target, targetRect, zoom,
                       [&](const Rect& block, uchar* pixel) { blockMean(source, block, pixel); });
}

// Gives a MONO image like zoomImageAverage, but takes each mean from the integral image instead of
// summing the block's pixels again.
void zoomImageIntegral(const Image& integral, Image& target, float zoom, Rect targetRect) {
    ZR_CHECK_COLOR_MODE(integral, COLOR_MODE_INTEGRAL);
    ZR_ASSERT_GT(zoom, 1);
    const Rect sourceRect = integralSourceRect(integral);
    const Size size = divided(sourceRect.size(), zoom);
    ZR_CHECK_DISTINCT(integral, target, size, COLOR_MODE_MONO);
    target.create(size, COLOR_MODE_MONO);
    ZR_ASSERT_CONTAINS(sourceRect, targetRect);
    ZR_ASSERT_CONTAINS(target.rect(), targetRect);
    forEachSourceBlock(sourceRect, target, targetRect, zoom, [&](const Rect& block, uchar* pixel) {
        *pixel = block.isEmpty() ? 0 : detail::uncheckedBoxMean(integral, block);
    });
}

void resizeBilinearGray(const Image& source, Image& target) {
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_MONO);
    ZR_CHECK_COLOR_MODE(target, COLOR_MODE_MONO);
    ZR_CHECK_DISTINCT(source, target);
    // An empty target is done whatever the source holds; beyond this point both need pixels, as
    // grayGrid divides by the target lengths.
    if (target.size().isEmpty()) {
        return;
    }
    ZR_CHECK_PIXELS(target);
    ZR_ASSERT(!source.size().isEmpty(), "the source has no pixels");
    sampleBilinear(source, target, target.rect(), grayGrid(source.width(), target.width()),
                   grayGrid(source.height(), target.height()), blendTwice<FINE_BITS>);
}

}  // namespace ZR
