#include <korvex/hox.h>

#include <cstdlib>

#include "DrawnHand.h"
#include "PalmEngine.h"
#include "PalmModels.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Utils.h"

// These tests start from the state at load, so each needs the process that ctest gives it.

namespace {

using namespace Testing;

const ZR::Image& wall() {
    static const ZR::Image frame = uniformImage({320, 240}, ZR::COLOR_MODE_MONO, 90);
    return frame;
}

GreyFrame roomWithHand(float height) {
    GreyFrame frame = drawRoom(320, 240);
    drawHand(frame, {130, 120, height});
    return frame;
}

std::string gestureOfNextFrame(const ZR::uchar* frame = wall().data()) {
    EXPECT_EQ(HOX_ProcessFrame(frame), 1);
    const char* gesture = nullptr;
    HOX_GetGesture(&gesture);
    return gesture;
}

/// Time enough for the pause after a report, and for an old track to end and a new one to begin.
bool findsPalmIn(const GreyFrame& frame) {
    for (int count = 0; count < 12; ++count) {
        if (gestureOfNextFrame(frame.pixels.data()) == "palm") {
            return true;
        }
    }
    return false;
}

TEST(FrameProcessing, AnswersMovingForFiveFramesAfterAJolt) {
    HOX_Init(320, 240);
    HOX_SetCameraAcceleration(0, 9.8f, 0);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(gestureOfNextFrame(), "MOVING");
        EXPECT_EQ(hoxResultData.rect, ZR::Rect());
        EXPECT_EQ(HOX_GetGestureInt(), 0);
    }
    EXPECT_EQ(gestureOfNextFrame(), "");
}

TEST(FrameProcessing, RefusesFramesItCannotView) {
    EXPECT_ASSERTION(gestureOfNextFrame(), "empty rect");
    HOX_Init(320, 240);
    EXPECT_ASSERTION(HOX_ProcessFrame(nullptr), "== NULL");
    HOX_SetRoi(10, 10, 321, 240);
    EXPECT_ASSERTION(gestureOfNextFrame(), "is out of Rect(0, 0, 320, 240)");
    HOX_SetRoi(200, 200, 100, 100);
    EXPECT_ASSERTION(gestureOfNextFrame(), "empty rect");

    HOX_SetRoi(10, 20, 110, 120);
    EXPECT_EQ(gestureOfNextFrame(), "");
    EXPECT_EQ(data.mono.data(), wall().data(10, 20));
    HOX_Release();
    EXPECT_ASSERTION(gestureOfNextFrame(), "is out of Rect(0, 0, 0, 0)");
}

TEST(FrameProcessing, NeverReportsACandidateWhoseVerificationFailed) {
    const GreyFrame frame = roomWithHand(80);
    HOX_Init(320, 240);
    // The detector data has no image in this mode.
    palm_verifier_iter_100000()->setInputColorMode(ZR::COLOR_MODE_YUV);
    const LogCapture log;
    EXPECT_FALSE(findsPalmIn(frame));
    EXPECT_CONTAINS(log.text(), "'{ ketrelDetector.detect(data, detectRegion, result); }' non-");

    palm_verifier_iter_100000()->setInputColorMode(ZR::COLOR_MODE_MONO);
    EXPECT_TRUE(findsPalmIn(frame));
}

TEST(FrameProcessing, GivesUpAPalmThatNewDistancesLeaveNoLayerFor) {
    HOX_Init(320, 240);
    ASSERT_TRUE(findsPalmIn(roomWithHand(110)));
    HOX_SetParameters("--min-distance=60");
    EXPECT_TRUE(findsPalmIn(roomWithHand(56)));
}

TEST(FrameProcessing, TurnsByTheRemainderOfTheCameraAngle) {
    const GreyFrame upright = roomWithHand(80);
    HOX_Init(320, 240);
    // 280 degrees: as a float, 10^9 would be taken for a multiple of 360.
    HOX_SetCameraAngle(1'000'000'000);
    EXPECT_FALSE(findsPalmIn(upright));

    HOX_SetCameraAngle(720);
    ASSERT_TRUE(findsPalmIn(upright));
    int angle = 0;
    HOX_GetResultAngle(&angle);
    EXPECT_LE(std::abs(angle), 30);
}

TEST(FrameProcessing, KeepsTheReferenceOfTheSmoothingOnlyForFramesOfTheSameSizeAndRegion) {
    const ZR::ObjectLocation reference({100, 100}, {50, 50}, 0, ZR::Side::RIGHT);
    const ZR::Image wide = uniformImage({640, 480}, ZR::COLOR_MODE_MONO, 90);
    previousLocationState = reference;
    // No frame yet: the host's reference belongs to the frames that come.
    HOX_Init(160, 120);
    HOX_Init(320, 240);
    gestureOfNextFrame();
    // Nor does a start between frames of one size and region forget it.
    HOX_Init(640, 480);
    HOX_Release();
    HOX_Init(320, 240);
    gestureOfNextFrame();
    EXPECT_EQ(ZR::toStr(previousLocationState), ZR::toStr(ZR::LocationState(reference)));

    HOX_Init(640, 480);
    gestureOfNextFrame(wide.data());
    EXPECT_FALSE(previousLocationState.isSet());

    previousLocationState = reference;
    HOX_SetRoi(0, 0, 320, 240);
    gestureOfNextFrame(wide.data());
    EXPECT_FALSE(previousLocationState.isSet());
}

TEST(FrameProcessing, HasNoPointsAndRefusesNullOutputs) {
    float value = 0;
    EXPECT_EQ(HOX_GetNumPoints(), 0);
    EXPECT_ASSERTION(HOX_GetPoint(0, &value, &value, &value), "0 >= 0");
    EXPECT_ASSERTION(HOX_GetPoint(-1, &value, &value, &value), "-1 < 0");
    EXPECT_ASSERTION(HOX_GetGesture(nullptr), "== NULL");
}

}  // namespace
