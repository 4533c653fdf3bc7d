#include "ZR_RmctTransform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Math.h"
#include "ZR_Neon.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int NEIGHBOURS = 8;
/// More than rounding needs: a flat patch with a little noise keeps the code 0.
constexpr int THRESHOLD_BIAS = 20;
constexpr int LANES = 16;
/// Eight bits a byte: the most bytes whose differing bits an `int` counts, whatever they are.
constexpr int64_t MAX_COUNTED_BYTES = maxValue<int>() / 8;

using Offsets = std::array<int, NEIGHBOURS>;

constexpr std::array<uchar, 256> BIT_COUNTS = [] {
    std::array<uchar, 256> counts{};
    for (size_t value = 1; value < counts.size(); ++value) {
        counts[value] = counts[value / 2] + value % 2;
    }
    return counts;
}();

uint8x16_t computeCodes(const uchar* pixels, const Offsets& offsets) {
    uint8x16_t neighbours[NEIGHBOURS];
    // Even and odd pixels are summed apart, in the 16-bit lanes that they already lie in.
    uint16x8_t pairSums = vdupq_n_u16(THRESHOLD_BIAS * 0x101);
    uint16x8_t oddSums = vdupq_n_u16(THRESHOLD_BIAS);
    for (int i = 0; i < NEIGHBOURS; ++i) {
        neighbours[i] = vld1q_u8(pixels + offsets[i]);
        const uint16x8_t pairs = vreinterpretq_u16_u8(neighbours[i]);
        pairSums = vaddq_u16(pairSums, pairs);
        oddSums = vsraq_n_u16(oddSums, pairs, 8);
    }
    const uint16x8_t evenSums = vsubq_u16(pairSums, vshlq_n_u16(oddSums, 8));
    const auto threshold = [](uint16x8_t sums) {
        return vminq_u16(vshrq_n_u16(sums, 3), vdupq_n_u16(UINT8_MAX));
    };
    const uint8x16_t thresholds =
        vreinterpretq_u8_u16(vorrq_u16(threshold(evenSums), vshlq_n_u16(threshold(oddSums), 8)));

    uint8x16_t codes = vdupq_n_u8(0);
    for (const uint8x16_t& neighbour : neighbours) {
        // A true comparison is -1: this shifts a bit in from the right. The bits are gathered
        // inverted, because SIMDe's "at most" is much cheaper than its "greater".
        codes = vsubq_u8(vaddq_u8(codes, codes), vcleq_u8(neighbour, thresholds));
    }
    return vmvnq_u8(codes);
}

// Out of line, so that the checks of the caller leave alone how this loop, which runs on every
// layer of every frame, is compiled.
[[gnu::noinline]] void computeInnerCodes(const Image& image, Image& rmct) {
    const auto s = static_cast<int>(image.pitch());
    const Offsets offsets = {-s - 1, -s, -s + 1, -1, 1, s - 1, s, s + 1};
    const auto computeRow = [offsets](int width, const uchar* pixels, uchar* codes) {
        codes[-1] = codes[width] = 0;
        if (width < LANES) {
            for (int x = 0; x < width; ++x) {
                codes[x] = computeRmctPixel(pixels + x, offsets.data());
            }
            return;
        }
        forEachBlock<LANES>(width,
                            [&](int x) { vst1q_u8(codes + x, computeCodes(pixels + x, offsets)); });
    };
    forEachRow(image.rect().resize(-1, -1), computeRow, image, rmct);
    std::memset(rmct.row(0), 0, rmct.rowBytes());
    std::memset(rmct.row(rmct.height() - 1), 0, rmct.rowBytes());
}

/// Rows before columns, so that a corner gets its diagonal neighbour.
void fillBorders(Image& rmct, const Rect& rect) {
    const auto copyRow = [&](int from, int to) {
        std::memcpy(rmct.data(rect.left, to), rmct.data(rect.left, from), rect.width());
    };
    const auto copyColumn = [&](int from, int to) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            rmct.row(y)[to] = rmct.row(y)[from];
        }
    };
    if (rect.top == 0) {
        copyRow(1, 0);
    }
    if (rect.bottom == rmct.height()) {
        copyRow(rmct.height() - 2, rmct.height() - 1);
    }
    if (rect.left == 0) {
        copyColumn(1, 0);
    }
    if (rect.right == rmct.width()) {
        copyColumn(rmct.width() - 2, rmct.width() - 1);
    }
}

/// Whether each pixel of one lies where the pixel of the other at the same place does.
bool isAtTheSamePlace(const Image& a, const Image& b) {
    return a.data() == b.data() && a.pitch() == b.pitch();
}

void bitDiffRow(int width, const uchar* a, const uchar* b, uchar* target) {
    constexpr int BLOCK = 2 * LANES;
    int x = 0;
    for (; x < width % BLOCK; ++x) {
        target[x] = BIT_COUNTS[a[x] ^ b[x]];
    }
    for (; x < width; x += BLOCK) {
        for (const int half : {x, x + LANES}) {
            vst1q_u8(target + half, vcntq_u8(veorq_u8(vld1q_u8(a + half), vld1q_u8(b + half))));
        }
    }
}

