#include "SliceLayer.h"

#include <algorithm>

#include "LayerFields.h"
#include "SourceText.h"

namespace {

constexpr const char* FIRST_VERSION_WITH_SLICE_POINTS = "Version 3";

}  // namespace

/// A macro, so that the message about unequal segments names the axis by its function.
#define RESOLVE_SLICE(extent)                           \
    do {                                                \
        const int bottomSize = (extent);                \
        if (sliceSize_ == 0 && numSegments_ > 0) {      \
            ZR_ASSERT_EQ(bottomSize % numSegments_, 0); \
        }                                               \
        resolveSlice(bottomSize);                       \
    } while (false)

SliceLayer::SliceLayer(const std::string& name, int segmentNumber, int numSegments, int axis)
    : BaseLayer(name), segmentNumber_(segmentNumber), numSegments_(numSegments), axis_(axis) {
    ZR_ASSERT_GE(segmentNumber, 0);
    ZR_ASSERT_LT(segmentNumber, numSegments);
    ZR_ASSERT_GE(axis, 0);
    ZR_ASSERT_LT(axis, 4);
}

void SliceLayer::addSlicePoint(int slicePoint, int sliceSize) {
    slicePoint_ = slicePoint;
    sliceSize_ = sliceSize;
    ZR_ASSERT_GE(slicePoint_, 0);
    ZR_ASSERT_NE(sliceSize_, 0);
}

void SliceLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    switch (axis_) {
        case 0:
            return sliceNum();
        case 1:
            return sliceChannels();
        case 2:
            return sliceHeight();
        case 3:
            return sliceWidth();
        default:
            ZR_ASSERT(0, "Unknown axis " << axis_);
    }
}

void SliceLayer::sliceNum() {
    const Blob& bottom = bottomBlob();
    RESOLVE_SLICE(bottom.num());
    top_.init(sliceSize_, bottom.channels(), bottom.height(), bottom.width(), bottom,
              bottom.offset(slicePoint_, 0, 0, 0));
}

void SliceLayer::sliceChannels() {
    const Blob& bottom = bottomBlob();
    RESOLVE_SLICE(bottom.channels());
    copySlice(bottom.num(), bottom.channels(), bottom.area());
    top_.init(bottom.num(), sliceSize_, bottom.height(), bottom.width(), sliceMemory_.values);
}

void SliceLayer::sliceHeight() {
    const Blob& bottom = bottomBlob();
    RESOLVE_SLICE(bottom.height());
    copySlice(bottom.num() * bottom.channels(), bottom.height(), bottom.width());
    top_.init(bottom.num(), bottom.channels(), sliceSize_, bottom.width(), sliceMemory_.values);
}

void SliceLayer::sliceWidth() {
    const Blob& bottom = bottomBlob();
    RESOLVE_SLICE(bottom.width());
    copySlice(bottom.num() * bottom.channels() * bottom.height(), bottom.width(), 1);
    top_.init(bottom.num(), bottom.channels(), bottom.height(), sliceSize_, sliceMemory_.values);
}

void SliceLayer::resolveSlice(int bottomSize) {
    int point = slicePoint_;
    int size = sliceSize_;
    if (size == 0) {
        ZR_ASSERT(segmentNumber_ >= 0 && segmentNumber_ < numSegments_,
                  "no segment " << segmentNumber_ << " of " << numSegments_);
        size = bottomSize / numSegments_;
        point = segmentNumber_ * size;
    }
    ZR_ASSERT(point >= 0 && point < bottomSize && size <= bottomSize - point,
              "slice of " << size << " at " << point << " is out of " << bottomSize);
    slicePoint_ = point;
    sliceSize_ = size < 0 ? bottomSize - point : size;
}

void SliceLayer::copySlice(int outer, int extent, int inner) {
    const int run = sliceSize_ * inner;
    allocateBlobMemory(outer * run);
    const float* values = bottomBlob().data();
    for (int i = 0; i < outer; ++i) {
        std::copy_n(values + (i * extent + slicePoint_) * inner, run, getPointer() + i * run);
    }
}

void SliceLayer::allocateBlobMemory(unsigned int size) {
    if (size > sliceMemory_.capacity) {
        sliceMemory_.values = ZR::SharedArray<float>(new float[size]);
        sliceMemory_.capacity = size;
    }
}

void SliceLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, segmentNumber_, numSegments_, axis_);
    if (isAtLeast(archive, FIRST_VERSION_WITH_SLICE_POINTS)) {
        writeRecord(archive, slicePoint_, sliceSize_);
    }
}

void SliceLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, segmentNumber_, numSegments_, axis_);
    if (isAtLeast(archive, FIRST_VERSION_WITH_SLICE_POINTS)) {
        readRecord(archive, slicePoint_, sliceSize_);
    }
}

void SliceLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    if (sliceSize_ == 0) {
        ZR_ASSERT(numSegments_ > 0, name_ << " has neither a segment nor a slice");
        source.construct(source.quotedName(), segmentNumber_, numSegments_, axis_);
    } else {
        source.construct(source.quotedName(), axis_);
        source.call(source.variable(), "addSlicePoint", slicePoint_, sliceSize_);
    }
    source.finish();
}

bool SliceLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &SliceLayer::segmentNumber_, &SliceLayer::numSegments_,
                      &SliceLayer::axis_, &SliceLayer::slicePoint_, &SliceLayer::sliceSize_);
}
