/*
 * Renders depth images as grey or false color within a window of depths. The color versions for
 * RGB and BGR both go through `pixelToRGB`, which also checks the window, once for each pixel.
 */
#include "ZR_Depth.h"

#include "ZR_Math.h"
#include "ZR_PixelFormats.h"
#include "ZR_PixelMapping.h"

namespace ZR {
namespace {

constexpr int SEGMENT_STEPS = 255;
constexpr int RAMP_STEPS = 3 * SEGMENT_STEPS;

// Expects a position from 0 to 764. The added ones keep the segments joined without repeating a
// color: 254 gives (255, 254, 0), 255 gives (255, 255, 1), and 764 ends at (255, 0, 255).
RgbPixel rampColor(int position) {
    const int step = position % SEGMENT_STEPS;
    switch (position / SEGMENT_STEPS) {
        case 0:  // Red to yellow.
            return makePixel<RgbPixel>(255, step, 0);
        case 1:  // Yellow to cyan.
            return makePixel<RgbPixel>(255 - step, 255, step + 1);
        default:  // Cyan to magenta.
            return makePixel<RgbPixel>(step + 1, 254 - step, 255);
    }
}

template <typename Pixel>
auto falseColor(ushort minDepth, ushort maxDepth) {
    return [=](ushort depthValue) {
        Pixel pixel;
        pixelToRGB(depthValue, pixel.red, pixel.green, pixel.blue, minDepth, maxDepth);
        return pixel;
    };
}

}  // namespace

void depthToMono(const Image& source, Image& target, ushort minDepth, ushort maxDepth,
                 const Rect& rect) {
    ZR_ASSERT_GT(maxDepth, minDepth);
    ZR_CHECK_REGION(source, COLOR_MODE_DEPTH, rect);
    // Rounded before it multiplies, so some windows end at 254.
    const double scale = 255.0 / (maxDepth - minDepth);
    mapPixels<ushort, uchar>(source, target, COLOR_MODE_MONO, rect, [=](int depthValue) {
        // Computed as a signed value, so depths below the window come out negative and saturate to
        // 0 instead of wrapping.
        return saturateCast<uchar>((depthValue - minDepth) * scale);
    });
}

void pixelToRGB(ushort depthValue, uchar& red, uchar& green, uchar& blue, ushort minDepth,
                ushort maxDepth) {
    ZR_ASSERT_GT(maxDepth, minDepth);
    RgbPixel color{};
    // Both limits are excluded and stay black, which also keeps the position below 765. In the
    // window 500 to 5000, a depth of 2750 gives position 382 and the color (128, 255, 128).
    if (depthValue > minDepth && depthValue < maxDepth) {
        color = rampColor((depthValue - minDepth) * RAMP_STEPS / (maxDepth - minDepth));
    }
    red = color.red;
    green = color.green;
    blue = color.blue;
}

void depthToRgb(const Image& source, Image& target, ushort minDepth, ushort maxDepth,
                const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_DEPTH, rect);
    mapPixels<ushort, RgbPixel>(source, target, COLOR_MODE_RGB, rect,
                                falseColor<RgbPixel>(minDepth, maxDepth));
}

void depthToBgr(const Image& source, Image& target, ushort minDepth, ushort maxDepth,
                const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_DEPTH, rect);
    mapPixels<ushort, BgrPixel>(source, target, COLOR_MODE_BGR, rect,
                                falseColor<BgrPixel>(minDepth, maxDepth));
}

}  // namespace ZR
