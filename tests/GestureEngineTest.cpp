// The built library and its trained models, driven through the HOX_ functions on drawn frames.

#include <korvex/hox.h>

#include <functional>
#include <string>
#include <vector>

#include "LoadedLibrary.h"
#include "Reports.h"

namespace Testing {
namespace {

constexpr HandPose HAND{110, 130, 80};

void start(int width = 320, int height = 240) {
    EXPORTED(HOX_Init)(width, height);
    EXPORTED(HOX_SetCameraFlip)(false);
}

std::optional<Report> look(const GreyFrame& frame) {
    EXPECT_EQ(EXPORTED(HOX_ProcessFrame)(frame.pixels.data()), 1);
    if (!EXPORTED(HOX_GetGestureInt)()) {
        return std::nullopt;
    }
    int left = 0, top = 0, right = 0, bottom = 0, angle = 0;
    EXPORTED(HOX_GetResultRect)(&left, &top, &right, &bottom);
    EXPORTED(HOX_GetResultAngle)(&angle);
    return Report{float(left), float(top), float(right), float(bottom), float(angle)};
}

std::optional<Report> watch(const GreyFrame& frame) {
    return firstReport([&] { return look(frame); });
}

std::string gestureOf(const GreyFrame& frame) {
    look(frame);
    const char* gesture = nullptr;
    EXPORTED(HOX_GetGesture)(&gesture);
    return gesture;
}

TEST(GestureEngine, FindsEitherHandAtItsPlaceSizeAndAngle) {
    start();
    EXPECT_FALSE(watch(drawRoom(320, 240)));
    for (const HandPose& hand : {HAND, HandPose{230, 110, 56, 0, true}, HandPose{100, 120, 104, 28},
                                 HandPose{220, 130, 72, -28}, HandPose{90, 100, 66, 28, true},
                                 HandPose{210, 120, 96, -28, true}}) {
        SCOPED_TRACE(hand.height);
        expectReportOf(hand, watch(roomWith(hand)));
    }
}

TEST(GestureEngine, FollowsAMovingHandAndReportsItOnEverySixthFrame) {
    start();
    std::vector<int> reported;
    HandPose hand = HAND;
    for (int number = 1; number <= 30; ++number, hand.x += 5) {
        if (const auto report = look(number <= 20 ? roomWith(hand) : drawRoom(320, 240))) {
            reported.push_back(number);
            expectReportOf(hand, report);
        }
    }
    EXPECT_EQ(reported, (std::vector{2, 8, 14, 20}));
}

TEST(GestureEngine, LooksWhereTheCameraAngleSaysUpIs) {
    start();
    for (const int angle : {90, 180, 270, 45}) {
        SCOPED_TRACE(angle);
        const HandPose hand{180, 105, 76, float(angle)};
        EXPORTED(HOX_SetCameraAngle)(angle);
        expectReportOf(hand, watch(roomWith(hand)));
        EXPORTED(HOX_SetCameraAngle)(angle + 180);
        EXPECT_FALSE(watch(roomWith(hand)));
    }
}

TEST(GestureEngine, SearchesOnlyTheRegionAndMirrorsInsideIt) {
    start();
    EXPORTED(HOX_SetRoi)(180, 0, 320, 240);
    EXPECT_FALSE(watch(roomWith(HAND)));

    EXPORTED(HOX_SetRoi)(40, 50, 280, 230);
    expectReportOf(HAND, watch(roomWith(HAND)));

    EXPORTED(HOX_SetCameraFlip)(true);
    expectReportOf({40 + 280 - HAND.x, HAND.y, HAND.height}, watch(roomWith(HAND)));
}

TEST(GestureEngine, MirrorsUnlessToldNotTo) {
    EXPORTED(HOX_Init)(320, 240);
    expectReportOf({320 - HAND.x, HAND.y, HAND.height}, watch(roomWith(HAND)));
}

TEST(GestureEngine, AnswersMovingUntilTheCameraRests) {
    start();
    const GreyFrame frame = roomWith(HAND);
    EXPORTED(HOX_SetCameraAcceleration)(9.8f, 0, 0);
    for (const char* expected :
         {"MOVING", "MOVING", "MOVING", "MOVING", "MOVING", "", "palm", ""}) {
        EXPECT_EQ(gestureOf(frame), expected);
    }
}

TEST(GestureEngine, CanBeStartedAgainAtAnotherSize) {
    for (const auto& [width, height] : {std::pair{320, 240}, {640, 480}, {240, 320}, {640, 360}}) {
        SCOPED_TRACE(width);
        const HandPose hand{0.45f * width, 0.55f * height, 0.25f * std::max(width, height)};
        start(width, height);
        // Each frame is freed before the next: a view that outlives one shows under ASan.
        expectReportOf(hand, watch(roomWith(hand, width, height)));
    }
}

/// Thirteen frames of `palm`, then `restart`. Gives the numbers of the frames of an empty room of
/// `width` x `height` that then report a palm.
std::vector<int> reportsAfter(const GreyFrame& palm, const std::function<void()>& restart,
                              int width = 320, int height = 240) {
    for (int frame = 0; frame < 13; ++frame) {
        look(palm);
    }
    restart();
    const GreyFrame room = drawRoom(width, height);
    return reportingFrames(PATIENCE, [&] { return look(room); });
}

/// A palm at 320 x 240, then `HOX_Init` at `width` x `height`, after `HOX_Release` when `release`
/// is set.
std::vector<int> reportsAfterStartingAgain(int width, int height, bool release) {
    start();
    const auto restart = [&] {
        if (release) {
            EXPORTED(HOX_Release)();
        }
        start(width, height);
    };
    return reportsAfter(roomWith(HAND), restart, width, height);
}

/// A palm searched in the right half of the frame, then `restart`.
std::vector<int> reportsAfterTheRightHalf(const std::function<void()>& restart) {
    start();
    EXPORTED(HOX_SetRoi)(160, 0, 320, 240);
    return reportsAfter(roomWith(HandPose{240, 130, 80}), restart);
}

TEST(GestureEngine, ForgetsAPalmOfAnotherFrameSizeAtInit) {
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release);
        EXPECT_EQ(reportsAfterStartingAgain(160, 120, release), std::vector<int>{});
        EXPECT_EQ(reportsAfterStartingAgain(640, 480, release), std::vector<int>{});
    }
}

