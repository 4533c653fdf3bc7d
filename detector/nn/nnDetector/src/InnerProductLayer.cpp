#include "InnerProductLayer.h"

#include "BlobLimits.h"
#include "LayerFields.h"
#include "LayerMath.h"
#include "ReluLayer.h"
#include "SourceText.h"

InnerProductLayer::InnerProductLayer(const Blob& weights, const Blob& bias, const std::string& name)
    : BaseLayer(name), weights_(weights), bias_(bias) {
    ZR_ASSERT_EQ(weights_.height(), bias_.width());
}

void InnerProductLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    ZR_ASSERT_GE(bottom.num(), 1);
    const int inputSize = bottom.volume();
    ZR_ASSERT_GE(inputSize, 1);
    ZR_ASSERT_EQ(weights_.size() % inputSize, 0);
    const int outputs = weights_.size() / inputSize;
    ZR_ASSERT_GE(bias_.size(), outputs);

    shapeOutput(*this, top_, {bottom.num(), outputs, 1, 1}, inputSize);
    multiplyItems(bottom, weights_, bias_, inputSize, top_);
    if (doRelu_) {
        ReluLayer::relu(top_);
    }
}

void InnerProductLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, weights_, bias_);
}

void InnerProductLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, weights_, bias_);
}

void InnerProductLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    const std::string weights = source.addBlob(weights_, "_weights");
    const std::string bias = source.addBlob(bias_, "_bias");
    source.construct(weights, bias, source.quotedName());
    source.finish();
}

bool InnerProductLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &InnerProductLayer::weights_, &InnerProductLayer::bias_);
}
