/*
 * Drives the engine through its HOX_ functions and checks the globals that they change: the
 * detector, the distances, the camera angle, the region and the frame paths. HOX_Init supplies the
 * frame size, from which the distances and the field of view are turned into hand sizes for
 * ketrelDetector. HOX_SetParameters repeats that for new values, and HOX_Release ends it. Several
 * expectations are values that hold before any call, which is why the order of calls inside a test
 * matters.
 */
#include "PalmEngine.h"

#include <korvex/hox.h>

#include <climits>

#include "PalmScan.h"
#include "TestLog.h"
#include "ZR_Utils.h"

// These tests start from the state at load, so each needs the process that ctest gives it.

namespace {

using namespace Testing;

// Multiplies the scale back into a hand size, which only works while that size is at least the
// base, since the scale stops at 1.
float minHandSize() {
    return ketrelDetector.scale() * KetrelDetector::BASE_HAND_SIZE;
}

TEST(PalmEngine, DerivesTheHandSizesFromTheFrame) {
    const struct {
        ZR::Size size;
        float expected;
        bool isCalibrated;
    } cases[] = {
        {{320, 240}, 17.28f, true}, {{480, 640}, 34.56f, true},  {{640, 360}, 34.48f, true},
        {{240, 240}, 17.37f, true}, {{300, 200}, 16.82f, false}, {{64000, 48000}, 3455.79f, true},
    };
    for (const auto& [size, expected, isCalibrated] : cases) {
        const LogCapture log;
        HOX_Init(size.width, size.height);
        EXPECT_NEAR(minHandSize(), expected, 0.01) << size;
        // Smallest and largest hand grow together with the frame, so the layers depend on the
        // distances alone, 30 to 100 here.
        EXPECT_EQ(ketrelDetector.workData().rmctPyramid.numLayers(), 7u);
        EXPECT_EQ(log.text(),
                  isCalibrated ? "" : "undefined ratio of camera (using default value)");
    }
    EXPECT_ASSERTION(HOX_Init(-320, -240), "negative frame size");

    // The trainer renders its pictures at this scale.
    HOX_Init(320, 240);
    EXPECT_NEAR(ketrelDetector.scale(), PALM_DEFAULT_FRAME_SCALE, 1e-4);
}

TEST(PalmEngine, TakesParametersOnlyWhileItHasAFrameSize) {
    HOX_SetParameters("--fov-angle=60");
    HOX_Init(320, 240);
    // Without a frame size the parameters are dropped, not kept for the next HOX_Init.
    EXPECT_EQ(fovAngle, 89);

    HOX_SetParameters("--fov-angle=90 --max-distance=50");
    // 400 is the diagonal of 320 x 240, and 2 is twice the tangent of half of 90 degrees, so the
    // result is 33.96.
    EXPECT_NEAR(minHandSize(), 8.49 * 400 / (50 * 2), 1e-3);

    HOX_Release();
    HOX_SetParameters("--max-distance=70");
    HOX_Init(640, 480);
    // The 70 given after the release was dropped, while 50 and 90 degrees outlived it: 8.49 * 800
    // / 100 = 67.92.
    EXPECT_NEAR(minHandSize(), 8.49 * 800 / (50 * 2), 1e-3);
}

TEST(PalmEngine, RefusedParametersChangeNothing) {
    // Some cases put a valid value before the bad one; it must not stick either, so the values are
    // checked as a whole before any is stored.
    const std::pair<const char*, const char*> cases[] = {
        {"--min-distance=50 --max-distance=40", "min-distance = 50, max-distance = 40"},
        {"--fov-angle=60 --max-distance=far", "is not Int"},
        {"--min-distance=0", "must be positive"},
        {"--fov-angle=0", "1 to 179"},
        {"--fov-angle=180", "1 to 179"},
        {"--fov-angle=60 --import=/dev/zero", "/dev/zero: it is not a regular file"},
        {nullptr, "== NULL"},
    };
    HOX_Init(320, 240);
    for (const auto& refusal : cases) {
        EXPECT_ASSERTION(HOX_SetParameters(refusal.first), refusal.second);
        EXPECT_EQ(std::make_tuple(minDistance, maxDistance, fovAngle),
                  std::make_tuple(30, 100, 89));
    }
}

TEST(PalmEngine, TakesTheCameraAngleModuloAFullTurn) {
    // The % operator keeps the sign of its left side, so negative angles need a full turn added:
    // -400 % 360 is -40, which becomes 320. INT_MIN cannot be negated in an int, so it tests that
    // no step tries to.
    const std::pair<int, int> cases[] = {
        {359, 359},           {720, 0},       {-30, 330},     {-400, 320},
        {1'000'000'000, 280}, {INT_MIN, 232}, {INT_MAX, 127},
    };
    for (const auto& [degrees, remainder] : cases) {
        HOX_SetCameraAngle(degrees);
        EXPECT_EQ(cameraAngle, ZR::degreeToRadian(static_cast<float>(remainder))) << degrees;
    }
}

TEST(PalmEngine, OnlyLogsDistancesThatLeaveNoLayer) {
    HOX_Init(320, 240);
    // Distances of 99 and 100 are too close for a single layer; the call logs this and returns
    // normally.
    const LogCapture log;
    HOX_SetParameters("--min-distance=99");
    EXPECT_CONTAINS(log.text(),
                    "during execution of command 'ketrelDetector.setHandSizes(minHandSize, "
                    "maxHandSize)' non-standart exception occured\n");
}

TEST(PalmEngine, SearchesTheSizesOfANewDetectorWhereNoneFits) {
    // At 80 x 60 the diagonal is 100, so the default distances give hands of about 4.3 to 14.4
    // pixels, all below the base size of 15.
    const KetrelDetector fresh;
    // Distances too close together, and a frame too small for the default ones.
    const std::pair<ZR::Size, const char*> cases[] = {
        {{320, 240}, "--min-distance=99"},
        {{80, 60}, "--min-distance=30"},
    };
    for (const auto& [size, parameters] : cases) {
        // Sizes that fit, different from those of a new detector.
        HOX_Init(320, 240);
        HOX_SetParameters("--min-distance=80 --max-distance=100");
        ASSERT_NE(ketrelDetector.scale(), fresh.scale());

        HOX_Init(size.width, size.height);
        HOX_SetParameters(parameters);
        EXPECT_EQ(ketrelDetector.scale(), fresh.scale()) << parameters;
        EXPECT_EQ(ketrelDetector.workData().rmctPyramid.numLayers(),
                  fresh.workData().rmctPyramid.numLayers())
            << parameters;
    }
}

TEST(PalmEngine, FrameParametersReplaceBothPathsAndSilenceUnknownKeys) {
    const LogCapture log;
    HOX_SetFrameParameters("--input-frame-part=\"a b\" --output-frame-part=c --other=1");
    EXPECT_EQ(data.inputFramePart + data.outputFramePart, "a bc");
    HOX_SetFrameParameters("--output-frame-part=d");
    // The call names only the output path, so the input path from the call before has to become
    // empty.
    EXPECT_EQ(data.inputFramePart + data.outputFramePart, "d");
    EXPECT_EQ(log.text(), "");
}

TEST(PalmEngine, ReleaseForgetsTheCameraButNotTheRegion) {
    // The flip is on at load but off after a release, so a second test in the same process would
    // fail here.
    EXPECT_TRUE(isFlip);
    HOX_Init(320, 240);
    HOX_SetCameraAcceleration(0, 9.8f, 0);
    EXPECT_TRUE(checkIsMoving());
    HOX_Release();

    EXPECT_FALSE(isFlip);
    EXPECT_FALSE(checkIsMoving());
    EXPECT_EQ(angleHist.size(), 0u);
    EXPECT_EQ(roi, ZR::Rect(0, 0, 320, 240));
}

}  // namespace
