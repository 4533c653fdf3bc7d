#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ZR_Image.h"
#include "ZR_Pixels.h"

namespace Testing {

/// An image whose elements, row by row, are `values`.
template <typename T = ZR::uchar>
ZR::Image makeImage(const ZR::Size& size, ZR::ColorMode mode, const std::vector<T>& values) {
    ZR::Image image(size, mode);
    const size_t bytes = image.rowBytes() * image.height();
    if (values.size() * sizeof(T) != bytes) {
        ADD_FAILURE() << values.size() << " values do not fill " << size << " in " << mode;
    } else if (bytes > 0) {
        std::memcpy(image.data(), values.data(), bytes);
    }
    return image;
}

/// The same for an image of one row.
template <typename T = ZR::uchar>
ZR::Image makeRow(ZR::ColorMode mode, const std::vector<T>& values) {
    const int width = static_cast<int>(values.size() * sizeof(T)) / ZR::depth(mode);
    return makeImage(ZR::Size(width, 1), mode, values);
}

/// The image's elements, row by row.
template <typename T = ZR::uchar>
std::vector<T> elementsOf(const ZR::Image& image) {
    std::vector<T> values;
    for (int y = 0; y < image.height(); ++y) {
        for (size_t i = 0; i < image.rowBytes() / sizeof(T); ++i) {
            values.push_back(ZR::loadPixel<T>(image.row(y), i));
        }
    }
    return values;
}

/// An image whose pixel (x, y) is the one element `pixelAt(x, y)`: the shape of a naive reference.
template <typename T = ZR::uchar, typename PixelAt>
ZR::Image imageOf(const ZR::Size& size, ZR::ColorMode mode, PixelAt pixelAt) {
    std::vector<T> values;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            values.push_back(static_cast<T>(pixelAt(x, y)));
        }
    }
    return makeImage<T>(size, mode, values);
}

template <typename T = ZR::uchar>
T pixelOf(const ZR::Image& image, int x, int y) {
    return ZR::loadPixel<T>(image.data(x, y));
}

/// The sum of one byte of the pixels in `rect`.
int naiveSum(const ZR::Image& image, const ZR::Rect& rect, int channel = 0);

/// The Sobel derivatives at an inner pixel of a one-byte image.
ZR::Point naiveSobel(const ZR::Image& image, int x, int y);

using Bytes = std::vector<ZR::uchar>;

/// A MONO image `width` pixels wide.
ZR::Image monoImage(int width, const Bytes& values);

/// An image with every byte set to `value`.
ZR::Image uniformImage(const ZR::Size& size, ZR::ColorMode mode, ZR::uchar value);

/// Random bytes, or floats in -1 to 1; the same for one seed on every platform.
ZR::Image randomImage(const ZR::Size& size, ZR::ColorMode mode, unsigned seed = 1);

/// Same size, mode and bytes; a failure names the first pixel that differs.
testing::AssertionResult sameBytes(const ZR::Image& actual, const ZR::Image& expected);

testing::AssertionResult isNear(const ZR::PointF& actual, const ZR::PointF& expected,
                                float tolerance = 1e-4f);

/// Memory that borders on an inaccessible page, so that an overrun crashes in every build, the one
/// under qemu included.
class GuardedBuffer {
public:
    enum Edge { GUARD_END, GUARD_START };

    explicit GuardedBuffer(size_t bytes, Edge edge = GUARD_END);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    template <typename T = ZR::uchar>
    T* data() const {
        return reinterpret_cast<T*>(data_);
    }

private:
    ZR::uchar* mapping_;
    size_t mappedBytes_;
    ZR::uchar* data_;
};

/// A copy of an image in a `GuardedBuffer`, with `padding` bytes between its rows. The test fails
/// if the padding has been written to when the copy dies.
class GuardedImage : public ZR::Image {
public:
    explicit GuardedImage(const ZR::Image& content, int padding = 0,
                          GuardedBuffer::Edge edge = GuardedBuffer::GUARD_END);
    /// A target of that size and mode, filled with garbage and with gaps between its rows.
    GuardedImage(const ZR::Size& size, ZR::ColorMode mode);
    ~GuardedImage();

private:
    GuardedBuffer buffer_;
    /// Keeps the layout, should the image itself be created anew.
    ZR::Image layout_;
};

}  // namespace Testing

#define EXPECT_SAME_BYTES(actual, expected) EXPECT_TRUE(::Testing::sameBytes(actual, expected))
