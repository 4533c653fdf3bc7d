#pragma once

#include "BaseLayer.h"

/// Gives one value: the root mean square difference between the first `num` values of two bottoms
/// of `num` items each. It is meant for one value an item.
class ContrastiveLayer : public BaseLayer {
public:
    explicit ContrastiveLayer(const std::string& name) : BaseLayer(name) {}

    NN_LAYER(ContrastiveLayer);
};
