#include "ZR_IntegralImage.h"

#include <cstring>
#include <functional>
#include <numeric>

#include "ZR_Assert.h"
#include "ZR_Neon.h"

namespace ZR {
namespace {

/// cells[x] = above[x] + pixels[0] + ... + pixels[x].
void integrateRow(int width, const uchar* pixels, const uchar* above, uchar* cells) {
    constexpr int LANES = 8;
    const uint16x8_t zeros = vdupq_n_u16(0);
    uint32x4_t carry = vdupq_n_u32(0);
    int x = 0;
    for (; x + LANES <= width; x += LANES) {
        uint16x8_t prefix = loadWidened(pixels + x);
        prefix = vaddq_u16(prefix, vextq_u16(zeros, prefix, LANES - 1));
        prefix = vaddq_u16(prefix, vextq_u16(zeros, prefix, LANES - 2));
        prefix = vaddq_u16(prefix, vextq_u16(zeros, prefix, LANES - 4));

        const uint16x8x2_t widened = vzipq_u16(prefix, zeros);
        uint32x4_t sums = carry;
        for (int half = 0; half < 2; ++half) {
            const size_t offset = (x + half * LANES / 2) * sizeof(uint32_t);
            sums = vaddq_u32(carry, vreinterpretq_u32_u16(widened.val[half]));
            const uint32x4_t cellsAbove = vreinterpretq_u32_u8(vld1q_u8(above + offset));
            vst1q_u8(cells + offset, vreinterpretq_u8_u32(vaddq_u32(sums, cellsAbove)));
        }
        carry = vdupq_n_u32(vgetq_lane_u32(sums, 3));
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
    ZR_CHECK_DISTINCT(image, integral);
    integral.create(Rect(-1, -1, image.width(), image.height()).size(), COLOR_MODE_INTEGRAL);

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
    std::inclusive_scan(source, source + width, destination, std::plus<unsigned int>(), 0u);
    for (ptrdiff_t y = 1; y < height; ++y) {
        unsigned int* const row = destination + y * width;
        integrateRow(width, source + y * width, reinterpret_cast<const uchar*>(row - width),
                     reinterpret_cast<uchar*>(row));
    }
}

}  // namespace ZR
