#include <korvex/hox.h>

#include <cmath>
#include <vector>

#include "PalmEngine.h"
#include "ZR_Statistics.h"

namespace {

/// The share of `averageSpeed` that outlasts a frame.
constexpr float SPEED_DECAY = 0.9f;
constexpr float MOVING_SPEED = 0.6f;

// A device lies on its back when gravity, in m/s^2, is nearly all along z.
constexpr float FLAT_MAX_SIDEWAYS = 4;
constexpr float FLAT_MIN_Z = 8;

float squaredLength(float x, float y, float z) {
    return x * x + y * y + z * z;
}

/// The distance between two such samples is finite too. An infinite `averageSpeed` never decays.
bool isUsableSample(float x, float y, float z) {
    return std::isfinite(squaredLength(4 * x, 4 * y, 4 * z));
}

float medianAngle() {
    std::vector<float> angles(angleHist.size());
    for (uint32_t age = 0; age < angleHist.size(); ++age) {
        angles[age] = angleHist.element(age);
    }
    return ZR::median(angles);
}

}  // namespace

bool checkIsMoving() {
    const float change = std::sqrt(squaredLength(cameraAccel.x - cameraLastAccel.x,
                                                 cameraAccel.y - cameraLastAccel.y,
                                                 cameraAccel.z - cameraLastAccel.z));
    cameraLastAccel = cameraAccel;
    averageSpeed = change * (1 - SPEED_DECAY) + averageSpeed * SPEED_DECAY;
    return averageSpeed > MOVING_SPEED;
}

void HOX_SetCameraAcceleration(float x, float y, float z) {
    if (!isUsableSample(x, y, z)) {
        return;
    }
    cameraAccel = ZR::Point3dF(x, y, z);

    // Then x and y are mostly noise, and the way it was held before is the better guess.
    const bool liesFlat = std::sqrt(squaredLength(x, y, 0)) < FLAT_MAX_SIDEWAYS && z > FLAT_MIN_Z;
    if (liesFlat && angleHist.size() > 0) {
        cameraAngle = medianAngle();
    } else {
        cameraAngle = -static_cast<float>(std::atan2(double{y}, double{x}));
        angleHist.add(cameraAngle);
    }
}
