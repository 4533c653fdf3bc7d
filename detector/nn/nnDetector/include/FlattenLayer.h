#pragma once

#include "BaseLayer.h"

/// Turns each item into a vector of channels: a view of the bottom, or with `channelsLast` a copy
/// in row, column, channel order. That flag is neither stored, generated nor compared.
class FlattenLayer : public BaseLayer {
public:
    explicit FlattenLayer(const std::string& name, bool channelsLast = false)
        : BaseLayer(name), channelsLast_(channelsLast) {}

    NN_LAYER_WITHOUT_PARAMETERS(FlattenLayer);

private:
    bool channelsLast_;
};
