/*
 * Reads an image at positions between pixels by bilinear interpolation in fixed-point arithmetic.
 * Float positions pass through toFixedPoint, forEachNeighbour supplies the four surrounding pixels
 * with integer weights, and weightedChannel or weightedDepth adds them up. The fractionalValue
 * methods return that sum still scaled by FULL_WEIGHT, while the fractionalPixel methods scale it
 * back.
 */
#include "ZR_Assert.h"
#include "ZR_FixedPoint.h"
#include "ZR_Image.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

// A weight is the product of two fractions, so it carries the fraction bits twice.
constexpr int WEIGHT_BITS = 2 * FRACTION_BITS;
constexpr int FULL_WEIGHT = 1 << WEIGHT_BITS;

/// Calls `visit(pixel, weight)` for the four pixels around a position. A neighbour of weight zero
/// may lie outside the image, so the near pixel stands in for it.
template <typename Visit>
void forEachNeighbour(const Image& image, int x256, int y256, Visit visit) {
    const int fx = x256 & (ONE_PIXEL - 1);
    const int fy = y256 & (ONE_PIXEL - 1);
    const uchar* const pixel = image.data(x256 >> FRACTION_BITS, y256 >> FRACTION_BITS);
    const ptrdiff_t right = fx == 0 ? 0 : image.depth();
    const ptrdiff_t down = fy == 0 ? 0 : image.pitch();

    // The four weights add up to FULL_WEIGHT. A quarter pixel to the right on an exact row gives
    // 3/4, 1/4, 0 and 0 of it.
    visit(pixel, (ONE_PIXEL - fx) * (ONE_PIXEL - fy));
    visit(pixel + right, fx * (ONE_PIXEL - fy));
    visit(pixel + down, (ONE_PIXEL - fx) * fy);
    visit(pixel + down + right, fx * fy);
}

int weightedChannel(const Image& image, int x256, int y256, int channel) {
    int sum = 0;
    forEachNeighbour(image, x256, y256,
                     [&](const uchar* pixel, int weight) { sum += weight * pixel[channel]; });
    return sum;
}

/// `Image::fractionalValueDepth` for an image known to be DEPTH.
int weightedDepth(const Image& image, int x256, int y256) {
    int validWeight = 0;
    int sum = 0;
    forEachNeighbour(image, x256, y256, [&](const uchar* pixel, int weight) {
        const int value = loadPixel<uint16_t>(pixel);
        if (isValidDepth(value)) {
            validWeight += weight;
            sum += weight * value;
        }
    });
    // When the valid neighbours hold less than half of the weight, the result is 0 and not a guess
    // from a distant pixel.
    if (validWeight < FULL_WEIGHT / 2) {
        return 0;
    }
    // Lets the valid neighbours stand for the whole weight. If 3/4 of it is valid at depth 1000,
    // the sum is 750 * FULL_WEIGHT, and the scale 4/3 brings it to 1000 * FULL_WEIGHT.
    const float scale = float{FULL_WEIGHT} / static_cast<float>(validWeight);
    return saturateCast<int>(static_cast<float>(sum) * scale);
}

}  // namespace

int Image::fractionalValueMono(int x256, int y256) const {
    ZR_CHECK_PIXELS(*this);
    // Reads the first byte of each pixel, so an image with several channels would yield its first
    // one.
    return weightedChannel(*this, x256, y256, 0);
}

int Image::fractionalValueDepth(int x256, int y256) const {
    // Two bytes a pixel: a narrower image would be read beyond its last pixel.
    ZR_CHECK_COLOR_MODE(*this, COLOR_MODE_DEPTH);
    return weightedDepth(*this, x256, y256);
}

int Image::fractionalValue256(int x256, int y256) const {
    switch (colorMode_) {
        case COLOR_MODE_MONO:
            return fractionalValueMono(x256, y256);
        case COLOR_MODE_DEPTH:
            ZR_CHECK_PIXELS(*this);
            return weightedDepth(*this, x256, y256);
        default:
            ZR_ASSERT(0,
                      "only COLOR_MODE_MONO, COLOR_MODE_DEPTH are implemented.Got " << colorMode_);
    }
}

int Image::fractionalPixel256(int x256, int y256) const {
    // The shift cuts the fraction off: 10.75 becomes 10. fractionalPixelFloat keeps it.
    return fractionalValue256(x256, y256) >> WEIGHT_BITS;
}

int Image::fractionalPixel(float x, float y) const {
    return fractionalPixel256(toFixedPoint(x), toFixedPoint(y));
}

int Image::fractionalPixel(const PointF& point) const {
    return fractionalPixel(point.x, point.y);
}

float Image::fractionalPixelFloat(float x, float y) const {
    return static_cast<float>(fractionalValue256(toFixedPoint(x), toFixedPoint(y))) / FULL_WEIGHT;
}

float Image::fractionalPixelFloat(const PointF& point) const {
    return fractionalPixelFloat(point.x, point.y);
}

// The caller's buffer needs room for a whole pixel: a byte for each channel, or one 16-bit value
// for a depth image.
void Image::fractionalPixel256(int x256, int y256, uchar* pixel) const {
    ZR_CHECK_PIXELS(*this);
    switch (colorMode_) {
        case COLOR_MODE_MONO:
        case COLOR_MODE_BGR:
        case COLOR_MODE_RGB:
        case COLOR_MODE_YUV:
            for (int channel = 0; channel < depth_; ++channel) {
                pixel[channel] = weightedChannel(*this, x256, y256, channel) >> WEIGHT_BITS;
            }
            break;
        case COLOR_MODE_DEPTH:
            storePixel<uint16_t>(pixel, 0, weightedDepth(*this, x256, y256) >> WEIGHT_BITS);
            break;
        default:
            ZR_ASSERT(0,
                      "only COLOR_MODE_MONO, COLOR_MODE_BGR, COLOR_MODE_RGB, COLOR_MODE_YUV, "
                      "COLOR_MODE_DEPTH are implemented.Got "
                          << colorMode_);
    }
}

void Image::fractionalPixel(float x, float y, uchar* pixel) const {
    fractionalPixel256(toFixedPoint(x), toFixedPoint(y), pixel);
}

}  // namespace ZR
