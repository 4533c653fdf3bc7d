#pragma once

#include "BaseLayer.h"

/// A convolution of one item, without stride or border, in which every output position has a filter
/// bank and biases of its own.
class LocallyConnectedLayer : public BaseLayer {
public:
    explicit LocallyConnectedLayer(const std::string& name) : BaseLayer(name) {}
    /// Shares one filter bank and one bias blob for each position, row by row. Asserts that there
    /// are some, that all have one shape, and that each filter has a bias.
    LocallyConnectedLayer(const std::vector<Blob>& filter, const std::vector<Blob>& bias,
                          const std::string& name);

    NN_LAYER(LocallyConnectedLayer);

private:
    void checkParameters() const;
    float computeOutput(const Blob& bottom, int k, int y, int x);

    std::vector<Blob> filter_;
    std::vector<Blob> bias_;
    /// The weights of one filter. Only stored and compared.
    int volume_ = 0;
};
