#pragma once

#include "BaseLayer.h"

/// The transposed convolution: each input value spreads its filter, turned by 180 degrees, over a
/// window of the output, and the windows lie `stride` apart.
class DeConvolutionLayer : public BaseLayer {
public:
    explicit DeConvolutionLayer(const std::string& name) : BaseLayer(name) {}
    /// Shares `filter` (outputs, inputs, height, width) and `bias`. Asserts on a bias count other
    /// than the outputs' and on a stride below 1.
    DeConvolutionLayer(const Blob& filter, const Blob& bias, const std::string& name, int stride);

    NN_LAYER(DeConvolutionLayer);

private:
    /// Adds what input channel `c` of item `n` gives to output channel `o`.
    void spreadPlane(const Blob& bottom, int n, int c, int o);

    Blob filter_;
    Blob bias_;
    int stride_ = 1;
};
