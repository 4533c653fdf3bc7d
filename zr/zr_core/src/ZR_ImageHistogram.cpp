/*
 * Counts how often each 8-bit value occurs in one channel of an image and derives statistics from
 * those counts. The compute overloads clear the bins before counting, while addPoint adds to
 * whatever is there, so points can extend a computed histogram. The statistics read nothing but
 * the bins: mean and truncatedMean share meanOf, and median and truncatedMean rest on quantile.
 */
#include "ZR_ImageHistogram.h"

#include <cmath>
#include <numeric>

#include "ZR_Assert.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int LAST_BIN = ImageHistogram::BIN_COUNT - 1;

}  // namespace

void ImageHistogram::compute(const Image& image, int channel, const Rect& rect) {
    ZR_CHECK_FOR_CREATION(image);
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    ZR_ASSERT(channel >= 0 && channel < image.depth(), "no channel " << channel);
    bins_.fill(0);
    const auto countRow = [&, depth = image.depth()](int width, const uchar* row) {
        for (int x = 0; x < width; ++x) {
            ++bins_[row[x * depth + channel]];
        }
    };
    forEachRow(wholeIfNoArea(rect, image), countRow, image);
}

void ImageHistogram::compute(const Image& image, const Rect& rect) {
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    compute(image, 0, rect);
}

void ImageHistogram::compute(const Image& image, const Image& mask, const Rect& rect) {
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    ZR_CHECK_COLOR_MODE(mask, COLOR_MODE_MONO);
    ZR_CHECK_SIZE(mask, image.size());
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    bins_.fill(0);
    const auto countRow = [&](int width, const uchar* row, const uchar* selected) {
        for (int x = 0; x < width; ++x) {
            // Any nonzero mask value selects the pixel with weight one, so masks of 1 and of 255
            // count alike.
            bins_[row[x]] += selected[x] != 0 ? 1 : 0;
        }
    };
    forEachRow(wholeIfNoArea(rect, image), countRow, image, mask);
}

void ImageHistogram::addPoint(const Image& image, const Point& point) {
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    ZR_ASSERT(image.rect().containsPixel(point), point << " is out of " << image.rect());
    ++bins_[*image.data(point.x, point.y)];
}

// With nothing counted this gives LAST_BIN while maxElement gives 0, so a minimum above the
// maximum marks an empty histogram.
uchar ImageHistogram::minElement() const {
    uchar value = 0;
    while (value < LAST_BIN && bins_[value] == 0) {
        ++value;
    }
    return value;
}

uchar ImageHistogram::maxElement() const {
    uchar value = LAST_BIN;
    while (value > 0 && bins_[value] == 0) {
        --value;
    }
    return value;
}

uint32_t ImageHistogram::sum() const {
    return static_cast<uint32_t>(total());
}

uint32_t ImageHistogram::intervalSum(unsigned int lower, unsigned int upper) const {
    // The upper bound is exclusive. Both bounds are capped at BIN_COUNT, so an interval wholly
    // past the last bin sums to 0.
    ZR_ASSERT(lower < upper, " ");
    return std::accumulate(bins_.begin() + std::min(lower, BIN_COUNT),
                           bins_.begin() + std::min(upper, BIN_COUNT), uint32_t{0});
}

float ImageHistogram::mean() const {
    return meanOf(0, LAST_BIN);
}

float ImageHistogram::standardDeviation() const {
    double values = 0;
    double squares = 0;
    for (int i = 0; i <= LAST_BIN; ++i) {
        values += 1.0 * bins_[i] * i;
        squares += 1.0 * bins_[i] * i * i;
    }
    const double count = static_cast<double>(std::max<uint64_t>(total(), 1));
    // Rounding can push the variance slightly below zero, and its root would be NaN. One count
    // each at 2 and 4 gives sums of 6 and 20, so (20 - 36 / 2) / 2 = 1.
    return static_cast<float>(
        std::sqrt(std::max((squares - values * values / count) / count, 0.0)));
}

float ImageHistogram::truncatedMean(float ratio) const {
    ZR_ASSERT_GE(ratio, 0.f);
    ZR_ASSERT_LE(ratio, 1.f);
    // The bins at both quantiles count in full, so a ratio of 1 yields the median and not an empty
    // range.
    return meanOf(quantile(ratio * 0.5f), quantile(1 - ratio * 0.5f));
}

uchar ImageHistogram::quantile(float q) const {
    if (q >= 1) {
        return LAST_BIN;
    }
    // The negated comparison also catches a NaN.
    if (!(q > 0) || total() == 0) {
        return 0;
    }
    // At least one count, or an empty first bin would already satisfy a small total.
    const uint64_t wanted = std::max(saturateCast<uint32_t>(q * static_cast<float>(total())), 1u);
    uchar value = 0;
    // With 4 counts at value 10 and 6 at value 20, q = 0.5 wants 5: reached is 4 at bin 10 and 10
    // at bin 20, so the result is 20.
    for (uint64_t reached = bins_[0]; value < LAST_BIN && reached < wanted;) {
        reached += bins_[++value];
    }
    return value;
}

uchar ImageHistogram::median() const {
    return quantile(0.5f);
}

uchar ImageHistogram::mode(unsigned int smoothSize) const {
    ZR_ASSERT(smoothSize > 0, "Must be positive");
    ZR_ASSERT(smoothSize < 256, "smoothSize too large:" << smoothSize);
    uint32_t count = intervalSum(0, smoothSize);
    uint32_t bestCount = count;
    unsigned int bestStart = 0;
    // A window of smoothSize bins slides upwards and a tie keeps the lowest start. If the fullest
    // window of 3 bins starts at 9, the result is its middle, 10.
    for (unsigned int start = 1; start + smoothSize <= BIN_COUNT; ++start) {
        // The difference may wrap below zero in unsigned arithmetic; adding it to count wraps it
        // back.
        count += bins_[start + smoothSize - 1] - bins_[start - 1];
        if (count > bestCount) {
            bestCount = count;
            bestStart = start;
        }
    }
    return static_cast<uchar>(bestStart + smoothSize / 2);
}

uint64_t ImageHistogram::total() const {
    return std::accumulate(bins_.begin(), bins_.end(), uint64_t{0});
}

float ImageHistogram::meanOf(int first, int last) const {
    uint64_t count = 0;
    uint64_t values = 0;
    for (int i = first; i <= last; ++i) {
        count += bins_[i];
        values += uint64_t{bins_[i]} * i;
    }
    return count == 0 ? 0 : static_cast<float>(values) / static_cast<float>(count);
}

std::ostream& operator<<(std::ostream& stream, const ImageHistogram& histogram) {
    for (int i = 0; i <= LAST_BIN; ++i) {
        stream << i << " = " << histogram[static_cast<uchar>(i)] << ", ";
    }
    return stream << std::endl;
}

}  // namespace ZR
