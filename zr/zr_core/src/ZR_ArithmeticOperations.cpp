/*
 * Pixel-by-pixel arithmetic on images: sums, differences, products, blends and thresholds of two
 * images or of an image and a constant. Nearly every function first checks the mode and region of
 * its sources, then hands a small rule for one pixel to `mapPixels` or `combinePixels`, mostly
 * through the two wrappers that keep the source's mode. The parameter type of a rule matters: it
 * sets the arithmetic in which the result is formed before it is cut back to the pixel type. The
 * masked `interpolateImages` differs, as it also reads its target and walks the rows itself.
 */
#include "ZR_ArithmeticOperations.h"

#include <array>
#include <cstdlib>
#include <functional>

#include "ZR_Math.h"
#include "ZR_PixelFormats.h"
#include "ZR_PixelMapping.h"

namespace ZR {
namespace {

constexpr uchar WHITE = 255;
// Products are divided by 16, so a pixel of 16 acts as the factor 1: 16 * 100 >> 4 is 100.
constexpr int PRODUCT_SHIFT = 4;

/// `mapPixels` into the source's own mode.
template <typename Pixel, typename Rule>
void mapValues(const Image& source, Image& target, const Rect& rect, Rule rule) {
    mapPixels<Pixel, Pixel>(source, target, source.colorMode(), rect, rule);
}

/// `combinePixels` into the sources' own mode.
template <typename Pixel, typename Rule>
void combineValues(const Image& source1, const Image& source2, Image& target, const Rect& rect,
                   Rule rule) {
    combinePixels<Pixel, Pixel>(source1, source2, target, source1.colorMode(), rect, rule);
}

/// Divides by 256 although the weights add up to 255, so white comes out as 254.
uchar blend(int first, int second, int firstWeight) {
    // With weight 128, 200 over 100 gives (25600 + 12700) >> 8 = 149. The sum is at most 255 *
    // 255, so the result fits a byte without a clamp.
    return static_cast<uchar>((firstWeight * first + (WHITE - firstWeight) * second) >> 8);
}

auto whiteFrom(unsigned int threshold) {
    // The threshold itself counts as white, so 0 turns every pixel white. It is captured by value
    // because the rule outlives this call. The comparison is made in `unsigned int`, so a
    // threshold of 300 is not cut to a byte and leaves a MONO image all black.
    return [=](unsigned int value) -> uchar { return value >= threshold ? WHITE : 0; };
}

auto whiteInBand(unsigned int low, unsigned int high) {
    // The band is half open: `low` is white and `high` is not. When `low` is not below `high`,
    // everything becomes 0.
    return [=](unsigned int value) -> uchar { return value >= low && value < high ? WHITE : 0; };
}

}  // namespace

void minImage(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO, rect);
    combineValues<uchar>(source1, source2, target, rect,
                         [](uchar a, uchar b) { return std::min(a, b); });
}

void absDiff(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    if (source1.colorMode() == COLOR_MODE_MONO) {
        ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO, rect);
        // The operands are widened to `int`, so the difference may be negative before `abs`. The
        // result lies in 0 to 255 and needs no clamp.
        combineValues<uchar>(source1, source2, target, rect,
                             [](int a, int b) { return std::abs(a - b); });
    } else if (source1.colorMode() == COLOR_MODE_BGR) {
        ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_BGR, rect);
        const auto meanDifference = [](BgrPixel a, BgrPixel b) {
            // The mean over the three channels truncates: differences of 10, 0 and 1 give 11 / 3 =
            // 3. The largest sum, 765, gives 255, which still fits the MONO target.
            const int sum =
                std::abs(a.blue - b.blue) + std::abs(a.green - b.green) + std::abs(a.red - b.red);
            return sum / 3;
        };
        combinePixels<BgrPixel, uchar>(source1, source2, target, COLOR_MODE_MONO, rect,
                                       meanDifference);
    } else {
        ZR_ASSERT(0, "absDiff: unsupported color mode: " << source1.colorMode());
    }
}

void addImages(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    // Only the first source picks the function. The function chosen then checks the pair against
    // that same mode.
    switch (source1.colorMode()) {
        case COLOR_MODE_MONO:
            return addImagesMono(source1, source2, target, rect);
        case COLOR_MODE_MONO16:
            return addImagesMono16(source1, source2, target, rect);
        case COLOR_MODE_FLOAT:
            return addImagesFloat(source1, source2, target, rect);
        default:
            ZR_ASSERT(0, "unsopported color mode " << source1.colorMode());
    }
}

