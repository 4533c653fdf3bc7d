/*
 * Checks how acceleration samples become the camera's roll and its average speed; each test starts
 * with `HOX_Release`, because that state is global.
 */
#include <gtest/gtest.h>
#include <korvex/hox.h>

#include <cmath>

#include "PalmEngine.h"

namespace {

TEST(CameraMotion, RollFollowsGravityAndIsRememberedWhileLyingFlat) {
    HOX_Release();
    HOX_SetCameraAcceleration(0.1f, -0.1f, 9.8f);
    EXPECT_FLOAT_EQ(cameraAngle, ZR::PI / 4);  // Flat, but there is nothing to remember yet.
    HOX_SetCameraAcceleration(9.8f, 0, 0);
    // Sideways is exactly 4, not below it, so this does not count as flat and is remembered.
    HOX_SetCameraAcceleration(0, 4, 9);
    EXPECT_FLOAT_EQ(cameraAngle, -ZR::PI / 2);

    // Flat now: the answer is the median of pi/4, 0 and -pi/2, and nothing is added.
    HOX_SetCameraAcceleration(0, 3.9f, 9);
    EXPECT_EQ(cameraAngle, 0);
    EXPECT_EQ(angleHist.size(), 3u);
}

TEST(CameraMotion, IgnoresSamplesThatWouldPoisonTheAverage) {
    HOX_Release();
    HOX_SetCameraAngle(-90);
    // The last value is finite, but its square overflows a float.
    for (const float bad : {NAN, INFINITY, -1e30f}) {
        HOX_SetCameraAcceleration(1, bad, 1);
        checkIsMoving();
        EXPECT_EQ(averageSpeed, 0);
        EXPECT_FLOAT_EQ(cameraAngle, 1.5f * ZR::PI);
    }
}

}  // namespace
