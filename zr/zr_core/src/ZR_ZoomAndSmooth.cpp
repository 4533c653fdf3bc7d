#include "ZR_ZoomAndSmooth.h"

#include <functional>
#include <numeric>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"
#include "ZR_Neon.h"
#include "ZR_Resampling.h"

namespace ZR {

using namespace detail;

namespace {

/// Below this zoom a column of a block fits 16 bits, and a 32-bit reciprocal divides exactly.
constexpr unsigned FAST_ZOOM_LIMIT = 64;

/// The camera's usual case. Returns how many of the row's outputs it has written.
int shrinkRowByTwo(int outputs, const uchar* top, const uchar* bottom, uchar* target) {
    constexpr int LANES = 16;
    const auto meansAt = [&](int offset) {
        const uint16x8_t sums =
            vaddq_u16(addAdjacent(vld1q_u8(top + offset)), addAdjacent(vld1q_u8(bottom + offset)));
        return vreinterpretq_u8_u16(vshrq_n_u16(sums, 2));
    };
    int x = 0;
    for (; x + LANES <= outputs; x += LANES) {
        vst1q_u8(target + x, vuzpq_u8(meansAt(2 * x), meansAt(2 * x + LANES)).val[0]);
    }
    return x;
}

/// For a one-byte source of at least one block.
void shrinkMono(const Image& source, Image& target, int zoom) {
    constexpr int SPAN = 1024;
    const int outputsPerSpan = SPAN / zoom;
    const uint64_t reciprocal = (uint64_t{1} << 32) / (zoom * zoom) + 1;
    uint16_t columnSums[SPAN];
    for (int y = 0; y < target.height(); ++y) {
        uchar* const means = target.row(y);
        const int top = y * zoom;
        int x = zoom == 2
                    ? shrinkRowByTwo(target.width(), source.row(top), source.row(top + 1), means)
                    : 0;
        while (x < target.width()) {
            const int columns = std::min(outputsPerSpan, target.width() - x) * zoom;
            std::fill_n(columnSums, columns, 0);
            for (int j = 0; j < zoom; ++j) {
                const uchar* const row = source.data(x * zoom, top + j);
                std::transform(row, row + columns, columnSums, columnSums, std::plus<uint16_t>());
            }
            for (const uint16_t* block = columnSums; block < columnSums + columns; block += zoom) {
                const uint32_t sum = std::accumulate(block, block + zoom, 0u);
                means[x++] = static_cast<uchar>(sum * reciprocal >> 32);
            }
        }
    }
}

/// For each target index, the last source index whose block starts at or before it.
std::vector<int> blockOwners(int sourceLength, int targetLength, float zoom) {
    std::vector<int> owners(targetLength);
    int owner = 0;
    for (int i = 0; i < targetLength; ++i) {
        while (owner + 1 < sourceLength && multiplied(owner + 1, zoom) <= i) {
            ++owner;
        }
        owners[i] = owner;
    }
    return owners;
}

/// One axis of `integralZoomAndSmooth`.
struct WindowAxis {
    int sourceBegin;
    int sourceLength;
    int targetLength;
    float smooth;

    int boxLength() const {
        const float length = static_cast<float>(sourceLength) * smooth;
        return std::max(saturateCast<int>(length / static_cast<float>(targetLength)), 1);
    }
    bool hasWindow(int i) const {
        return static_cast<float>(i) < (static_cast<float>(targetLength) - smooth) + 1;
    }
    int boxStart(int i) const {
        return sourceBegin + static_cast<int>(int64_t{i} * sourceLength / targetLength);
    }
};

void zoomFromIntegral(const Image& integral, Image& target, const Rect& from, const Rect& to,
                      float smooth) {
    ZR_CHECK_COLOR_MODE(target, COLOR_MODE_MONO);
    zero(target);
    if (from.isEmpty() || to.isEmpty()) {
        return;
    }
    const WindowAxis columns{from.left, from.width(), to.width(), smooth};
    const WindowAxis rows{from.top, from.height(), to.height(), smooth};
    const Rect firstBox(Size(columns.boxLength(), rows.boxLength()));
    const auto centreOf = [&](int start) {
        return saturateCast<int>(static_cast<float>(start) + smooth * 0.5f);
    };
    const Rect readable = integralSourceRect(integral);
    for (int y = 0; rows.hasWindow(y); ++y) {
        for (int x = 0; columns.hasWindow(x); ++x) {
            const Rect box = firstBox.shifted(columns.boxStart(x), rows.boxStart(y));
            const Point centre(centreOf(to.left) + x, centreOf(to.top + y));
            if (!box.isEmpty() && readable.contains(box) && centre.x < target.width() &&
                centre.y < target.height()) {
                *target.data(centre.x, centre.y) = detail::uncheckedBoxMean(integral, box);
            }
        }
    }
}

void zoomFromMono(const Image& mono, Image& target, const Rect& from, const Rect& to,
                  float smooth) {
    Image integral;
    computeIntegral(mono, integral);
    zoomFromIntegral(integral, target, from, to, smooth);
}

void zoomChannels(const Image& source, Image& target, const Rect& from, const Rect& to,
                  float smooth) {
    std::vector<Image> channels;
    splitChannels(source, channels);
    std::vector<Image> results(channels.size());
    for (size_t c = 0; c < channels.size(); ++c) {
        results[c].create(target.size(), COLOR_MODE_MONO);
        zoomFromMono(channels[c], results[c], from, to, smooth);
    }
    mergeChannels(results, target, source.colorMode());
}

Rect pixelRectOf(const Image& source) {
    return source.colorMode() == COLOR_MODE_INTEGRAL ? integralSourceRect(source) : source.rect();
}

}  // namespace

void zoomImage(const Image& source, Image& target, unsigned zoom) {
    ZR_CHECK_FOR_CREATION(source);
    ZR_ASSERT(zoom > 0, POSITIVE_ZOOM);
    const Size blocks(source.width() / zoom, source.height() / zoom);
    const Size size(std::max(blocks.width, 1), std::max(blocks.height, 1));
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());

