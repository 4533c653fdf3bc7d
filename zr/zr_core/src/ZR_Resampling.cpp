/*
 * Holds the inner loops of resizing that work on whole rows: averaging a block of pixels and
 * copying a fixed choice of columns. Block sums go through a vector path for four-byte pixels and
 * a plain loop for other depths. A ColumnPicker decides once, when built, whether its columns can
 * be shuffled out of 16-byte windows, and pick then follows that decision for each row.
 */
#include "ZR_Resampling.h"

#include "ZR_Neon.h"
#include "ZR_Pixels.h"

namespace ZR::detail {
namespace {

constexpr int RGBA_DEPTH = 4;

/// Adds each channel of `width` four-byte pixels to `sums`.
void addRgbaRow(int width, const uchar* row, uint64_t* sums) {
    constexpr int PIXELS_PER_STEP = 4;
    uint32x4_t lanes = vdupq_n_u32(0);
    int x = 0;
    for (; x + PIXELS_PER_STEP <= width; x += PIXELS_PER_STEP) {
        const uint8x16_t pixels = vld1q_u8(row + x * RGBA_DEPTH);
        // Adds pixels 0 and 2, and 1 and 3, channel by channel; the next line joins both halves,
        // leaving one sum per channel. A step adds at most 4 * 255 = 1020 to a lane, so 32 bits
        // suffice for rows of millions of pixels.
        const uint16x8_t pairs = vaddl_u8(vget_low_u8(pixels), vget_high_u8(pixels));
        lanes = vaddq_u32(lanes, vaddl_u16(vget_low_u16(pairs), vget_high_u16(pairs)));
    }
    uint32_t rowSums[RGBA_DEPTH];
    vst1q_u32(rowSums, lanes);
    for (int c = 0; c < RGBA_DEPTH; ++c) {
        sums[c] += rowSums[c];
        for (int tail = x; tail < width; ++tail) {
            sums[c] += row[tail * RGBA_DEPTH + c];
        }
    }
}

}  // namespace

void keepFirstPixel(const Image& source, Image& target) {
    // An empty source makes the intersection below empty, and blockMean then writes zeros.
    target.create(Size(1, 1), source.colorMode());
    blockMean(source, target.rect().intersection(source.rect()), target.data());
}

void blockMean(const Image& image, const Rect& block, uchar* mean) {
    constexpr int MAX_DEPTH = 52;
    const int depth = image.depth();
    // The depth of the image must not exceed MAX_DEPTH; only the first `depth` sums are cleared
    // and used.
    uint64_t sums[MAX_DEPTH];
    std::fill_n(sums, depth, 0);
    const auto addRow = [&](int width, const uchar* row) {
        if (depth == RGBA_DEPTH) {
            addRgbaRow(width, row, sums);
            return;
        }
        for (int c = 0; c < depth; ++c) {
            for (int x = 0; x < width; ++x) {
                sums[c] += row[x * depth + c];
            }
        }
    };
    forEachRow(block, addRow, image);
    for (int c = 0; c < depth; ++c) {
        // The empty case also keeps the area from being a zero divisor. A sum of 43 over 4 pixels
        // gives 10.
        mean[c] = block.isEmpty() ? 0 : static_cast<uchar>(sums[c] / block.area());
    }
}

ColumnPicker::ColumnPicker(const Image& source, const int* columns, int count)
    : columns_(columns), count_(count), depth_(source.depth()) {
    grouped_ = depth_ == 1 && formGroups(source.width());
}

bool ColumnPicker::formGroups(int sourceWidth) {
    if (count_ < GROUP || sourceWidth < WINDOW) {
        return false;
    }
    bool allFit = true;
    Group* group = groups_;
    forEachBlock<GROUP>(count_, [&](int first) {
        // Keeps the 16-byte load inside the row: in a row of 100 pixels, a group starting at
        // column 95 gets window 84 and index 11.
        group->windowStart = std::min(columns_[first], sourceWidth - WINDOW);
        group->targetStart = first;
        for (int i = 0; i < GROUP; ++i) {
            const int index = columns_[first + i] - group->windowStart;
            // One column outside its window sends the whole picker to the plain loop. Eight
            // columns spaced by 2 span 14 and fit, while a spacing of 3 spans 21 and does not.
            allFit = allFit && index >= 0 && index < WINDOW;
            group->indices[i] = static_cast<uchar>(index);
        }
        ++group;
    });
    return allFit;
}

void ColumnPicker::pick(const uchar* row, uchar* target) const {
    if (grouped_) {
        // Rounded up, so 20 columns use 3 groups; this must match the number of blocks that
        // formGroups visits.
        const Group* const end = groups_ + (count_ + GROUP - 1) / GROUP;
        for (const Group* group = groups_; group != end; ++group) {
            storeSelected(target + group->targetStart, vld1q_u8(row + group->windowStart),
                          group->indices);
        }
    } else if (depth_ == 1) {
        std::transform(columns_, columns_ + count_, target, [row](int x) { return row[x]; });
    } else {
        for (int i = 0; i < count_; ++i) {
            std::memcpy(target + i * depth_, row + columns_[i] * depth_, depth_);
        }
    }
}

}  // namespace ZR::detail
