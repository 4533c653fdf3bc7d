#include "DeConvolutionLayer.h"

#include <algorithm>

#include "BlobLimits.h"
#include "FilterBank.h"
#include "LayerFields.h"
#include "SourceText.h"

DeConvolutionLayer::DeConvolutionLayer(const Blob& filter, const Blob& bias,
                                       const std::string& name, int stride)
    : BaseLayer(name), filter_(filter), bias_(bias), stride_(stride) {
    NN_CHECK_FILTER_BANK();
}

void DeConvolutionLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    ZR_ASSERT_GE(bottom.num(), 1);
    ZR_ASSERT_EQ(bottom.channels(), filter_.channels());
    ZR_ASSERT(bottom.size() > 0 && filter_.size() > 0, "empty input or filter");
    NN_CHECK_FILTER_BANK();

    const int64_t stride = stride_;
    checkOutput(*this, {bottom.num(), filter_.num(), bottom.height(), bottom.width()},
                filter_.volume());
    shapeOutput(*this, top_,
                {bottom.num(), filter_.num(), (bottom.height() - 1) * stride + filter_.height(),
                 (bottom.width() - 1) * stride + filter_.width()});
    for (int n = 0; n < top_.num(); ++n) {
        for (int o = 0; o < top_.channels(); ++o) {
            std::fill_n(top_.data(n, o, 0, 0), top_.area(), bias_.data()[o]);
            for (int c = 0; c < bottom.channels(); ++c) {
                spreadPlane(bottom, n, c, o);
            }
        }
    }
}

void DeConvolutionLayer::spreadPlane(const Blob& bottom, int n, int c, int o) {
    const float* const kernelEnd = filter_.data(o, c, 0, 0) + filter_.area();
    for (int y = 0; y < bottom.height(); ++y) {
        for (int x = 0; x < bottom.width(); ++x) {
            const float value = *bottom.data(n, c, y, x);
            const float* weight = kernelEnd;
            for (int i = 0; i < filter_.height(); ++i) {
                float* row = top_.data(n, o, y * stride_ + i, x * stride_);
                for (int j = 0; j < filter_.width(); ++j) {
                    row[j] += value * *--weight;
                }
            }
        }
    }
}

void DeConvolutionLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, filter_, bias_, stride_);
}

void DeConvolutionLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, filter_, bias_, stride_);
    NN_CHECK_FILTER_BANK();
}

void DeConvolutionLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    const std::string filter = source.addBlob(filter_, "_filter");
    const std::string bias = source.addBlob(bias_, "_bias");
    source.construct(filter, bias, source.quotedName(), stride_);
    source.finish();
}

bool DeConvolutionLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &DeConvolutionLayer::filter_, &DeConvolutionLayer::bias_,
                      &DeConvolutionLayer::stride_);
}
