#include "ZR_Image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <utility>

#include "ZR_Assert.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

/// The size of a compact buffer. The limit is the same on every processor, and keeps each pixel
/// offset within an `int`.
size_t checkedByteCount(const Size& size, ColorMode colorMode) {
    const int64_t rowBytes = int64_t{size.width} * depth(colorMode);
    ZR_ASSERT(size.width >= 0 && size.height >= 0, "negative image size " << size);
    ZR_ASSERT(rowBytes <= maxValue<int>() && rowBytes * size.height <= maxValue<int>(),
              "image is too large: " << size << ", " << colorMode);
    return static_cast<size_t>(rowBytes * size.height);
}

bool equalFloats(const uchar* a, const uchar* b, size_t bytes) {
    for (size_t offset = 0; offset < bytes; offset += sizeof(float)) {
        if (!equal(loadPixel<float>(a + offset), loadPixel<float>(b + offset))) {
            return false;
        }
    }
    return true;
}

template <typename T>
void writeElements(std::ostream& stream, const uchar* pixel, int bytes, int fieldWidth) {
    for (int i = 0; i < bytes / static_cast<int>(sizeof(T)); ++i) {
        stream << std::setw(fieldWidth) << +loadPixel<T>(pixel, i) << ", ";
    }
}

template <typename T>
void writePair(std::ostream& stream, const uchar* pixel) {
    stream << std::setw(5) << loadPixel<T>(pixel, 0) << " " << loadPixel<T>(pixel, 1) << ", ";
}

void writePixel(std::ostream& stream, const Image& image, const uchar* pixel) {
    switch (image.colorMode()) {
        case COLOR_MODE_MONO16:
        case COLOR_MODE_DEPTH:
            return writeElements<uint16_t>(stream, pixel, image.depth(), 5);
        case COLOR_MODE_INTEGRAL:
        case COLOR_MODE_INTEGRAL_HOG_UNSIGNED6:
        case COLOR_MODE_INTEGRAL_HOG_SIGNED12:
            return writeElements<uint32_t>(stream, pixel, image.depth(), 10);
        case COLOR_MODE_FLOAT:
            return writeElements<float>(stream << std::setprecision(8), pixel, image.depth(), 0);
        case COLOR_MODE_FLOAT2:
            return writePair<float>(stream, pixel);
        case COLOR_MODE_USHORT2:
            return writePair<uint16_t>(stream, pixel);
        default:
            return writeElements<uchar>(stream, pixel, image.depth(), 3);
    }
}

}  // namespace

Image::Image(const Size& size, ColorMode colorMode) {
    create(size, colorMode);
}

Image::Image(const Image& other) {
    create(other);
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        create(other);
    }
    return *this;
}

bool Image::operator==(const Image& other) const {
    if (colorMode_ != other.colorMode_ || size() != other.size()) {
        return false;
    }
    if (rowBytes() == 0) {
        return true;
    }
    if (lacksPixels() || other.lacksPixels()) {
        return lacksPixels() && other.lacksPixels();
    }
    const bool holdsFloats = colorMode_ == COLOR_MODE_FLOAT || colorMode_ == COLOR_MODE_FLOAT2;
    for (int y = 0; y < height_; ++y) {
        const bool same = holdsFloats ? equalFloats(row(y), other.row(y), rowBytes())
                                      : std::memcmp(row(y), other.row(y), rowBytes()) == 0;
        if (!same) {
            return false;
        }
    }
    return true;
}

void Image::create(const Size& size, ColorMode colorMode) {
    // A header of this size and mode has no pixels to keep.
    if (this->size() == size && colorMode_ == colorMode && !lacksPixels()) {
        return;
    }
    // Allocate first, so that a failure leaves the image as it was.
    const size_t bytes = checkedByteCount(size, colorMode);
    const SharedArray<uchar> memory(new uchar[bytes]);
    createRef(memory.get(), size, colorMode);
    memory_ = memory;
    memoryBytes_ = bytes;
}

void Image::create(const Image& other) {
    if (!other.isCreated()) {
        reset();
        return;
    }
    if (other.lacksPixels()) {
        createHeader(other.size(), other.colorMode());
        return;
    }
    // `other` may refer to these pixels without holding them: making this image anew must not free
    // them before they are copied.
    const SharedArray<uchar> kept = memory_;
    create(other.size(), other.colorMode());
    // `other` may also be a view of pixels written here.
    copyRows(other.data(), other.pitch(), data(), pitch(), rowBytes(), height_);
}

void Image::createHeader(const Size& size, ColorMode colorMode) {
    checkedByteCount(size, colorMode);
    width_ = size.width;
    height_ = size.height;
    colorMode_ = colorMode;
    depth_ = ZR::depth(colorMode);
    stripLength_ = static_cast<unsigned int>(rowBytes());
    data_ = nullptr;
    memory_ = SharedArray<uchar>();
    memoryBytes_ = 0;
}

