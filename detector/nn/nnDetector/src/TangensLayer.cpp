#include "TangensLayer.h"

#include <cmath>

namespace {

constexpr double INPUT_SCALE = 0.66666666;  // Not 2 / 3: networks were trained with these digits.
constexpr double OUTPUT_SCALE = 1.7159;
constexpr double QUARTIC_WEIGHT = 1.41645;

}  // namespace

void TangensLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    top_ = bottomBlob();
    for (float& value : top_) {
        const float scaled = static_cast<float>(value * INPUT_SCALE);
        value = static_cast<float>(OUTPUT_SCALE * approxTanh(scaled));
    }
}

float TangensLayer::approxTanh(float x) {
    const double square = x * x;
    const double divisor = std::abs(x) + 1.0 + square + square * (square * QUARTIC_WEIGHT);
    const float magnitude = static_cast<float>(1.0 - 1.0 / divisor);
    return x < 0 ? -magnitude : magnitude;
}
