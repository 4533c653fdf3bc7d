/*
 * Changes the contrast of MONO images and adds random noise to them. Contrast is adjusted either
 * against local block means taken from an integral image or through a lookup table built from the
 * histogram. Both kinds of noise go through one saturating helper; they differ in whether the
 * draws are smoothed before being added.
 */
#include "ZR_Contrast.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Filter.h"
#include "ZR_GaussianFilter.h"
#include "ZR_ImageHistogram.h"
#include "ZR_ImageTransform.h"
#include "ZR_PixelMapping.h"
#include "ZR_Random.h"
#include "ZR_Resampling.h"

namespace ZR {
namespace {

constexpr uchar MID_GREY = 128;
constexpr int WHITE = 255;

uchar withNoise(uchar pixel, float noise) {
    // The noise is limited to an int first and the sum formed in 64 bits, so extreme draws cannot
    // overflow; 250 plus 9 ends at 255.
    return saturateCast<uchar>(int64_t{pixel} + saturateCast<int>(noise));
}

std::array<uchar, 256> equalizingTable(const ImageHistogram& histogram, int64_t area) {
    std::array<uchar, 256> table{};
    const int darkest = histogram.minElement();
    const int64_t brighter = area - histogram[darkest];
    int64_t count = 0;
    for (int value = darkest + 1; value <= WHITE; ++value) {
        // With no pixel brighter than the darkest, the divisor would be zero, so the loop is left
        // before dividing.
        if (brighter == 0) {
            table[darkest] = static_cast<uchar>(darkest);
            break;
        }
        count += histogram[value];
        // Spreads the values by their cumulative count above the darkest, which itself maps to 0
        // here. With 4 pixels of 50, 3 of 100 and 3 of 200, 100 maps to 255 * 3 / 6 = 127 and 200
        // to 255.
        table[value] = static_cast<uchar>(WHITE * count / brighter);
    }
    return table;
}

}  // namespace

void adaptiveImage(const Image& integral, const Image& source, Image& destination, int blockSize) {
    ZR_CHECK_COLOR_MODE(integral, COLOR_MODE_INTEGRAL);
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_MONO);
    ZR_ASSERT_GT(blockSize, 0);
    ZR_ASSERT_CONTAINS(integralSourceRect(integral), source.rect());
    ZR_CHECK_DISTINCT(integral, destination, source.size(), COLOR_MODE_MONO);
    ZR_CHECK_DISTINCT(source, destination, source.size(), COLOR_MODE_MONO);
    destination.create(source.size(), COLOR_MODE_MONO);
    // Pixels that the block loop does not visit stay mid grey.
    fill(destination, MID_GREY);
    // Half the difference lies between -128 and 127, so adding 128 fits a byte without clamping. A
    // pixel of 200 over a mean of 100 gives 178.
    detail::forEachBlockMean(integral, source.size(), blockSize, [&](int x, int y, uchar mean) {
        *destination.data(x, y) = MID_GREY + ((*source.data(x, y) - mean) >> 1);
    });
}

void equalizeHistogram(const Image& source, Image& destination, const Rect& rect) {
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_MONO);
    createTarget(source, destination, COLOR_MODE_MONO);
    const Rect area = wholeIfNoArea(rect, source);
    ImageHistogram histogram;
    histogram.compute(source, area);
    // The area must equal the number of pixels counted, or the table's upper end would miss 255.
    const auto table = equalizingTable(histogram, area.area());
    const auto mapRow = [&](int width, const uchar* from, uchar* to) {
        std::transform(from, from + width, to, [&](uchar value) { return table[value]; });
    };
    forEachRow(area, mapRow, source, destination);
}

void addWhiteNoise(const Image& source, Image& destination, float sigma, const Rect& rect) {
    ZR_ASSERT_CONTAINS(source.rect(), rect);
    ZR_CHECK_COLOR_MODE(source, ZR::COLOR_MODE_MONO);
    createTarget(source, destination, COLOR_MODE_MONO);
    const auto addToRow = [sigma](int width, const uchar* from, uchar* to) {
        for (int x = 0; x < width; ++x) {
            to[x] = withNoise(from[x], randomNormal(0, sigma));
        }
    };
    forEachRow(wholeIfNoArea(rect, source), addToRow, source, destination);
}

void addGaussianNoise(const Image& source, Image& destination, float sigma, int filterSize,
                      float filterSigma) {
    ZR_CHECK_COLOR_MODE(source, ZR::COLOR_MODE_MONO);
    checkTarget(source, destination, COLOR_MODE_MONO);
    Image noise(source.size(), COLOR_MODE_FLOAT);
    // Fills the image as one run of floats, which relies on its rows lying back to back.
    std::generate_n(noise.row<float>(0), noise.size().area(),
                    [&] { return randomNormal(0, sigma); });

    Image kernel;
    Image smoothed;
    initGaussianFilter(kernel, filterSize, filterSigma, -1, 0);
    applyFilter(noise, smoothed, kernel);
    // Shifts the result by half the filter, 2 pixels for size 5. Where the smoothed image does not
    // reach, the raw draws remain.
    copyImage(smoothed, noise, smoothed.rect(), Point(filterSize / 2, filterSize / 2));

    destination.create(source.size(), COLOR_MODE_MONO);
    const auto addToRow = [](int width, const uchar* from, const uchar* draws, uchar* to) {
        for (int x = 0; x < width; ++x) {
            to[x] = withNoise(from[x], loadPixel<float>(draws, x));
        }
    };
    forEachRow(source.rect(), addToRow, source, noise, destination);
}

}  // namespace ZR
