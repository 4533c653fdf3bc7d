#pragma once

#include "WeakClassifierHaar.h"
#include "ZR_Image.h"

/// An absolute Haar feature and a threshold, turned into an interval of box sums: the cheapest
/// first test of a window. The interval spans all votes that reach the threshold, with any gaps
/// among them.
class AbsFeature {
public:
    AbsFeature() = default;
    AbsFeature(const WeakClassifierHaar& haar, int threshold);

    /// Prepares `accepts` for integral images whose rows lie `rowBytes` apart.
    void setStripLength(int rowBytes) const;

    /// `window` is the integral cell of the window's top-left corner.
    bool accepts(const uint32_t* window) const {
        const auto sum = static_cast<int32_t>(corners_.sum(window));
        return low_ <= sum && sum <= high_;
    }

private:
    ZR::Rect rect_;
    int32_t low_ = 0;
    int32_t high_ = 0;
    mutable BoxCorners corners_;
};

namespace ZR {

/// The mean of the pixels of `rect` that lie inside the integral's source; 0 when there are none.
/// Asserts that `integral` is an integral image.
float integralMean(const Image& integral, const Rect& rect);

}  // namespace ZR