// The palm and the smoothing lie in the region's coordinates.
TEST(GestureEngine, ForgetsAPalmOfAnotherRegionOfInterest) {
    const auto wholeFrame = [] { EXPORTED(HOX_SetRoi)(0, 0, 320, 240); };
    EXPECT_EQ(reportsAfterTheRightHalf(wholeFrame), std::vector<int>{});
}

TEST(GestureEngine, ForgetsAPalmOfAnotherRegionOfInterestAtInit) {
    EXPECT_EQ(reportsAfterTheRightHalf([] { start(); }), std::vector<int>{});
}

// The last hit is reported on the frame that misses it. Each needs a process of its own, as a
// palm that is followed on leaves the next at another point of its reports.
TEST(GestureEngine, FollowsAPalmOverInitAtTheSameSize) {
    EXPECT_EQ(reportsAfterStartingAgain(320, 240, false), std::vector<int>{1});
}

TEST(GestureEngine, FollowsAPalmOverReleaseAndInitAtTheSameSize) {
    EXPECT_EQ(reportsAfterStartingAgain(320, 240, true), std::vector<int>{1});
}

// Only a frame of another size or region forgets the palm, not an init that no frame follows.
TEST(GestureEngine, FollowsAPalmOverInitsAtOtherSizesWithoutFrames) {
    start();
    const auto restart = [] {
        start(640, 480);
        start(0, 0);
        start();
    };
    EXPECT_EQ(reportsAfter(roomWith(HAND), restart), std::vector<int>{1});
}

TEST(GestureEngine, DistancesChooseTheSizesThatAreFound) {
    const HandPose near{160, 120, 220};
    start();
    EXPECT_FALSE(watch(roomWith(near)));
    EXPORTED(HOX_SetParameters)("--min-distance=12 --max-distance=40");
    const auto report = watch(roomWith(near));
    ASSERT_TRUE(report);
    expectPlacedOn(near, *report);
    // The default distances end at windows of about 120 pixels. The models take this drawn hand
    // for up to a quarter smaller than it is drawn, more than they do real hands.
    const float height = report->bottom - report->top;
    EXPECT_GT(height, 140);
    EXPECT_LT(height, 1.1f * near.height);
    EXPECT_FALSE(watch(roomWith({160, 120, 50})));
}

/// Where a frame of 80 x 60 leaves no hand size to the default distances. Gives the numbers of the
/// frames that report the palm.
std::vector<int> reportsInATinyFrame() {
    EXPORTED(HOX_Init)(80, 60);
    EXPORTED(HOX_SetParameters)("--min-distance=30 --max-distance=100 --fov-angle=89");
    EXPORTED(HOX_SetCameraFlip)(false);
    const GreyFrame frame = roomWith({36, 33, 68}, 80, 60);
    return reportingFrames(30, [&] { return look(frame); });
}

const std::vector<int> TINY_FRAME_REPORTS{2, 8, 14, 20, 26};

TEST(GestureEngine, SearchesEverySizeInAFrameTooSmallForTheDistances) {
    EXPECT_EQ(reportsInATinyFrame(), TINY_FRAME_REPORTS);
}

TEST(GestureEngine, SearchesAFrameTooSmallForTheDistancesAsIfItCameFirst) {
    EXPORTED(HOX_Init)(320, 240);
    EXPORTED(HOX_SetParameters)("--min-distance=80 --max-distance=100");
    EXPECT_EQ(reportsInATinyFrame(), TINY_FRAME_REPORTS);
}

TEST(GestureEngine, WorksAfterRefusedCalls) {
    const GreyFrame frame = roomWith(HAND);
    EXPECT_THROW(look(frame), const char*);
    start();
    EXPECT_THROW(EXPORTED(HOX_ProcessFrame)(nullptr), const char*);
    EXPECT_THROW(EXPORTED(HOX_SetParameters)("--min-distance=0"), const char*);
    EXPORTED(HOX_SetRoi)(0, 0, 321, 240);
    EXPECT_THROW(look(frame), const char*);

    start();
    expectReportOf(HAND, watch(frame));
}

}  // namespace
}  // namespace Testing
