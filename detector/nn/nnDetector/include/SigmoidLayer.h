#pragma once

#include "BaseLayer.h"

/// The logistic function of every value, in an output of its own.
class SigmoidLayer : public BaseLayer {
public:
    explicit SigmoidLayer(const std::string& name) : BaseLayer(name) {}

    NN_LAYER_WITHOUT_PARAMETERS(SigmoidLayer);
};
