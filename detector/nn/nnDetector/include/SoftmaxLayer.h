#pragma once

#include "BaseLayer.h"

/// Turns the channels at each position into probabilities, in place. A single channel must hold two
/// scores instead, and gives 1 when the second's probability reaches the threshold, otherwise 0.
class SoftmaxLayer : public BaseLayer {
public:
    explicit SoftmaxLayer(const std::string& name, float threshold = 0.5f)
        : BaseLayer(name), threshold_(threshold) {}

    NN_LAYER(SoftmaxLayer);

private:
    float threshold_;
};
