#pragma once

#include "BaseLayer.h"

/// Correlates its bottom, inside a border of `pad` zeros, with a bank of filters. A clone shares
/// the scratch for that border, so the two must not run at the same time.
class ConvolutionLayer : public BaseLayer {
public:
    explicit ConvolutionLayer(const std::string& name) : BaseLayer(name) {}
    /// Shares `filter` (outputs, inputs, height, width) and `bias`. Asserts on a bias count other
    /// than the outputs', a stride below 1 and a negative pad.
    ConvolutionLayer(const Blob& filter, const Blob& bias, const std::string& name, int stride,
                     int pad);

    NN_LAYER(ConvolutionLayer);

    /// From now on skips the kernels whose weights are all but zero.
    void prune() override;
    int64_t valuesHeld() const override;

    /// Clips the outputs at zero. Neither stored, generated nor compared.
    void setDoRelu(bool doRelu) { doRelu_ = doRelu; }

    /// The two ways of `forward`, which has padded `input` and shaped the output: for an input of
    /// the kernel's size, and for a larger one. Both write the output, clipped if that is set. The
    /// first reads a filter's count of values from each item; the second needs the sizes of
    /// `input`, the output and the filters. Both assert that the output has the shape they write.
    void calculateLayerAsScalarProduct(const Blob& input) const;
    void calculateLayerBySlidingWindow(const Blob& input, const ZR::Size& inputSize,
                                       const ZR::Size& outputSize, const ZR::Size& kernelSize);

private:
    void checkParameters() const;
    ZR::Size outputSizeOf(const ZR::Size& inputSize, const ZR::Size& kernelSize) const;
    void checkOutputShape(const Blob& input, const ZR::Size& outputSize) const;
    // The two steps, on what `forward` or their checks have made sure of.
    void multiplyByFilters(const Blob& input) const;
    void correlateWithFilters(const Blob& input, const ZR::Size& inputSize,
                              const ZR::Size& outputSize, const ZR::Size& kernelSize);
    const Blob& padded(const Blob& input);
    /// Adds the correlation of one input plane with one kernel to `output`.
    void addCorrelation(const float* plane, const ZR::Size& inputSize, float* kernel,
                        const ZR::Size& kernelSize, float* output);

    Blob filter_;
    Blob bias_;
    Blob paddedInput_;
    /// A flag for each kernel, in storage order; empty until `prune`.
    std::vector<bool> prunedChannels_;
    int stride_ = 1;
    int pad_ = 0;
    /// The weights of one output channel.
    int volume_ = 0;
    bool doRelu_ = false;
    /// One output plane, for the kernels that cannot add to the output directly.
    std::vector<float> correlation_;
};
