#pragma once

#include "BaseLayer.h"

/// Replaces negative values by zero, in place.
class ReluLayer : public BaseLayer {
public:
    explicit ReluLayer(const std::string& name) : BaseLayer(name) {}

    NN_LAYER_WITHOUT_PARAMETERS(ReluLayer);

    static void relu(Blob& blob);
};
