#include "SigmoidLayer.h"

#include <algorithm>
#include <cmath>

void SigmoidLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    top_.init(bottom.num(), bottom.channels(), bottom.height(), bottom.width());
    std::transform(bottom.begin(), bottom.end(), top_.begin(),
                   [](float value) { return static_cast<float>(1.0 / (std::exp(-value) + 1.0)); });
}