void addImagesMono(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO, rect);
    // The sum is formed in `int`: 200 + 100 reaches the cast as 300, not as the 44 that a byte
    // would hold.
    combineValues<uchar>(source1, source2, target, rect,
                         [](int a, int b) { return saturateCast<uchar>(a + b); });
}

void addImagesMono16(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO16, rect);
    combineValues<ushort>(source1, source2, target, rect,
                          [](int a, int b) { return saturateCast<ushort>(a + b); });
}

void addImagesFloat(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_FLOAT, rect);
    // Float sums are stored as they come, without the cast to a limited range that the integer
    // modes go through.
    combineValues<float>(source1, source2, target, rect, std::plus<float>());
}

void addImagesF(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_FLOAT, rect);
    combineValues<float>(source1, source2, target, rect, std::plus<float>());
}

void multiplyImages(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO, rect);
    combineValues<uchar>(source1, source2, target, rect, [](int a, int b) {
        // The shift comes before the cast: 255 * 255 >> 4 is 4064, far above a byte, so the cast
        // has to deal with it.
        return saturateCast<uchar>((a * b) >> PRODUCT_SHIFT);
    });
}

void subtractImages(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO, rect);
    // The order is the second source minus the first: 30 in `source1` and 100 in `source2` give
    // 70. Swapping the sources changes the result.
    combineValues<uchar>(source1, source2, target, rect,
                         [](int a, int b) { return saturateCast<uchar>(b - a); });
}

void subtractImagesF(const Image& source1, const Image& source2, Image& target, const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_FLOAT, rect);
    // Here too the first source is taken from the second, but negative results are kept.
    combineValues<float>(source1, source2, target, rect, [](float a, float b) { return b - a; });
}

void interpolateImages(const Image& source1, const Image& source2, Image& target, uchar weight,
                       const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(source1, source2, COLOR_MODE_MONO, rect);
    // `weight` belongs to the first source. Neither end is an exact copy: with weight 0, a pixel
    // of 100 in the second source comes out as 25500 >> 8 = 99.
    combineValues<uchar>(source1, source2, target, rect,
                         [weight](int a, int b) { return blend(a, b, weight); });
}

void interpolateImages(const Image& background, const Image& mask, Image& target,
                       const Rect& rect) {
    ZR_CHECK_REGION_OF_PAIR(background, mask, COLOR_MODE_MONO, rect);
    // The target is an input here, the foreground, so it must already exist with the mode and size
    // of the background.
    ZR_CHECK_COLOR_MODE(target, COLOR_MODE_MONO);
    ZR_CHECK_PIXELS(target);
    ZR_CHECK_SIZE(target, background.size());
    const auto blendRow = [](int width, const uchar* behind, const uchar* weights, uchar* front) {
        for (int x = 0; x < width; ++x) {
            // The mask holds the weight of the foreground: 255 keeps the target's pixel, less the
            // small loss in `blend`, and 0 shows the background.
            front[x] = blend(front[x], behind[x], weights[x]);
        }
    };
    // The target is read as it is written: a background or mask that shares its pixels is read
    // from a copy, as it was.
    Image backgroundCopy;
    // Both copies are declared outside the calls below because the references `behind` and
    // `weights` may refer to them until the rows are done.
    Image maskCopy;
    const Image& behind = detail::apartFrom(background, target, backgroundCopy);
    const Image& weights = detail::apartFrom(mask, target, maskCopy);
    forEachRow(wholeIfNoArea(rect, background), blendRow, behind, weights, target);
}

void addValue(const Image& source, Image& target, uchar value, const Rect& rect) {
    // The conversion to `int` selects the other overload. Passing `value` unchanged would call
    // this function again without end.
    addValue(source, target, int{value}, rect);
}

void addValue(const Image& source, Image& target, int value, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    // The 64-bit pixel keeps the sum from overflowing when `value` is near the limits of `int`,
    // such as 255 + 2147483647.
    mapValues<uchar>(source, target, rect,
                     [value](int64_t pixel) { return saturateCast<uchar>(pixel + value); });
}

