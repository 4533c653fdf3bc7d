#include "LocallyConnectedLayer.h"

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_FloatFilter.h"

LocallyConnectedLayer::LocallyConnectedLayer(const std::vector<Blob>& filter,
                                             const std::vector<Blob>& bias, const std::string& name)
    : BaseLayer(name), filter_(filter), bias_(bias) {
    checkParameters();
    volume_ = filter_[0].volume();
}

void LocallyConnectedLayer::checkParameters() const {
    ZR_ASSERT_EQ(filter_.size(), bias_.size());
    ZR_ASSERT(!filter_.empty(), "no filters");
    ZR_ASSERT_EQ(filter_[0].num(), bias_[0].size());
    for (size_t i = 0; i + 1 < filter_.size(); ++i) {
        ZR_ASSERT_EQ(filter_[i + 1].num(), bias_[i + 1].size());
        ZR_ASSERT_EQ(filter_[i].num(), filter_[i + 1].num());
        ZR_ASSERT_EQ(filter_[i].channels(), filter_[i + 1].channels());
        ZR_ASSERT_EQ(filter_[i].height(), filter_[i + 1].height());
        ZR_ASSERT_EQ(filter_[i].width(), filter_[i + 1].width());
        ZR_ASSERT_EQ(bias_[i].num(), bias_[i + 1].num());
        ZR_ASSERT_EQ(bias_[i].channels(), bias_[i + 1].channels());
        ZR_ASSERT_EQ(bias_[i].height(), bias_[i + 1].height());
        ZR_ASSERT_EQ(bias_[i].width(), bias_[i + 1].width());
    }
}

void LocallyConnectedLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    ZR_ASSERT_EQ(bottom.num(), 1);
    checkParameters();
    ZR_ASSERT_EQ(bottom.channels(), filter_[0].channels());
    ZR_ASSERT_GE(filter_[0].size(), 1);
    ZR_ASSERT_GE(bottom.height(), filter_[0].height());
    ZR_ASSERT_GE(bottom.width(), filter_[0].width());
    const int height = bottom.height() - filter_[0].height() + 1;
    const int width = bottom.width() - filter_[0].width() + 1;
    ZR_ASSERT_GE((int)filter_.size(), height * width);

    shapeOutput(*this, top_, {1, filter_[0].num(), height, width});
    for (int k = 0; k < top_.channels(); ++k) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                *top_.data(0, k, y, x) = computeOutput(bottom, k, y, x);
            }
        }
    }
}

float LocallyConnectedLayer::computeOutput(const Blob& bottom, int k, int y, int x) {
    const int position = y * top_.width() + x;
    Blob& filter = filter_[position];
    float sum = bias_[position].data()[k];
    for (int c = 0; c < bottom.channels(); ++c) {
        // A source as large as the filter has one window.
        ZR::applyFilter<float>(bottom.data(0, c, y, x), &sum, filter.width(), filter.height(),
                               filter.data(k, c, 0, 0), filter.width(), filter.height(), sum,
                               bottom.width(), 1);
    }
    return sum;
}

void LocallyConnectedLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, filter_, bias_, volume_);
}

void LocallyConnectedLayer::serialize(ZR::ArchiveI& archive) {
    // Whatever the writer stores reads back; `forward` refuses lists that do not fit.
    readRecord(archive, filter_, bias_, volume_);
}

void LocallyConnectedLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    // The generated constructor would refuse them the first time the network is built.
    checkParameters();
    source.addStatement("static std::vector<Blob> filter");
    source.addStatement("static std::vector<Blob> bias");
    for (size_t i = 0; i < filter_.size(); ++i) {
        const std::string index = std::to_string(i);
        source.call("filter", "push_back", source.addBlob(filter_[i], "_filter" + index));
        source.call("bias", "push_back", source.addBlob(bias_[i], "_bias" + index));
    }
    source.construct("filter", "bias", source.quotedName());
    source.finish();
}

bool LocallyConnectedLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &LocallyConnectedLayer::filter_, &LocallyConnectedLayer::bias_,
                      &LocallyConnectedLayer::volume_);
}
