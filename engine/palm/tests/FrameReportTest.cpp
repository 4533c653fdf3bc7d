/*
 * Feeds made-up detector results into reportResult and checks what the engine then shows through
 * GetGesture, HOX_GetResultRect and hoxResultData. The tests cover how often a palm is reported,
 * where its rectangle lands in the frame and how smoothing treats small and large moves. Pause,
 * flip, region and smoothing are state shared by the process, so a test runs startAnew before it
 * reports.
 */
#include "../src/FrameReport.h"

#include <gtest/gtest.h>
#include <korvex/hox.h>

#include "PalmEngine.h"

namespace {

using ZR::Rect;

ZR::ObjectLocation locationOf(const Rect& rect) {
    return ZR::ObjectLocation(ZR::toFloat(rect));
}

/// Lets the pause after an earlier report run out.
void startAnew() {
    HOX_Init(480, 360);
    HOX_SetCameraFlip(false);
    for (int frame = 0; frame < 5; ++frame) {
        reportResult(DetectorResult());
    }
}

Rect resultRect() {
    Rect rect;
    HOX_GetResultRect(&rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

TEST(FrameReport, PausesForFiveSearchedFramesWhateverElseHappens) {
    startAnew();
    const DetectorResult palm("palm", locationOf({10, 20, 60, 80}));
    const unsigned char unread = 0;
    std::string reports;
    for (int frame = 0; frame < 13; ++frame) {
        reportResult(frame == 3 ? DetectorResult() : palm);
        reports += std::to_string(GetGesture());
        HOX_SetCameraAcceleration(0, 9.8f, 0);
        HOX_ProcessFrame(&unread);  // "MOVING".
        HOX_Release();
    }
    // Frame 0 reports, frames 1 to 5 are the pause and frame 6 reports again. The empty result at
    // frame 3 counts towards those five like the others.
    EXPECT_EQ(reports, "1000001000001");
}

TEST(FrameReport, MirrorsInsideTheRegionAndMovesIntoTheFrame) {
    startAnew();
    HOX_SetRoi(100, 50, 420, 290);
    HOX_SetCameraFlip(true);
    DetectorResult palm("palm", locationOf({10, 20, 60, 80}));
    palm.location.angle = -29.9f;
    reportResult(palm);
    // The region is 320 wide, so 10 to 60 mirrors to 260 to 310; its corner then adds 100 and 50.
    EXPECT_EQ(resultRect(), Rect(360, 70, 410, 130));
    EXPECT_EQ(hoxResultData.angle, -29);
    EXPECT_EQ(hoxResultData.score, 1);

    reportResult(palm);
    // During the pause the empty rectangle still takes the same path: 320 - 0 + 100 = 420.
    EXPECT_EQ(resultRect(), Rect(420, 50, 420, 50));
    EXPECT_EQ(hoxResultData.score, 0);
}

TEST(FrameReport, SmoothingKeepsAStillRectangleAndGoesHalfwayToAMovedOne) {
    const Rect previous(100, 100, 200, 200);
    const struct {
        Rect found;
        Rect reported;
    } cases[] = {
        {{99, 93, 213, 207}, previous},
        {{112, 100, 212, 200}, {106, 100, 206, 200}},
        {{92, 92, 208, 208}, {96, 96, 204, 204}},
    };
    useSmoothing = true;
    for (const auto& [found, reported] : cases) {
        startAnew();
        EXPECT_FALSE(previousLocationState.isSet());
        previousLocationState = locationOf(previous);
        reportResult(DetectorResult("palm", locationOf(found)));
        EXPECT_EQ(resultRect(), reported);
        // After a move the state holds the found rectangle, not the halfway one such as (100 +
        // 112) / 2 = 106.
        EXPECT_EQ(ZR::truncated(previousLocationState.getRect()),
                  reported == previous ? previous : found);
    }
    useSmoothing = false;
}

}  // namespace
