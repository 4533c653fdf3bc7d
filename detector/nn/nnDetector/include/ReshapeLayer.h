#pragma once

#include "BaseLayer.h"

/// A view of the bottom in which each item is cut into planes of `size`, which must divide it.
class ReshapeLayer : public BaseLayer {
public:
    explicit ReshapeLayer(const std::string& name, const ZR::Size& size = ZR::Size())
        : BaseLayer(name), size_(size) {}

    NN_LAYER(ReshapeLayer);

private:
    ZR::Size size_;
};
