#pragma once

#include "BaseLayer.h"

/// The maxima of square windows, which are cut at the right and bottom edges. One that lies wholly
/// outside gives the lowest float.
class PoolingLayer : public BaseLayer {
public:
    explicit PoolingLayer(const std::string& name) : PoolingLayer(0, 0, name) {}
    PoolingLayer(int kernel, int stride, const std::string& name)
        : BaseLayer(name), kernel_(kernel), stride_(stride) {}

    NN_LAYER(PoolingLayer);

    /// The two ways of `forward`: windows that tile any number of items, and windows that overlap
    /// or leave gaps in a single one.
    void poolingStrideEqualsKernel();
    void poolingDifferentStrideKernel();

private:
    int kernel_;
    int stride_;
};
