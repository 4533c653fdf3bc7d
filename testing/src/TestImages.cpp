/*
 * Builds images with known or reproducible content, computes slow reference results and compares
 * images and points. The guarded types place pixels in mapped memory between inaccessible pages:
 * `GuardedBuffer` makes the mapping and fills it with a padding byte, and `GuardedImage` lays rows
 * over it with gaps. An access beyond the guarded edge faults at once, while a write into a gap
 * shows when the image is destroyed.
 */
#include "TestImages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <random>

namespace Testing {
namespace {

constexpr ZR::uchar PADDING_BYTE = 0xA5;
constexpr ZR::uchar GARBAGE_BYTE = 0x77;
constexpr int ROW_GAP = 4;

// The last row has no padding after it, so its end is the end of the buffer and can touch the
// guard page. Three rows of 10 bytes with padding 4 take 14 * 3 - 4 = 38 bytes. Without rows the
// formula would go below zero, hence the special case.
size_t paddedBytes(const ZR::Image& image, int padding) {
    return image.height() == 0 ? 0 : (image.rowBytes() + padding) * image.height() - padding;
}

}  // namespace

int naiveSum(const ZR::Image& image, const ZR::Rect& rect, int channel) {
    int sum = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            sum += image.data(x, y)[channel];
        }
    }
    return sum;
}

ZR::Point naiveSobel(const ZR::Image& image, int x, int y) {
    ZR::Point gradient;
    for (int i = -1; i <= 1; ++i) {
        // Weights 1, 2, 1 across the derivative's direction: a left column of 0 and a right column
        // of 10 add 10 + 20 + 10 = 40 to `x`.
        const int weight = i == 0 ? 2 : 1;
        gradient.x += weight * (pixelOf(image, x + 1, y + i) - pixelOf(image, x - 1, y + i));
        gradient.y += weight * (pixelOf(image, x + i, y + 1) - pixelOf(image, x + i, y - 1));
    }
    return gradient;
}

ZR::Image monoImage(int width, const Bytes& values) {
    // A count that is no multiple of `width` is rounded down to whole rows here, and `makeImage`
    // then reports the mismatch.
    return makeImage({width, static_cast<int>(values.size()) / width}, ZR::COLOR_MODE_MONO, values);
}

ZR::Image uniformImage(const ZR::Size& size, ZR::ColorMode mode, ZR::uchar value) {
    ZR::Image image(size, mode);
    std::fill_n(image.data(), image.rowBytes() * image.height(), value);
    return image;
}

ZR::Image randomImage(const ZR::Size& size, ZR::ColorMode mode, unsigned seed) {
    ZR::Image image(size, mode);
    const size_t bytes = image.rowBytes() * image.height();
    // The engine's own output: the standard distributions differ between libraries.
    std::mt19937 random(seed);
    if (mode == ZR::COLOR_MODE_FLOAT || mode == ZR::COLOR_MODE_FLOAT2) {
        // The shift leaves 24 bits, which a float holds exactly. Scaled by 2^-23 and lowered by 1,
        // 0 gives -1, 0x800000 gives 0 and the largest value stays just below 1.
        std::generate_n(image.row<float>(0), bytes / sizeof(float),
                        [&] { return static_cast<float>(random() >> 8) * 0x1p-23f - 1; });
    } else {
        std::generate_n(image.data(), bytes, [&] { return random() >> 24; });
    }
    return image;
}

testing::AssertionResult sameBytes(const ZR::Image& actual, const ZR::Image& expected) {
    if (actual.size() != expected.size() || actual.colorMode() != expected.colorMode()) {
        return testing::AssertionFailure()
               << actual.size() << " in " << actual.colorMode() << ", not " << expected.size()
               << " in " << expected.colorMode();
    }
    // Going row by row leaves out the bytes between rows, so a padded image can equal a packed
    // one.
    for (int y = 0; y < actual.height(); ++y) {
        const ZR::uchar* const end = actual.row(y) + actual.rowBytes();
        const auto [got, wanted] = std::mismatch(actual.row(y), end, expected.row(y));
        if (got != end) {
            // Turns the byte offset into a pixel: at depth 3, byte 7 belongs to pixel 2.
            const ZR::Point pixel(static_cast<int>(got - actual.row(y)) / actual.depth(), y);
            return testing::AssertionFailure() << pixel << " of " << actual.size() << " has byte "
                                               << int{*got} << ", not " << int{*wanted};
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult isNear(const ZR::PointF& actual, const ZR::PointF& expected,
                                float tolerance) {
    // A NaN coordinate fails this comparison and so counts as not near.
    if (std::hypot(actual.x - expected.x, actual.y - expected.y) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not " << expected;
}

GuardedBuffer::GuardedBuffer(size_t bytes, Edge edge) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds down and adds a page, so even 0 bytes get a writable page. With 4096-byte pages, 5000
    // bytes get 8192, and the two guard pages make the mapping 16384.
    const size_t usableBytes = (bytes / page + 1) * page;
    mappedBytes_ = usableBytes + 2 * page;
    void* const mapping =
        mmap(nullptr, mappedBytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    mapping_ = static_cast<ZR::uchar*>(mapping);
    ZR::uchar* const usable = mapping_ + page;
    // The whole mapping starts inaccessible; opening only the middle leaves a guard page on either
    // side.
    mprotect(usable, usableBytes, PROT_READ | PROT_WRITE);
    std::fill_n(usable, usableBytes, PADDING_BYTE);
    // `GUARD_END` puts the last requested byte right before the upper guard page, `GUARD_START`
    // the first one right after the lower.
    data_ = edge == GUARD_END ? usable + usableBytes - bytes : usable;
}

GuardedBuffer::~GuardedBuffer() {
    munmap(mapping_, mappedBytes_);
}

GuardedImage::GuardedImage(const ZR::Image& content, int padding, GuardedBuffer::Edge edge)
    : buffer_(paddedBytes(content, padding), edge) {
    const auto stripLength = static_cast<unsigned int>(content.rowBytes() + padding);
    layout_.createRef(buffer_.data(), content.size(), content.colorMode(), stripLength);
    createRef(buffer_.data(), content.size(), content.colorMode(), stripLength);
    create(content);
}

GuardedImage::GuardedImage(const ZR::Size& size, ZR::ColorMode mode)
    : GuardedImage(uniformImage(size, mode, GARBAGE_BYTE), ROW_GAP) {}

GuardedImage::~GuardedImage() {
    // Checks from one past a row's last pixel up to the next row's start; the last row has no gap
    // to check.
    for (int y = 0; y + 1 < layout_.height(); ++y) {
        const bool intact = std::all_of(layout_.data(layout_.width(), y), layout_.row(y + 1),
                                        [](ZR::uchar byte) { return byte == PADDING_BYTE; });
        EXPECT_TRUE(intact) << "written past row " << y << " of " << layout_.size();
    }
}

}  // namespace Testing