void Image::createRef(uchar* data, const Size& size, ColorMode colorMode) {
    ZR_ASSERT(data || checkedByteCount(size, colorMode) == 0,
              "no pixels to refer to as " << size << ", " << colorMode);
    createHeader(size, colorMode);
    data_ = data;
}

void Image::createRef(uchar* data, const Size& size, ColorMode colorMode,
                      unsigned int stripLength) {
    createRef(data, size, colorMode);
    stripLength_ = stripLength;
}

void Image::createRef(const Image& image, const Rect& rect) {
    ZR_ASSERT(image.isCreated(), "createRef: source image not created");
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    ZR_ASSERT_AS(!rect.isEmpty(), "rect.area()", "empty rect: " << rect);
    ZR_ASSERT(image.data_, "createRef: source image has no pixels");

    const SharedArray<uchar> memory = image.memory_;  // `image` may be this image.
    const size_t memoryBytes = image.memoryBytes_;
    createRef(image.data_ + image.offset(rect.left, rect.top), rect.size(), image.colorMode_,
              image.stripLength_);
    memory_ = memory;
    memoryBytes_ = memoryBytes;
}

void Image::createRef(const Image& image) {
    createRef(image, image.rect());
}

void Image::reset() {
    createHeader(Size(), COLOR_MODE_UNDEFINED);
}

std::ostream& operator<<(std::ostream& stream, const Image& image) {
    stream << "Image(" << image.size() << ", " << image.colorMode();
    if (image.isCreated() && !image.lacksPixels()) {
        stream << ", \ndata =\n";
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                writePixel(stream, image, image.data(x, y));
            }
            stream << std::endl;
        }
    }
    return stream << ")";
}

namespace {

uintptr_t firstByte(const Image& image) {
    return reinterpret_cast<uintptr_t>(image.data());
}

/// One past the last pixel byte of an image with pixels.
uintptr_t endByte(const Image& image) {
    const auto lastRow = static_cast<uintptr_t>(image.height() - 1) * image.stripLength();
    return firstByte(image) + lastRow + image.rowBytes();
}

bool hasPixels(const Image& image) {
    return image.data() && image.size().area() > 0;
}

/// Rows start further apart as they go down, and all are as long: of the rows of `b` that start
/// before a row of `a` ends, the last one reaches furthest.
bool rowsMeet(const Image& a, const Image& b) {
    const uintptr_t bFirst = firstByte(b);
    const uintptr_t bEnd = endByte(b);
    const uintptr_t bPitch = b.stripLength();
    for (int y = 0; y < a.height(); ++y) {
        const uintptr_t begin = firstByte(a) + static_cast<uintptr_t>(y) * a.stripLength();
        const uintptr_t end = begin + a.rowBytes();
        if (begin >= bEnd) {
            return false;
        }
        if (end <= bFirst) {
            continue;
        }
        const uintptr_t lastRow = bPitch == 0 ? 0 : (end - 1 - bFirst) / bPitch;
        const uintptr_t row = std::min<uintptr_t>(lastRow, b.height() - 1);
        if (bFirst + row * bPitch + b.rowBytes() > begin) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool detail::overlaps(const Image& a, const Image& b) {
    if (&a == &b) {
        return true;
    }
    if (!hasPixels(a) || !hasPixels(b)) {
        return false;
    }
    if (endByte(a) <= firstByte(b) || endByte(b) <= firstByte(a)) {
        return false;
    }
    return a.height() <= b.height() ? rowsMeet(a, b) : rowsMeet(b, a);
}

const char* detail::inPlaceConflict(const Image& source, const Image& target, const Size& size,
                                    ColorMode colorMode) {
    if (&source == &target) {
        return "is";
    }
    if (target.size() == size && target.colorMode() == colorMode) {
        return overlaps(source, target) ? "shares pixel bytes with" : nullptr;
    }
    // A source that holds a share of the buffer keeps it alive.
    if (!target.memory_.isUnique() || source.memory_ || !hasPixels(source)) {
        return nullptr;
    }
    const auto bufferFirst = reinterpret_cast<uintptr_t>(target.memory_.get());
    const uintptr_t bufferEnd = bufferFirst + target.memoryBytes_;
    const bool inBuffer = firstByte(source) < bufferEnd && bufferFirst < endByte(source);
    return inBuffer ? "refers to the buffer that is freed in making" : nullptr;
}

const char* detail::inPlaceConflict(const Image& source, const Image& target) {
    return inPlaceConflict(source, target, target.size(), target.colorMode());
}

const Image& detail::apartFrom(const Image& source, const Image& target, Image& copy) {
    if (!overlaps(source, target)) {
        return source;
    }
    copy.reset();  // So that the copy gets a buffer of its own.
    copy = source;
    return copy;
}

std::istream& operator>>(std::istream&, const Image&) {
    ZR_ASSERT(0, "loading images from stream is not implemented");
}

}  // namespace ZR
