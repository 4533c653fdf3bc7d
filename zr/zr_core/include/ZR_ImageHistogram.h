#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "ZR_Image.h"

namespace ZR {

/// Counts of the 256 byte values.
class ImageHistogram {
public:
    static constexpr unsigned int BIN_COUNT = 256;

    // Each replaces the counts. `rect` must lie inside the image; one without area is all of it.

    /// Counts one byte of each pixel, in any mode.
    void compute(const Image& image, int channel, const Rect& rect = Rect());
    /// For MONO.
    void compute(const Image& image, const Rect& rect = Rect());
    /// Counts where the MONO `mask` is not 0.
    void compute(const Image& image, const Image& mask, const Rect& rect = Rect());

    /// Counts one more pixel of a MONO image.
    void addPoint(const Image& image, const Point& point);

    uint32_t operator[](uchar value) const { return bins_[value]; }

    /// 255 when nothing is counted.
    uchar minElement() const;
    /// 0 when nothing is counted.
    uchar maxElement() const;
    uint32_t sum() const;
    /// The counts of `lower` to `upper` - 1.
    uint32_t intervalSum(unsigned int lower, unsigned int upper) const;

    // These three are 0 when nothing is counted.
    float mean() const;
    float standardDeviation() const;
    /// The mean without `ratio` / 2 of the counts at either end.
    float truncatedMean(float ratio) const;

    /// The first value by which `q` of the counts are reached; 0 for `q` <= 0 and 255 for `q` >= 1.
    uchar quantile(float q) const;
    /// Of two values in the middle, the lower.
    uchar median() const;
    /// The centre of the first fullest run of `smoothSize` bins.
    uchar mode(unsigned int smoothSize) const;

private:
    uint64_t total() const;
    float meanOf(int first, int last) const;

    std::array<uint32_t, BIN_COUNT> bins_{};
};

std::ostream& operator<<(std::ostream& stream, const ImageHistogram& histogram);

}  // namespace ZR
