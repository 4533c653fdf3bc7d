#pragma once

#include "BaseLayer.h"

/// The fully connected layer: each output is its bias plus a row of weights times a whole item.
class InnerProductLayer : public BaseLayer {
public:
    explicit InnerProductLayer(const std::string& name) : BaseLayer(name) {}
    /// Shares `weights` (1, 1, outputs, inputs) and `bias` (1, 1, 1, outputs); asserts that they
    /// agree on the outputs.
    InnerProductLayer(const Blob& weights, const Blob& bias, const std::string& name);

    NN_LAYER(InnerProductLayer);

    /// Clips the outputs at zero. Neither stored, generated nor compared.
    void setDoRelu(bool doRelu) { doRelu_ = doRelu; }

private:
    Blob weights_;
    Blob bias_;
    bool doRelu_ = false;
};
