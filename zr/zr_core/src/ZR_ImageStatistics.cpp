#include "ZR_ImageStatistics.h"

#include <algorithm>

#include "ZR_Assert.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int COLOUR_CHANNELS = 3;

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

/// Calls `visit` with the first byte of every pixel that `rect` stands for.
template <typename Visit>
void forEachPixel(const Image& image, const Rect& rect, Visit visit) {
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    const auto visitRow = [&, depth = image.depth()](int width, const uchar* row) {
        for (int x = 0; x < width; ++x) {
            visit(row + x * depth);
        }
    };
    forEachRow(wholeIfNoArea(rect, image), visitRow, image);
}

Total channelTotal(const Image& image, const Rect& rect, int channel) {
    Total total;
    forEachPixel(image, rect, [&](const uchar* pixel) { total.sum += pixel[channel]; });
    total.count = static_cast<uint32_t>(wholeIfDefault(rect, image).area());
    return total;
}

Total validDepthTotal(const Image& image, const Rect& rect) {
    Total total;
    forEachPixel(image, rect, [&](const uchar* pixel) {
        const uint16_t value = loadPixel<uint16_t>(pixel);
        if (isValidDepth(value)) {
            total.sum += value;
            ++total.count;
        }
    });
    return total;
}

}  // namespace

uint32_t imageSum(const Image& image, const Rect& rect) {
    uint32_t sum = 0;
    switch (image.colorMode()) {
        case COLOR_MODE_MONO:
            return static_cast<uint32_t>(channelTotal(image, rect, 0).sum);
        case COLOR_MODE_MONO16:
        case COLOR_MODE_DEPTH:
            forEachPixel(image, rect,
                         [&](const uchar* pixel) { sum += loadPixel<uint16_t>(pixel); });
            return sum;
        default:
            ZR_ASSERT(0, "color mode not handled: " << image.colorMode());
    }
}

float imageMean(const Image& image, const Rect& rect) {
    switch (image.colorMode()) {
        case COLOR_MODE_MONO:
            return channelTotal(image, rect, 0).mean();
        case COLOR_MODE_DEPTH:
            return validDepthTotal(image, rect).mean();
        default:
            ZR_ASSERT(0, "only mono is supported, but got " << image.colorMode());
    }
}

void imageMean(const Image& image, uchar* mean, const Rect& rect) {
    if (image.colorMode() == COLOR_MODE_MONO || image.depth() == COLOUR_CHANNELS) {
        for (int channel = 0; channel < image.depth(); ++channel) {
            mean[channel] = channelTotal(image, rect, channel).truncatedMean();
        }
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
    forEachPixel(image, rect, [&](const uchar* pixel) { maximum = std::max(maximum, *pixel); });
    return maximum;
}

}  // namespace ZR
