/*
 * Computes sums, means and the maximum over a rectangle of an image. The pixel loops all run
 * through forEachPixel, which checks its input and hands each pixel to a callback as a value of
 * the chosen type. Means gather a sum and a count in Total, by channel for byte images and over
 * valid pixels for depth images, and divide at the end. The public functions pick the pixel type
 * by color mode or channel count.
 */
#include "ZR_ImageStatistics.h"

#include <algorithm>
#include <array>

#include "ZR_Assert.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int COLOUR_CHANNELS = 3;

// Both means are 0 when nothing was counted, which avoids a division by zero.
struct Total {
    uint64_t sum = 0;
    uint32_t count = 0;

    float mean() const {
        return count == 0 ? 0 : static_cast<float>(sum) / static_cast<float>(count);
    }
    uint32_t truncatedMean() const {
        if (count == 0) {
            return 0;
        }
        // Nearly always the first: a 64-bit division is a long subroutine on ARM.
        return sum <= UINT32_MAX ? static_cast<uint32_t>(sum) / count
                                 : static_cast<uint32_t>(sum / count);
    }
};

/// Calls `visit` with every pixel that `rect` stands for.
template <typename Pixel, typename Visit>
void forEachPixel(const Image& image, const Rect& rect, Visit visit) {
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    ZR_CHECK_PIXELS(image);
    const auto visitRow = [&](int width, const uchar* row) {
        for (int x = 0; x < width; ++x) {
            // The index x steps in units of Pixel, so that type must be as large as one pixel of
            // the image.
            visit(loadPixel<Pixel>(row, x));
        }
    };
    forEachRow(wholeIfNoArea(rect, image), visitRow, image);
}

template <size_t CHANNELS>
std::array<Total, CHANNELS> channelTotals(const Image& image, const Rect& rect) {
    using Pixel = std::array<uchar, CHANNELS>;
    // About 16.8 million pixels of value 255 would already fill 32 bits.
    std::array<uint64_t, CHANNELS> sums{};
    forEachPixel<Pixel>(image, rect, [&](const Pixel& pixel) {
        for (size_t channel = 0; channel < CHANNELS; ++channel) {
            sums[channel] += pixel[channel];
        }
    });
    const auto count = static_cast<uint32_t>(wholeIfDefault(rect, image).area());
    std::array<Total, CHANNELS> totals;
    for (size_t channel = 0; channel < CHANNELS; ++channel) {
        totals[channel] = {sums[channel], count};
    }
    return totals;
}

/// Flattened: shrinking a patch calls this once a pixel, for a box of a few pixels.
template <size_t CHANNELS>
[[gnu::flatten]] void storeChannelMeans(const Image& image, const Rect& rect, uchar* mean) {
    // A mean of bytes is at most 255, so the narrowing loses nothing. The output receives CHANNELS
    // bytes.
    for (const Total& total : channelTotals<CHANNELS>(image, rect)) {
        *mean++ = static_cast<uchar>(total.truncatedMean());
    }
}

Total validDepthTotal(const Image& image, const Rect& rect) {
    Total total;
    forEachPixel<uint16_t>(image, rect, [&](uint16_t value) {
        // Invalid values enter neither sum nor count: 1000, 1000 and one invalid pixel have the
        // mean 1000.
        if (isValidDepth(value)) {
            total.sum += value;
            ++total.count;
        }
    });
    return total;
}

}  // namespace

uint32_t imageSum(const Image& image, const Rect& rect) {
    // Wraps beyond 32 bits, which 16-bit pixels of 65535 reach after 65537 of them. Depth images
    // are summed with their invalid values, unlike in imageMean.
    uint32_t sum = 0;
    const auto add = [&](uint32_t value) { sum += value; };
    switch (image.colorMode()) {
        case COLOR_MODE_MONO:
            forEachPixel<uchar>(image, rect, add);
            return sum;
        case COLOR_MODE_MONO16:
        case COLOR_MODE_DEPTH:
            forEachPixel<uint16_t>(image, rect, add);
            return sum;
        default:
            ZR_ASSERT(0, "color mode not handled: " << image.colorMode());
    }
}

float imageMean(const Image& image, const Rect& rect) {
    switch (image.colorMode()) {
        case COLOR_MODE_MONO:
            return channelTotals<1>(image, rect)[0].mean();
        case COLOR_MODE_DEPTH:
            return validDepthTotal(image, rect).mean();
        default:
            ZR_ASSERT(0, "only mono is supported, but got " << image.colorMode());
    }
}

// Writes one byte for mono, three for a three-channel image and a 16-bit value for depth, so the
// caller's buffer must hold that much. Fractions are cut off.
void imageMean(const Image& image, uchar* mean, const Rect& rect) {
    if (image.colorMode() == COLOR_MODE_MONO) {
        storeChannelMeans<1>(image, rect, mean);
    } else if (image.depth() == COLOUR_CHANNELS) {
        storeChannelMeans<COLOUR_CHANNELS>(image, rect, mean);
    } else if (image.colorMode() == COLOR_MODE_DEPTH) {
        storePixel<uint16_t>(mean, 0, validDepthTotal(image, rect).truncatedMean());
    } else {
        ZR_ASSERT(0, "only mono depth and images with 3 channels are supported, but got "
                         << image.colorMode() << " with " << image.depth());
    }
}

uchar imageMax(const Image& image, const Rect& rect) {
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    uchar maximum = 0;
    forEachPixel<uchar>(image, rect, [&](uchar value) { maximum = std::max(maximum, value); });
    return maximum;
}

}  // namespace ZR
