#pragma once

#include "BaseLayer.h"

/// Replaces every value x by about 1.7159 tanh(2x / 3), in place.
class TangensLayer : public BaseLayer {
public:
    explicit TangensLayer(const std::string& name) : BaseLayer(name) {}

    NN_LAYER_WITHOUT_PARAMETERS(TangensLayer);

    /// A rational function within 0.02 of tanh.
    static float approxTanh(float x);
};
