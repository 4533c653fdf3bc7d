#pragma once

#include "BaseLayer.h"

/// Subtracts a mean image from a single item of the same shape.
class SubtractLayer : public BaseLayer {
public:
    /// Shares `meanImage`.
    explicit SubtractLayer(const std::string& name, const Blob& meanImage = Blob())
        : BaseLayer(name), meanImage_(meanImage) {}

    NN_LAYER(SubtractLayer);

private:
    Blob meanImage_;
};
