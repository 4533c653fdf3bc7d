#pragma once

#include "BaseLayer.h"

/// Combines two or more bottoms of one shape element by element, overwriting the first.
class EltwiseLayer : public BaseLayer {
public:
    struct Operation {
        /// Files store these numbers; any other counts as `MAX`.
        enum Value : int32_t { PRODUCT, SUM, MAX };
    };

    /// `coeffs` weight the bottoms of a sum; the first pass fills an empty list with ones.
    explicit EltwiseLayer(const std::string& name, Operation::Value operation = Operation::SUM,
                          const std::vector<float>& coeffs = {})
        : BaseLayer(name), operation_(operation), coeffs_(coeffs) {}

    NN_LAYER(EltwiseLayer);

private:
    /// Replaces each output by `operation` of it and the value of bottom `i`.
    template <typename Combine>
    void combineWith(int i, Combine operation);

    void computeProduct();
    void computeSum();
    void computeMax();

    Operation::Value operation_;
    std::vector<float> coeffs_;
};
