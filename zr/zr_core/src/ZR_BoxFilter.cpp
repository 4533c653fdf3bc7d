/*
 * Computes the mean under a box at each position where the box fits wholly inside a byte plane.
 * One running sum per column covers the box's height and slides down row by row; each output row
 * adds up neighbouring column sums and scales them by one over the box's area. Boxes of up to 257
 * pixels use 16-bit sums and vectors, larger ones 64-bit sums one by one. The 16-bit sums live in
 * a static buffer shared by all calls, so such calls must not run at the same time.
 */
#include "ZR_BoxFilter.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <type_traits>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_BaseSize.h"
#include "ZR_Neon.h"

namespace ZR {
namespace {

constexpr int LANES = 8;
constexpr int INITIAL_CAPACITY = 8;
/// The largest box whose sum always fits 16 bits.
constexpr int MAX_NARROW_AREA = UINT16_MAX / UINT8_MAX;

// Each step exists for 16-bit sums in vectors, and for the wider sums of large boxes one by one.
// The vector forms return how many elements they have done.

int slideVectors(uint16_t* sums, int count, const uchar* entering, const uchar* leaving) {
    int x = 0;
    for (; x + LANES <= count; x += LANES) {
        // The change may wrap below zero, and the addition wraps it back: a sum of 1000 with 10
        // entering and 30 leaving gets 65516 added and becomes 980.
        const uint16x8_t change = vsubq_u16(loadWidened(entering + x), loadWidened(leaving + x));
        vst1q_u16(sums + x, vaddq_u16(vld1q_u16(sums + x), change));
    }
    return x;
}

int averageVectors(const uint16_t* columnSums, int count, int boxWidth, float scale, uchar* means) {
    const auto scaled = [scale](uint16x4_t sums) {
        // The conversion back to integers drops the fraction.
        return vqmovn_u32(vcvtq_u32_f32(vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(sums)), scale)));
    };
    const auto meansAt = [&](int x) {
        uint16x8_t sums = vdupq_n_u16(0);
        // Adds the box's columns afresh for eight outputs at once. The total fits 16 bits because
        // the area is at most 257, and 257 * 255 is 65535.
        for (int k = 0; k < boxWidth; ++k) {
            sums = vaddq_u16(sums, vld1q_u16(columnSums + x + k));
        }
        return vqmovn_u16(vcombine_u16(scaled(vget_low_u16(sums)), scaled(vget_high_u16(sums))));
    };
    int x = 0;
    for (; x + 2 * LANES <= count; x += 2 * LANES) {
        vst1q_u8(means + x, vcombine_u8(meansAt(x), meansAt(x + LANES)));
    }
    return x;
}

template <typename Sum>
void slideDown(Sum* sums, int count, const uchar* entering, const uchar* leaving) {
    int x = 0;
    if constexpr (std::is_same_v<Sum, uint16_t>) {
        x = slideVectors(sums, count, entering, leaving);
    }
    for (; x < count; ++x) {
        sums[x] += entering[x] - leaving[x];
    }
}

template <typename Sum>
void averageRow(const Sum* columnSums, int count, int boxWidth, float scale, uchar* means) {
    int x = 0;
    if constexpr (std::is_same_v<Sum, uint16_t>) {
        x = averageVectors(columnSums, count, boxWidth, scale, means);
    }
    using BoxSum = std::common_type_t<Sum, uint32_t>;
    // Starts one column short: the loop adds the last column, writes the mean and drops the first.
    // For width 3 it starts with two columns. When the vectors have done everything, this still
    // reads only up to the end of the sums.
    BoxSum sum = std::accumulate(columnSums + x, columnSums + x + boxWidth - 1, BoxSum{0});
    for (; x < count; ++x) {
        sum += columnSums[x + boxWidth - 1];
        means[x] = saturateCast<uchar>(static_cast<float>(sum) * scale);
        sum -= columnSums[x];
    }
}

template <typename Sum>
void filterPlane(const uchar* src, const Size& plane, const Size& box, Sum* columnSums,
                 uchar* dst) {
    const float scale = 1 / static_cast<float>(int64_t{box.width} * box.height);
    const auto row = [&](ptrdiff_t y) { return src + y * plane.width; };
    // The static buffer may still hold the sums of an earlier call.
    std::fill_n(columnSums, plane.width, 0);
    for (int y = 0; y < box.height; ++y) {
        std::transform(columnSums, columnSums + plane.width, row(y), columnSums, std::plus<Sum>());
    }
    for (ptrdiff_t y = 0; y + box.height <= plane.height; ++y) {
        if (y > 0) {
            // For height 3 and `y` 1, row 3 enters and row 0 leaves. Source rows are thus read a
            // second time after output has been written, so `dst` must not overlap `src`.
            slideDown(columnSums, plane.width, row(y - 1 + box.height), row(y - 1));
        }
        averageRow(columnSums, plane.width - box.width + 1, box.width, scale,
                   dst + y * plane.width);
    }
}

}  // namespace

void applyBoxFilter(uchar* src, int cols, int rows, uchar* dst, int offsetR, int offsetC,
                    int filterC, int filterR) {
    ZR_ASSERT(filterC >= 1, "Filter's dimension must be positive [filterC < 1]");
    ZR_ASSERT(filterR >= 1, "Filter's dimension must be positive [filterR < 1]");
    ZR_ASSERT(filterC < cols, "Filter's dimension must be lower then picture-size[filterC < cols]");
    ZR_ASSERT(filterR < rows, "Filter's dimension must be lower then picture-size[filterR < rows]");

    // The means keep the row length `cols`. With 10 columns and a box width of 3 there are 8 means
    // per row, so `offsetC` may be at most 2 before they run into the next row.
    uchar* const first = dst + ptrdiff_t{offsetR} * cols + offsetC;
    if (int64_t{filterC} * filterR <= MAX_NARROW_AREA) {
        static MemoryBuffAutoRizer<uint16_t> columnSums(INITIAL_CAPACITY);
        columnSums.reserve(cols);
        filterPlane(src, {cols, rows}, {filterC, filterR}, columnSums.data(), first);
    } else {
        // The temporary vector starts at zero and lives until the call returns.
        filterPlane(src, {cols, rows}, {filterC, filterR}, std::vector<uint64_t>(cols).data(),
                    first);
    }
}

}  // namespace ZR
