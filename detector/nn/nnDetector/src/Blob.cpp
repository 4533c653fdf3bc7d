#include "Blob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "BlobLimits.h"
#include "ImagePlanes.h"
#include "ZR_Assert.h"
#include "ZR_Math.h"

Blob::Blob(int num, int channels, int height, int width) {
    init(num, channels, height, width);
}

Blob& Blob::operator=(const Blob& blob) {
    ZR_ASSERT(this != &blob, "this == &blob");
    init(blob.num(), blob.channels(), blob.height(), blob.width(), blob);
    return *this;
}

void Blob::init(int num, int channels, int height, int width) {
    if (num == num_ && channels == channels_ && height == height_ && width == width_) {
        return;
    }
    const int count = checkedSize({num, channels, height, width});
    if (count != size()) {
        reset();  // First, so that the old and the new array need not fit at once.
        memory_ = ZR::SharedArray<float>(new float[count]);
        data_ = memory_.get();
    }
    setShape(num, channels, height, width);
}

void Blob::init(int num, int channels, int height, int width, const float* data) {
    init(num, channels, height, width, ZR::SharedArray<float>(const_cast<float*>(data), false));
}

void Blob::init(int num, int channels, int height, int width, const ZR::SharedArray<float>& array) {
    checkedSize({num, channels, height, width});
    memory_ = array;
    data_ = memory_.get();
    setShape(num, channels, height, width);
}

void Blob::init(int num, int channels, int height, int width, const Blob& source, int offset) {
    const int count = checkedSize({num, channels, height, width});
    ZR_ASSERT(offset >= 0 && offset <= source.size() - count,
              count << " values at " << offset << " are out of " << source.size());
    // Taken first: `source` may be this blob.
    float* const data = source.data_ + offset;
    memory_ = source.memory_;
    data_ = data;
    setShape(num, channels, height, width);
}

void Blob::setShape(int num, int channels, int height, int width) {
    num_ = num;
    channels_ = channels;
    height_ = height;
    width_ = width;
}

void Blob::reset() {
    *this = Blob();
}

bool Blob::hasShapeOf(const Blob& other) const {
    return num_ == other.num_ && channels_ == other.channels_ && height_ == other.height_ &&
           width_ == other.width_;
}

bool Blob::operator==(const Blob& other) const {
    return hasShapeOf(other) &&
           (size() == 0 || std::memcmp(data_, other.data_, size() * sizeof(float)) == 0);
}

void Blob::zeroSmallValues(float threshold) {
    const auto isSmall = [=](float value) { return std::abs(value) < threshold; };
    std::replace_if(begin(), end(), isSmall, 0.0f);
}

std::string Blob::shape() const {
    std::ostringstream text;
    text << num_ << " x " << channels_ << " x " << width_ << " x " << height_;
    return text.str();
}

void Blob::printDistribution() const {
    std::map<int, int> distribution;
    for (const float value : *this) {
        ++distribution[ZR::saturateCast<int>(std::round(100 * value))];
    }
    ZR_LOG_TEXT("distribution = " << distribution << "\n");
}

void Blob::convert(const std::vector<float>& values, Blob& blob) {
    blob.init(1, ZR::saturateCast<int>(values.size()), 1, 1);
    std::copy(values.begin(), values.end(), blob.begin());
}

void Blob::convert(const ZR::Image& image, Blob& blob, int num, int maxNum) {
    ZR_CHECK_PIXELS(image);
    ZR_ASSERT_GE(maxNum, num);
    ZR_ASSERT_GE(num, 0);
    ZR_ASSERT_LT(num, maxNum);
    blob.init(maxNum, image.depth(), image.height(), image.width());
    for (int c = 0; c < image.depth(); ++c) {
        writePlane(image, c, 0, 1.0f / 256, false, blob.data(num, c, 0, 0));
    }
}