void subtractValue(const Image& source, Image& target, uchar value, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    // The difference is formed in `int`, so 10 - 20 reaches the cast as -10 and does not wrap to
    // 246.
    mapValues<uchar>(source, target, rect,
                     [value](int pixel) { return saturateCast<uchar>(pixel - value); });
}

void multiplyValue(const Image& source, Image& target, float value, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapValues<uchar>(source, target, rect,
                     [value](float pixel) { return saturateCast<uchar>(pixel * value); });
}

void minImage(const Image& source, Image& target, uchar value, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    // Caps the pixels: those above `value` become `value`. Both arguments must be `uchar`, since
    // `std::min` takes two of one type.
    mapValues<uchar>(source, target, rect, [value](uchar pixel) { return std::min(pixel, value); });
}

void linearTransform(const Image& source, Image& target, float offset, float scale,
                     const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    // Scale and offset are both applied in float before the single cast, so no fraction is lost in
    // between: offset 10, scale 0.5 and pixel 101 give 60.5 to the cast.
    mapValues<uchar>(source, target, rect,
                     [=](float pixel) { return saturateCast<uchar>(offset + pixel * scale); });
}

void addValueF(const Image& source, Image& target, float value, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_FLOAT, rect);
    mapValues<float>(source, target, rect, [value](float pixel) { return pixel + value; });
}

void multiplyValueF(const Image& source, Image& target, float value, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_FLOAT, rect);
    mapValues<float>(source, target, rect, [value](float pixel) { return pixel * value; });
}

void multiplyValueColor(const Image& source, Image& target, float value, const Rect& rect) {
    // A factor of 0 is refused here, unlike in the other multiplications.
    ZR_ASSERT_GT(value, 0.f);
    // The test is on the bytes per pixel, not on the mode. The channels are all treated alike, so
    // their order does not matter.
    ZR_ASSERT(source.depth() == 3, "Not color image " << source.depth());
    ZR_ASSERT_CONTAINS(source.rect(), rect);
    using Channels = std::array<uchar, 3>;
    // The rule gets its own copy of the pixel, changes it and returns it, so the source stays as
    // it was unless it is also the target.
    mapValues<Channels>(source, target, rect, [value](Channels channels) {
        for (uchar& channel : channels) {
            channel = saturateCast<uchar>(channel * value);
        }
        return channels;
    });
}

void multiplyValueS(const Image& source, Image& target, float value, const Rect& rect) {
    // Any mode with two bytes per pixel is accepted, and its pixels are read as unsigned 16-bit
    // values. A float holds each of these exactly.
    ZR_ASSERT(source.depth() == 2, "Not short value " << source.depth());
    ZR_ASSERT_CONTAINS(source.rect(), rect);
    mapValues<ushort>(source, target, rect,
                      [value](float pixel) { return saturateCast<ushort>(pixel * value); });
}

void threshold(Image& sourceTarget, unsigned int threshold, const Rect& rect) {
    ZR_CHECK_REGION(sourceTarget, COLOR_MODE_MONO, rect);
    // Source and target are one image. Each result depends on its own pixel alone, so no
    // neighbour's old value is needed.
    mapValues<uchar>(sourceTarget, sourceTarget, rect, whiteFrom(threshold));
}

void threshold(Image& sourceTarget, unsigned int low, unsigned int high, const Rect& rect) {
    ZR_CHECK_REGION(sourceTarget, COLOR_MODE_MONO, rect);
    mapValues<uchar>(sourceTarget, sourceTarget, rect, whiteInBand(low, high));
}

void threshold(const Image& source, Image& target, unsigned int threshold, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapValues<uchar>(source, target, rect, whiteFrom(threshold));
}

void threshold(const Image& source, Image& target, unsigned int low, unsigned int high,
               const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapValues<uchar>(source, target, rect, whiteInBand(low, high));
}

void depthThreshold(const Image& source, Image& target, unsigned int low, unsigned int high,
                    const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_DEPTH, rect);
    // Calls `mapPixels` directly because the mode changes from 16-bit depth to MONO. With the band
    // 500 to 1000, a depth of 500 is white and 1000 is 0.
    mapPixels<ushort, uchar>(source, target, COLOR_MODE_MONO, rect, whiteInBand(low, high));
}

void invertMono(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    // The result stays within 0 to 255, so no clamp is needed, and inverting twice restores the
    // image.
    mapValues<uchar>(source, target, rect, [](uchar pixel) { return WHITE - pixel; });
}

}  // namespace ZR
