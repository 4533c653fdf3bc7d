/*
 * Halves images by averaging each 2x2 block of source pixels into one target pixel. The image
 * functions check sizes and modes and pass a target area to halveInto, which picks a routine by
 * colour mode; the raw-pointer functions below can also be called directly. Both routes end in
 * forEachRowPair, which feeds two source rows at a time to a row kernel.
 */
#include "ZR_Halving.h"

#include <algorithm>

#include "ZR_Assert.h"
#include "ZR_Neon.h"
#include "ZR_Pixels.h"
#include "ZR_Resampling.h"

namespace ZR {
namespace {

constexpr int LANES = 16;

/// Calls `kernel(outputs, top, bottom, target)` for each pair of source rows.
template <typename Kernel>
void forEachRowPair(int width, int height, const uchar* src, uchar* dst, ptrdiff_t srcStride,
                    ptrdiff_t dstStride, Kernel kernel) {
    // An odd last row or column is dropped: a 7x5 source gives 3x2 outputs, and column 6 and row 4
    // are never read.
    for (int y = 0; y < height / 2; ++y) {
        const uchar* const top = src + 2 * y * srcStride;
        kernel(width / 2, top, top + srcStride, dst + y * dstStride);
    }
}

void halveByteRow(int outputs, const uchar* top, const uchar* bottom, uchar* target, int depth) {
    for (int x = 0; x < outputs; ++x) {
        for (int c = 0; c < depth; ++c) {
            const int i = 2 * x * depth + c;
            // Channels are averaged separately, and the sum is taken as int, so four values of 255
            // do not overflow. The shift truncates: 1, 2, 2, 2 add up to 7 and give 1.
            target[x * depth + c] = (top[i] + top[i + depth] + bottom[i] + bottom[i + depth]) >> 2;
        }
    }
}

// Truncates twice in the vector part and once in the tail: the trained models depend on these
// exact bytes.
void halveMonoRow(int outputs, const uchar* top, const uchar* bottom, uchar* target) {
    int x = 0;
    for (; x + LANES <= outputs; x += LANES) {
        const uint8x16x2_t upper = loadEvenAndOdd(top + 2 * x);
        const uint8x16x2_t lower = loadEvenAndOdd(bottom + 2 * x);
        // Adding even to odd columns pairs horizontal neighbours, then the two rows are joined.
        // Pixels 1, 2 over 2, 3 become 1 and 2, then 1, whereas the tail computes 8 >> 2 = 2.
        vst1q_u8(target + x, halvingAdd(halvingAdd(upper.val[0], upper.val[1]),
                                        halvingAdd(lower.val[0], lower.val[1])));
    }
    halveByteRow(outputs - x, top + 2 * x, bottom + 2 * x, target + x, 1);
}

void halveDepthRow(int outputs, const uchar* top, const uchar* bottom, uchar* target) {
    for (int x = 0; x < outputs; ++x) {
        int sum = 0;
        int count = 0;
        for (const uchar* row : {top, bottom}) {
            for (const int column : {2 * x, 2 * x + 1}) {
                const int value = loadPixel<uint16_t>(row, column);
                sum += isValidDepth(value) ? value : 0;
                count += isValidDepth(value) ? 1 : 0;
            }
        }
        // Invalid depths are left out of the mean instead of pulling it down: valid 1000 and 1010
        // beside two invalid values give 1005. A single valid value is not enough and yields 0,
        // which also rules out dividing by zero.
        storePixel<uint16_t>(target, x, count >= 2 ? sum / count : 0);
    }
}

Size halved(const Size& size) {
    return {size.width / 2, size.height / 2};
}

// Takes the area in target pixels and doubles it to find the source area, so targetRect must lie
// inside the target and its double inside the source.
void halveInto(const Image& source, Image& target, const Rect& targetRect) {
    if (targetRect.isEmpty()) {
        return;
    }
    const int width = 2 * targetRect.width();
    const int height = 2 * targetRect.height();
    const uchar* const src = source.data(2 * targetRect.left, 2 * targetRect.top);
    uchar* const dst = target.data(targetRect.left, targetRect.top);
    const auto srcStride = static_cast<int>(source.pitch());
    const auto dstStride = static_cast<int>(target.pitch());
    if (source.colorMode() == COLOR_MODE_MONO) {
        zoomMonoTwice(width, height, src, dst, srcStride, dstStride);
    } else if (source.colorMode() == COLOR_MODE_DEPTH) {
        zoomDepthTwice(width, height, src, dst, srcStride, dstStride);
    } else {
        zoomImageTwice(width, height, src, dst, srcStride, dstStride, source.depth());
    }
}

}  // namespace

namespace detail {

// Gives the pixels of targetRect the same bytes as halving the whole image would, at the price of
// also overwriting target pixels to its left and right.
void halveAsWhole(const Image& source, Image& target, const Rect& targetRect) {
    ZR_ASSERT_EQ(source.colorMode(), COLOR_MODE_MONO);
    ZR_ASSERT_EQ(target.size(), halved(source.size()));
    ZR_ASSERT_CONTAINS(target.rect(), targetRect);
    if (targetRect.isEmpty()) {
        return;
    }
    // Where a row's vector steps start decides how its pixels round: the area starts where a step
    // of the whole row starts, and ends where one ends or where the row does.
    const auto stepStart = [](int x) { return x / LANES * LANES; };
    // With a target 45 wide, columns 20 to 40 widen to 16 to 45: the left goes down to 16, the
    // right up to 48 and is then cut to the row's end. Columns 32 to 44 thus fall into the tail,
    // as they do in a full row.
    const Rect steps(stepStart(targetRect.left), targetRect.top,
                     std::min(stepStart(targetRect.right + LANES - 1), target.width()),
                     targetRect.bottom);
    halveInto(source, target, steps);
}

}  // namespace detail

void scaleHalfImage(const Image& source, Image& target, Rect roi) {
    ZR_ASSERT(source.rect().contains(roi),
              "source.rect() = " << source.rect() << ", roi = " << roi);
    const Size size = halved(source.size());
    ZR_CHECK_DISTINCT(source, target, size.isEmpty() ? Size(1, 1) : size, source.colorMode());
    // A source less than two pixels wide or high has no full 2x2 block, so it is handled apart
    // from the averaging.
    if (size.isEmpty()) {
        detail::keepFirstPixel(source, target);
        return;
    }
    target.create(size, source.colorMode());
    if (source.colorMode() != COLOR_MODE_MONO && source.colorMode() != COLOR_MODE_DEPTH) {
        ZR_ASSERT(0, "have " << source.colorMode() << detail::NEED_MONO_OR_DEPTH);
    }
    roi = wholeIfDefault(roi, source);
    // The roi is in source pixels, and odd edges round down: columns 3 to 9 become target columns
    // 1 to 4, averaged from source columns 2 to 7.
    halveInto(source, target, Rect(roi.left / 2, roi.top / 2, roi.right / 2, roi.bottom / 2));
}

// Unlike scaleHalfImage, takes its area in target pixels and accepts other colour modes, averaging
// them byte by byte.
void zoomImageTwice(const Image& source, Image& target, Rect targetRect) {
    ZR_CHECK_DISTINCT(source, target, halved(source.size()), source.colorMode());
    target.create(halved(source.size()), source.colorMode());
    ZR_ASSERT_CONTAINS(target.rect(), targetRect);
    halveInto(source, target, wholeIfDefault(targetRect, target));
}

// Takes height before width, the reverse of zoomMonoTwice.
void scale_half(int height, int width, uchar* src, uchar* dst, int srcStride, int dstStride) {
    zoomMonoTwice(width, height, src, dst, srcStride, dstStride);
}

void zoomMonoTwice(int width, int height, const uchar* src, uchar* dst, int srcStride,
                   int dstStride) {
    forEachRowPair(width, height, src, dst, srcStride, dstStride, halveMonoRow);
}

// Width counts 16-bit pixels, while the strides count bytes.
void zoomDepthTwice(int width, int height, const uchar* src, uchar* dst, int srcStride,
                    int dstStride) {
    forEachRowPair(width, height, src, dst, srcStride, dstStride, halveDepthRow);
}

void zoomImageTwice(int width, int height, const uchar* src, uchar* dst, int srcStride,
                    int dstStride, int depth) {
    forEachRowPair(width, height, src, dst, srcStride, dstStride,
                   [depth](int outputs, const uchar* top, const uchar* bottom, uchar* target) {
                       halveByteRow(outputs, top, bottom, target, depth);
                   });
}

}  // namespace ZR
