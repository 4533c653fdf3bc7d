/*
 * Builds integral images row by row: each cell is the running sum along its row plus the cell
 * above, so rows must be filled from the top down. The Image form puts a zero row and column
 * before the sums and can be limited to a rectangle. The raw-pointer form has no such border but
 * shares the same row step.
 */
#include "ZR_IntegralImage.h"

#include <cstring>
#include <functional>
#include <numeric>

#include "ZR_Assert.h"
#include "ZR_Neon.h"

namespace ZR {
namespace {

constexpr int LANES = 16;

/// The running sums of sixteen pixels, in two halves. They are taken over pairs of pixels, which
/// halves the work, and the sums that end in the middle of a pair are filled in afterwards.
uint16x8x2_t runningSums(uint8x16_t pixels) {
    uint16x8_t odd = addAdjacent(pixels);
    // Adding copies shifted by 1, 2 and 4 lanes turns eight pair sums into running sums in three
    // steps. The largest possible, 16 * 255 = 4080, fits 16 bits.
    odd = vaddq_u16(odd, shiftLanesUp<1>(odd));
    odd = vaddq_u16(odd, shiftLanesUp<2>(odd));
    odd = vaddq_u16(odd, shiftLanesUp<4>(odd));
    // The high byte of a lane is the second pixel of its pair; taking it away leaves the sum that
    // ends at the first. Pixels 1, 2, 3, 4 give odd 3, 10 and even 1, 6, zipped to 1, 3, 6, 10.
    const uint16x8_t even = vsubq_u16(odd, vshrq_n_u16(vreinterpretq_u16_u8(pixels), 8));
    return vzipq_u16(even, odd);
}

/// cells[x] = above[x] + pixels[0] + ... + pixels[x].
void integrateRow(int width, const uchar* pixels, const uchar* above, uchar* cells) {
    uint32x4_t carry = vdupq_n_u32(0);
    int x = 0;
    for (; x + LANES <= width; x += LANES) {
        const uint16x8x2_t halves = runningSums(vld1q_u8(pixels + x));
        size_t offset = x * sizeof(uint32_t);
        uint32x4_t sums = carry;
        for (const uint16x8_t half : halves.val) {
            for (const uint16x8_t widened : vzipq_u16(half, vdupq_n_u16(0)).val) {
                sums = vaddq_u32(carry, vreinterpretq_u32_u16(widened));
                const uint32x4_t cellsAbove = vreinterpretq_u32_u8(vld1q_u8(above + offset));
                vst1q_u8(cells + offset, vreinterpretq_u8_u32(vaddq_u32(sums, cellsAbove)));
                offset += sizeof(sums);
            }
        }
        // The last lane is the row's total so far, from which the next sixteen pixels or the
        // scalar tail go on.
        carry = repeatLastLane(sums);
    }
    for (uint32_t sum = vgetq_lane_u32(carry, 0); x < width; ++x) {
        sum += pixels[x];
        storePixel(cells, x, loadPixel<uint32_t>(above, x) + sum);
    }
}

}  // namespace

void computeIntegral(const Image& image, Image& integral, const Rect& rect) {
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    ZR_ASSERT(image.rect().contains(rect),
              "Rect must be inside image: rect = " << rect << ", image.rect() = " << image.rect());
    const Size size = Rect(-1, -1, image.width(), image.height()).size();
    ZR_CHECK_DISTINCT(image, integral, size, COLOR_MODE_INTEGRAL);
    integral.create(size, COLOR_MODE_INTEGRAL);

    // Cells outside the shifted rectangle become zero, also those right of it and below. A
    // rectangle with an area starts at row 1 or later once shifted, so the row above it is already
    // cleared when integrateRow reads it.
    const Rect cells = rect.isEmpty() ? Rect() : rect.shifted(1, 1);
    const auto clear = [&](int y, int begin, int end) {
        std::memset(integral.data(begin, y), 0, (end - begin) * sizeof(uint32_t));
    };
    for (int y = 0; y < integral.height(); ++y) {
        if (y < cells.top || y >= cells.bottom) {
            clear(y, 0, integral.width());
            continue;
        }
        clear(y, 0, cells.left);
        integrateRow(cells.width(), image.data(rect.left, y - 1), integral.data(cells.left, y - 1),
                     integral.data(cells.left, y));
        clear(y, cells.right, integral.width());
    }
}

void computeIntegral(const Image& image, Image& integral) {
    computeIntegral(image, integral, image.rect());
}

void computeIntegralOptimized(const Image& image, Image& integral) {
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    ZR_ASSERT_AS(image.rowBytes() == image.stripLength(),
                 "image.size().width == image.stripLength()", "incorrect stripLength");
    computeIntegral(image, integral);
}

void integral_image(uchar* source, unsigned int* destination, int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    // The 0u makes the scan add in unsigned int; in the pixels' own type the sums would wrap past
    // 255.
    std::inclusive_scan(source, source + width, destination, std::plus<unsigned int>(), 0u);
    for (ptrdiff_t y = 1; y < height; ++y) {
        unsigned int* const row = destination + y * width;
        integrateRow(width, source + y * width, reinterpret_cast<const uchar*>(row - width),
                     reinterpret_cast<uchar*>(row));
    }
}

}  // namespace ZR
