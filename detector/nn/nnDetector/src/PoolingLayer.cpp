#include "PoolingLayer.h"

#include <algorithm>

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_Math.h"
#include "ZR_VectorKernels.h"

namespace {

/// The quotient rounded up, for a positive divisor.
int64_t divideUp(int64_t dividend, int divisor) {
    return dividend / divisor + (dividend % divisor > 0 ? 1 : 0);
}

/// The part of window `index` that lies inside `extent`.
struct Span {
    Span(int64_t index, int kernel, int stride, int extent)
        : begin(static_cast<int>(std::min<int64_t>(index * stride, extent))),
          end(begin + std::min(kernel, extent - begin)) {}

    int begin;
    int end;
};

template <typename Larger>
float windowMax(const float* plane, int width, Span rows, Span columns, Larger larger) {
    float best = ZR::minValue<float>();
    for (int y = rows.begin; y < rows.end; ++y) {
        for (int x = columns.begin; x < columns.end; ++x) {
            best = larger(best, plane[y * width + x]);
        }
    }
    return best;
}

template <typename Larger>
void poolWindows(const Blob& bottom, Blob& top, int kernel, int stride, Larger larger) {
    float* next = top.data();
    for (int i = 0; i < top.num() * top.channels(); ++i) {
        const float* plane = bottom.data() + i * bottom.area();
        for (int y = 0; y < top.height(); ++y) {
            const Span rows(y, kernel, stride, bottom.height());
            for (int x = 0; x < top.width(); ++x) {
                const Span columns(x, kernel, stride, bottom.width());
                *next++ = windowMax(plane, bottom.width(), rows, columns, larger);
            }
        }
    }
}

}  // namespace

void PoolingLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    if (stride_ == kernel_) {
        poolingStrideEqualsKernel();
    } else {
        poolingDifferentStrideKernel();
    }
}

void PoolingLayer::poolingStrideEqualsKernel() {
    const Blob& bottom = bottomBlob();
    ZR_ASSERT_GE(bottom.num(), 1);
    ZR_ASSERT_GE(stride_, 1);
    shapeOutput(*this, top_,
                {bottom.num(), bottom.channels(), divideUp(bottom.height(), stride_),
                 divideUp(bottom.width(), stride_)});
    if (stride_ != 2) {
        poolWindows(bottom, top_, stride_, stride_,
                    [](float best, float value) { return best > value ? best : value; });
        return;
    }
    for (int i = 0; i < bottom.num() * bottom.channels(); ++i) {
        ZR::maxPool(bottom.data() + i * bottom.area(), top_.data() + i * top_.area(),
                    bottom.width(), bottom.height());
    }
}

void PoolingLayer::poolingDifferentStrideKernel() {
    const Blob& bottom = bottomBlob();
    ZR_ASSERT_EQ(bottom.num(), 1);
    ZR_ASSERT_GE(kernel_, 1);
    ZR_ASSERT_GE(stride_, 1);
    const auto windowCount = [&](int extent) { return divideUp(extent - kernel_, stride_) + 1; };
    const int windowArea = std::min(kernel_, bottom.height()) * std::min(kernel_, bottom.width());
    shapeOutput(*this, top_,
                {1, bottom.channels(), windowCount(bottom.height()), windowCount(bottom.width())},
                windowArea);
    poolWindows(bottom, top_, kernel_, stride_,
                [](float best, float value) { return std::max(best, value); });
}

void PoolingLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, kernel_, stride_);
}

void PoolingLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, kernel_, stride_);
}

// Spaced unlike the other kinds, so that regenerating an existing source changes nothing in it.
void PoolingLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    checkIdentifier(fixedName);
    out << " PoolingLayer& " << fixedName << "()\n"
        << "{\n"
        << "    static  PoolingLayer  poolingLayer(" << kernel_ << "," << stride_ << ", \""
        << fixedName << "\");\n"
        << "    return  poolingLayer;\n"
        << "}\n\n";
}

bool PoolingLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &PoolingLayer::kernel_, &PoolingLayer::stride_);
}
