#pragma once

#include "BaseLayer.h"

/// Multiplies the negative values of a single item by their channel's slope, in place.
class PReluLayer : public BaseLayer {
public:
    /// Shares `slope`, whose shape is (channels, 1, 1, 1).
    explicit PReluLayer(const std::string& name, const Blob& slope = Blob())
        : BaseLayer(name), slope_(slope) {}

    NN_LAYER(PReluLayer);

private:
    Blob slope_;
};
