#pragma once

#include "BaseLayer.h"

/// Joins two or more bottoms along the channels, which needs single items, or along the items.
class ConcatLayer : public BaseLayer {
public:
    explicit ConcatLayer(const std::string& name, bool alongChannels = true)
        : BaseLayer(name), alongChannels_(alongChannels) {}

    NN_LAYER(ConcatLayer);

private:
    bool alongChannels_;
};
