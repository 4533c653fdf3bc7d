#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ZR_Image.h"
#include "ZR_SharedPtr.h"

/// A tensor of floats, stored item by item, channel by channel, row by row. Copies are shallow:
/// they share the values. No access is bounds-checked.
///
/// Whatever sets a shape asserts that no dimension is negative and that the bytes can be counted in
/// an `int`.
class Blob {
public:
    Blob() = default;
    Blob(int num, int channels, int height, int width);
    Blob(const Blob& other) = default;

    /// Asserts on self-assignment.
    Blob& operator=(const Blob& blob);

    /// Keeps the memory and its values while the element count stays the same; otherwise takes
    /// new, uninitialised memory and leaves the old to its other holders.
    void init(int num, int channels, int height, int width);
    /// Refers to foreign values, which must outlive every blob that shares them.
    void init(int num, int channels, int height, int width, const float* data);
    /// Shares `array` from its first value; it must be long enough.
    void init(int num, int channels, int height, int width, const ZR::SharedArray<float>& array);
    /// Shows the values of `source` from element `offset` on and shares its memory, so that they
    /// last as long as this blob. Asserts that they lie inside `source`.
    void init(int num, int channels, int height, int width, const Blob& source, int offset = 0);
    void reset();

    int num() const { return num_; }
    int channels() const { return channels_; }
    int height() const { return height_; }
    int width() const { return width_; }

    /// The elements of one channel, of one item and of the whole.
    int area() const { return height_ * width_; }
    int volume() const { return channels_ * area(); }
    int size() const { return num_ * volume(); }

    int offset(int n, int c, int h, int w) const {
        return ((n * channels_ + c) * height_ + h) * width_ + w;
    }
    float* data() { return data_; }
    const float* data() const { return data_; }
    float* data(int n, int c, int h, int w) { return data_ + offset(n, c, h, w); }
    const float* data(int n, int c, int h, int w) const { return data_ + offset(n, c, h, w); }
    /// The memory that the values lie in; those of a view may begin further on.
    const ZR::SharedArray<float>& getMemory() const { return memory_; }

    float* begin() { return data_; }
    const float* begin() const { return data_; }
    float* end() { return data_ + size(); }
    const float* end() const { return data_ + size(); }

    /// A copy of the values in memory order.
    operator std::vector<float>() const { return {begin(), end()}; }

    bool hasShapeOf(const Blob& other) const;
    /// Same shape and same bytes: 0 and -0 differ, equal NaNs do not.
    bool operator==(const Blob& other) const;

    /// Zeroes every value whose magnitude is below `threshold`.
    void zeroSmallValues(float threshold);

    /// "num x channels x width x height": the width comes first.
    std::string shape() const;
    /// Logs a histogram of the values in hundredths.
    void printDistribution() const;

    /// Makes the values the channels of one item.
    static void convert(const std::vector<float>& values, Blob& blob);
    /// Fills item `num` of `maxNum`: each byte of a pixel, over 256, goes to a channel of its own.
    static void convert(const ZR::Image& image, Blob& blob, int num, int maxNum);

    /// Writes C++ source for a function `name` that returns this blob over a constant table, in the
    /// stream's precision. Asserts that `name` is an identifier and that the values are finite.
    void saveToCpp(std::ostream& stream, const std::string& name) const;

private:
    void setShape(int num, int channels, int height, int width);

    float* data_ = nullptr;
    int num_ = 0;
    int channels_ = 0;
    int height_ = 0;
    int width_ = 0;
    ZR::SharedArray<float> memory_;
};

/// The text form. Its reader takes new memory and asserts on any other layout or a text cut short,
/// leaving the blob as it was.
std::ostream& operator<<(std::ostream& stream, const Blob& blob);
std::istream& operator>>(std::istream& stream, Blob& blob);

/// The archive record: the four dimensions as 32-bit words, then the values.
ZR::ArchiveO& operator&(ZR::ArchiveO& archive, const Blob& blob);
/// Takes new memory and reads magnitudes below 1e-10 as 0. A record that is cut short leaves the
/// stream failed and the blob as it was.
ZR::ArchiveI& operator&(ZR::ArchiveI& archive, Blob& blob);
