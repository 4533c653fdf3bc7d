#pragma once

#include <algorithm>
#include <cstring>

#include "ZR_Assert.h"
#include "ZR_Image.h"
#include "ZR_IntegralImage.h"
#include "ZR_Math.h"

// The loops that the resizing operations share.

namespace ZR::detail {

constexpr const char* POSITIVE_ZOOM = "Zoom value must be positive";
constexpr const char* NEED_MONO_OR_DEPTH = ", but need COLOR_MODE_MONO or COLOR_MODE_DEPTH";

/// Column tables live on the stack and serve this many columns at a time.
constexpr int TABLE_COLUMNS = 512;

// In single precision and truncated: 240 / 1.2f is 199.
inline int multiplied(int value, float zoom) {
    return saturateCast<int>(static_cast<float>(value) * zoom);
}
inline int divided(int value, float zoom) {
    return saturateCast<int>(static_cast<float>(value) / zoom);
}
inline Size multiplied(const Size& size, float zoom) {
    return {multiplied(size.width, zoom), multiplied(size.height, zoom)};
}
inline Size divided(const Size& size, float zoom) {
    return {divided(size.width, zoom), divided(size.height, zoom)};
}
inline Rect divided(const Rect& rect, float zoom) {
    return {divided(rect.left, zoom), divided(rect.top, zoom), divided(rect.right, zoom),
            divided(rect.bottom, zoom)};
}

/// The text form of a pyramid, with the images that `imageOf` gives.
template <typename Pyramid>
std::ostream& writeLayers(std::ostream& stream, const Pyramid& pyramid,
                          const Image& (Pyramid::*imageOf)(int) const) {
    stream << "NumLayers = " << pyramid.numLayers() << "\n";
    for (unsigned int i = 0; i < pyramid.numLayers(); ++i) {
        stream << "    layer #" << i << ": " << (pyramid.*imageOf)(static_cast<int>(i));
    }
    return stream;
}

/// Halves a MONO image inside `targetRect` (in target pixels, inside the target, which has the
/// halved size already) into the bytes that halving the whole image gives there. Pixels up to 15
/// columns beside the rectangle may be written too.
void halveAsWhole(const Image& source, Image& target, const Rect& targetRect);

/// Makes `target` one pixel: the source's first, or zeros when it has none.
void keepFirstPixel(const Image& source, Image& target);

/// Writes the truncated mean of each byte of the pixels in `block`, which lies inside the image;
/// zeros for an empty block.
void blockMean(const Image& image, const Rect& block, uchar* mean);

/// Copies the same choice of columns out of any row of an image.
class ColumnPicker {
public:
    /// `count` is at most `TABLE_COLUMNS`. The `columns` lie inside `source` and must outlive this.
    ColumnPicker(const Image& source, const int* columns, int count);

    void pick(const uchar* row, uchar* target) const;

private:
    static constexpr int GROUP = 8;
    static constexpr int WINDOW = 16;

    /// One-byte pixels that lie close together are shuffled out of one window of the row.
    struct Group {
        int windowStart;
        int targetStart;
        uchar indices[GROUP];
    };

    bool formGroups(int sourceWidth);

    const int* columns_;
    int count_;
    int depth_;
    Group groups_[TABLE_COLUMNS / GROUP];
    bool grouped_;
};

/// Fills `rect` of `target` with the source pixels at (`columnOf(x)`, `rowOf(y)`), clamped to the
/// source.
template <typename ColumnOf, typename RowOf>
void sampleNearest(const Image& source, Image& target, const Rect& rect, ColumnOf columnOf,
                   RowOf rowOf) {
    if (rect.isEmpty()) {
        return;
    }
    ZR_ASSERT(!source.size().isEmpty(), "the source has no pixels");
    int columns[TABLE_COLUMNS];
    for (int left = rect.left, count = 0; left < rect.right; left += count) {
        count = std::min(TABLE_COLUMNS, rect.right - left);
        for (int i = 0; i < count; ++i) {
            columns[i] = std::clamp(columnOf(left + i), 0, source.width() - 1);
        }
        const ColumnPicker picker(source, columns, count);
        for (int y = rect.top; y < rect.bottom; ++y) {
            picker.pick(source.row(std::clamp(rowOf(y), 0, source.height() - 1)),
                        target.data(left, y));
        }
    }
}

/// Calls `visit(x, y, mean)` with the centre and the mean of each square block of an image of
/// `size`. The blocks that touch the last column or row are left out.
template <typename Visit>
void forEachBlockMean(const Image& integral, const Size& size, int side, Visit visit) {
    for (int y = 0; y < size.height - side; ++y) {
        for (int x = 0; x < size.width - side; ++x) {
            visit(x + side / 2, y + side / 2,
                  uncheckedBoxMean(integral, Rect(x, y, x + side, y + side)));
        }
    }
}

/// Where target index i falls on one source axis: `start + i * step`, with `bits` bits of fraction.
struct SampleGrid {
    int64_t start;
    int64_t step;
    int bits;

    /// Both ends of the target on both ends of the source.
    static SampleGrid cornerAligned(int sourceLength, int targetLength, int bits) {
        return {0, (int64_t{sourceLength - 1} << bits) / std::max(targetLength - 1, 1), bits};
    }

    struct Sample {
        int first;
        /// The same as `first` at the end of the axis.
        int second;
        uint32_t fraction;
    };

    Sample at(int index, int sourceLength) const {
        const int last = sourceLength - 1;
        const int64_t position = std::min(start + index * step, int64_t{last} << bits);
        const auto first = static_cast<int>(position >> bits);
        return {first, std::min(first + 1, last),
                static_cast<uint32_t>(position & ((1 << bits) - 1))};
    }
};

/// Fills `rect` of `target`, byte by byte, with
/// `blend(topLeft, topRight, bottomLeft, bottomRight, xFraction, yFraction)`.
template <typename Blend>
void sampleBilinear(const Image& source, Image& target, const Rect& rect, const SampleGrid& columns,
                    const SampleGrid& rows, Blend blend) {
    const int depth = source.depth();
    for (int y = rect.top; y < rect.bottom; ++y) {
        const SampleGrid::Sample row = rows.at(y, source.height());
        const uchar* const upper = source.row(row.first);
        const uchar* const lower = source.row(row.second);
        for (int x = rect.left; x < rect.right; ++x) {
            const SampleGrid::Sample column = columns.at(x, source.width());
            uchar* const pixel = target.data(x, y);
            for (int c = 0; c < depth; ++c) {
                const int left = column.first * depth + c;
                const int right = column.second * depth + c;
                pixel[c] = static_cast<uchar>(blend(upper[left], upper[right], lower[left],
                                                    lower[right], column.fraction, row.fraction));
            }
        }
    }
}

}  // namespace ZR::detail