    const int side = saturateCast<int>(zoom);
    if (source.depth() == 1 && zoom < FAST_ZOOM_LIMIT && !blocks.isEmpty()) {
        shrinkMono(source, target, side);
        return;
    }
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const Rect block = Rect(Size(side, side)).shifted(x * side, y * side);
            blockMean(source, block.intersection(source.rect()), target.data(x, y));
        }
    }
}

void expandImage(const Image& source, Image& target, unsigned zoom) {
    ZR_CHECK_FOR_CREATION(source);
    ZR_ASSERT(zoom > 0, POSITIVE_ZOOM);
    const int64_t width = int64_t{zoom} * source.width();
    const int64_t height = int64_t{zoom} * source.height();
    ZR_ASSERT(std::max(width, height) <= maxValue<int>(), "zoom " << zoom << " is too large");
    const Size size(width, height);
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());
    const auto ownerOf = [zoom](int index) { return static_cast<int>(index / zoom); };
    sampleNearest(source, target, target.rect(), ownerOf, ownerOf);
}

void expandImage(const Image& source, Image& target, float zoom) {
    ZR_CHECK_FOR_CREATION(source);
    ZR_ASSERT(zoom > 0, POSITIVE_ZOOM);
    const Size size = multiplied(source.size(), zoom);
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());
    if (target.size().isEmpty()) {
        return;
    }
    const std::vector<int> columns = blockOwners(source.width(), target.width(), zoom);
    const std::vector<int> rows = blockOwners(source.height(), target.height(), zoom);
    sampleNearest(
        source, target, target.rect(), [&](int x) { return columns[x]; },
        [&](int y) { return rows[y]; });
}

void integralZoomAndSmooth(const Image& source, Image& target, Rect sourceRect, Rect targetRect,
                           float smooth) {
    ZR_CHECK_FOR_CREATION(source);
    ZR_CHECK_FOR_CREATION(target);
    ZR_CHECK_DISTINCT(source, target);
    sourceRect.intersect(pixelRectOf(source));
    targetRect.intersect(target.rect());
    ZR_ASSERT(smooth >= 1, " ");
    if (source.colorMode() == COLOR_MODE_MONO) {
        zoomFromMono(source, target, sourceRect, targetRect, smooth);
    } else if (isColor(source.colorMode())) {
        zoomChannels(source, target, sourceRect, targetRect, smooth);
    } else if (source.colorMode() == COLOR_MODE_INTEGRAL) {
        zoomFromIntegral(source, target, sourceRect, targetRect, smooth);
    } else {
        ZR_ASSERT(0, "Color mode: " << source.colorMode() << ", is not handled");
    }
}

void integralZoom(const Image& source, Image& target) {
    integralZoom(source, target, pixelRectOf(source), target.rect());
}

void integralZoom(const Image& source, Image& target, Rect sourceRect, Rect targetRect) {
    integralZoomAndSmooth(source, target, sourceRect, targetRect, 1);
}

void integralSmooth(const Image& integral, Image& target, int blockSize) {
    ZR_CHECK_COLOR_MODE(integral, COLOR_MODE_INTEGRAL);
    ZR_ASSERT(blockSize > 0, "Block size value must be positive");
    const Size size = integralSourceRect(integral).size();
    ZR_CHECK_DISTINCT(integral, target, size, COLOR_MODE_MONO);
    target.create(size, COLOR_MODE_MONO);
    zero(target);
    forEachBlockMean(integral, target.size(), blockSize,
                     [&](int x, int y, uchar mean) { *target.data(x, y) = mean; });
}

}  // namespace ZR
