#pragma once

#include "BaseLayer.h"

/// A network's input: its output is the blob that it was given, which must not be empty.
class DataLayer : public BaseLayer {
public:
    explicit DataLayer(const std::string& name) : BaseLayer(name) {}

    NN_LAYER_WITHOUT_PARAMETERS(DataLayer);
};