uint32_t bitDiffRowSum(int width, const uchar* a, const uchar* b) {
    constexpr int BLOCK = 8;
    uint32_t sum = 0;
    int x = 0;
    for (; x < width % BLOCK; ++x) {
        sum += BIT_COUNTS[a[x] ^ b[x]];
    }
    uint32x2_t sums = vdup_n_u32(0);
    for (; x < width; x += BLOCK) {
        const uint8x8_t counts = vcnt_u8(veor_u8(vld1_u8(a + x), vld1_u8(b + x)));
        sums = vadd_u32(sums, vpaddl_u16(vpaddl_u8(counts)));
    }
    return sum + vget_lane_u32(sums, 0) + vget_lane_u32(sums, 1);
}

bool holdsWindow(const Image& image, int x, int y, int widthInBytes, int height) {
    return x >= 0 && y >= 0 && int64_t{y} + height <= image.height() &&
           int64_t{x} * image.depth() + widthInBytes <= static_cast<int64_t>(image.rowBytes());
}

}  // namespace

void computeRmct(const Image& image, Image& rmct, Rect rect) {
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    ZR_CHECK_DISTINCT(image, rmct, image.size(), COLOR_MODE_RMCT);
    rmct.create(image.size(), COLOR_MODE_RMCT);
    if (image.width() < 3 || image.height() < 3) {
        zero(rmct);
        return;
    }
    computeInnerCodes(image, rmct);
    rect.intersect(image.rect());
    if (rect.width() > 2 && rect.height() > 2) {
        fillBorders(rmct, rect);
    }
}

void computeRmct(const Image& image, Image& rmct) {
    computeRmct(image, rmct, image.rect());
}

uchar computeRmctPixel(const uchar* pixel, const int* offsets) {
    int sum = THRESHOLD_BIAS;
    for (int i = 0; i < NEIGHBOURS; ++i) {
        sum += pixel[offsets[i]];
    }
    int code = 0;
    for (int i = 0; i < NEIGHBOURS; ++i) {
        code = 2 * code + (pixel[offsets[i]] > sum / NEIGHBOURS ? 1 : 0);
    }
    return static_cast<uchar>(code);
}

const uchar* getNumbits256() {
    return BIT_COUNTS.data();
}

void bitDiff(const Image& source1, const Image& source2, Image& destination, const Rect& rect) {
    const Rect area = wholeIfNoArea(rect, source1);
    if (area.isEmpty()) {
        return;
    }
    ZR_CHECK_PIXELS(source1);
    ZR_CHECK_PIXELS(source2);
    ZR_CHECK_PIXELS(destination);
    for (const Image* image : {&source1, &source2, &std::as_const(destination)}) {
        ZR_CHECK_FOR_CREATION(*image);
        ZR_ASSERT_CONTAINS(image->rect(), area);
        ZR_ASSERT_EQ(image->depth(), source1.depth(), "bytes a pixel");
    }
    // Each byte is read before it is written: the destination may hold the very pixels of a
    // source, but no other of their bytes.
    if (!isAtTheSamePlace(source1, destination)) {
        ZR_CHECK_DISTINCT(source1, destination);
    }
    if (!isAtTheSamePlace(source2, destination)) {
        ZR_CHECK_DISTINCT(source2, destination);
    }
    const int depth = source1.depth();
    const auto countRow = [depth](int width, const uchar* a, const uchar* b, uchar* target) {
        bitDiffRow(width * depth, a, b, target);
    };
    forEachRow(area, countRow, source1, source2, destination);
}

int bitDiffSum(const Image& source1, const Image& source2, int x1, int y1, int x2, int y2,
               int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    ZR_ASSERT(
        holdsWindow(source1, x1, y1, width, height) && holdsWindow(source2, x2, y2, width, height),
        "window of " << Size(width, height) << " is out of an image");
    ZR_CHECK_PIXELS(source1);
    ZR_CHECK_PIXELS(source2);
    ZR_ASSERT(int64_t{width} * height <= MAX_COUNTED_BYTES,
              "window of " << Size(width, height) << " bytes may differ in more bits than an int "
                           << "counts");
    uint32_t sum = 0;
    for (int j = 0; j < height; ++j) {
        sum += bitDiffRowSum(width, source1.data(x1, y1 + j), source2.data(x2, y2 + j));
    }
    return static_cast<int>(sum);
}

int bitDiffSum(const Image& source1, const Image& source2) {
    ZR_CHECK_COLOR_MODE(source1, (source2).colorMode());
    ZR_CHECK_SIZE(source1, (source2).size());
    return bitDiffSum(source1, source2, 0, 0, 0, 0, source1.width() * source1.depth(),
                      source1.height());
}

}  // namespace ZR
