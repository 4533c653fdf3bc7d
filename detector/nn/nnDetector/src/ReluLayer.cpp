#include "ReluLayer.h"

#include "ZR_VectorKernels.h"

void ReluLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    top_ = bottomBlob();
    relu(top_);
}

void ReluLayer::relu(Blob& blob) {
    ZR::maxVector(blob.data(), blob.size(), 0.0f);
}
