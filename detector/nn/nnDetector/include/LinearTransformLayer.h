#pragma once

#include "BaseLayer.h"

/// Replaces element i of its bottom, over all items, by a[i] * x + b[i], in place.
class LinearTransformLayer : public BaseLayer {
public:
    explicit LinearTransformLayer(const std::string& name) : BaseLayer(name) {}

    NN_LAYER(LinearTransformLayer);

    /// Copies both lists; asserts, changing nothing, unless they are equally long.
    void setTransform(const std::vector<float>& a, const std::vector<float>& b);

    using BaseLayer::operator==;
    bool operator==(const LinearTransformLayer& other) const { return compare(other); }

private:
    std::vector<float> a_;
    std::vector<float> b_;
};
