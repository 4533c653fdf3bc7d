/*
 * Feeds fixed network outputs to the modes that refine a location and compares the resulting box
 * and score with values worked out by hand. Each test hands a table of cases to one shared check,
 * which builds a tracker for the mode and runs it once per case. The starting boxes are upright,
 * turned or mirrored, so the same outputs also show how patch coordinates map into the image. The
 * last test gives each mode one output fewer than it needs and expects a refusal.
 */
#include "TrackerTesting.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;

constexpr ZR::Side::Value LEFT = ZR::Side::LEFT;

// One pixel of the 9 x 5 patch is two of the image, and its centre (4, 2) lies at (50, 40).
const ZR::ObjectLocation UPRIGHT = box(50, 40, 18, 10);
// Patch pixel (7, 1) is 3 right and 1 up of the centre, so 6 and 2 in the image. Upright it lies
// at (56, 38), turned by 90 at (48, 34).
const ZR::ObjectLocation TURNED = box(50, 40, 18, 10, 90);
// Mirroring reverses the x offset, which puts patch pixel (7, 1) at (44, 38).
const ZR::ObjectLocation MIRRORED = box(50, 40, 18, 10, 0, LEFT);

// The score is UNTOUCHED where the outputs hold no confidence for the mode to read.
struct Case {
    ZR::ObjectLocation start;
    Floats outputs;
    ZR::ObjectLocation expected;
    float score;
};

void check(Mode::Value mode, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << mode << " " << c.start << " " << ZR::toStr(c.outputs));
        const Outcome outcome = track(trackerOf(mode, answering(c.outputs)), c.start);
        EXPECT_BOX(outcome.location, c.expected);
        EXPECT_FLOAT_EQ(outcome.score, c.score);
        EXPECT_FALSE(outcome.verified);
    }
}

TEST(NnTrackerLocation, PositionMovesTheCentre) {
    check(Mode::POSITION, {{UPRIGHT, {7, 1}, box(56, 38, 18, 10), UNTOUCHED},
                           {TURNED, {7, 1, 51}, box(48, 34, 18, 10, 90), 0.2f},
                           {MIRRORED, {7, 1, 255}, box(44, 38, 18, 10, 0, LEFT), 1}});
}

TEST(NnTrackerLocation, SquareModesKeepAngleAndSide) {
    check(Mode::REGRESSION_LOCATION,
          {{TURNED, {3, 7, 1}, box(48, 34, 6, 6, 90), UNTOUCHED},
           {MIRRORED, {3, 7, 1}, box(44, 38, 6, 6, 0, LEFT), UNTOUCHED}});
    // The fifth output, 99, has no effect: the square takes its length from the fourth, 3 pixels
    // or 6 in the image.
    check(Mode::LOCATION_SIZE, {{UPRIGHT, {7, 1, 100, 3, 99, 155}, box(56, 38, 6, 6), 0.5f}});
}

TEST(NnTrackerLocation, TwoEndsGiveCentreSizeAndAngle) {
    // The ends are 4.5 pixels apart, so 9 in the image, and their middle x of 3.25 lies 0.75 left
    // of the centre, at 48.5.
    const Floats rightward = {1, 1, 100, 5.5f, 1, 155};
    const Floats downward = {4, 0, 0, 4, 4.5f, 51};
    const Floats upward = {4, 4.5f, 51, 4, 0, 0};
    // An angle of -270 is the same direction as 90. In the last case the ends coincide, which
    // gives a box without size that keeps its angle of 90.
    check(Mode::LOCATION_ANGLE, {{UPRIGHT, rightward, box(48.5f, 38, 9, 5), 0.5f},
                                 {UPRIGHT, downward, box(50, 40.5f, 9, 5, -90), 0.1f},
                                 {UPRIGHT, upward, box(50, 40.5f, 9, 5, -270), 0.1f},
                                 {MIRRORED, downward, box(50, 40.5f, 9, 5, 270, LEFT), 0.1f},
                                 {TURNED, {4, 2, 0, 4, 2, 0}, box(50, 40, 0, 0, 90), 0}});
    // The same ends as above, but the starting angle of 0 survives.
    check(Mode::LOCATION, {{MIRRORED, downward, box(50, 40.5f, 9, 5, 0, LEFT), 0.1f}});
}

TEST(NnTrackerLocation, ZoomIsLimitedToATenthButZoomAngleIsNot) {
    // A growth of 5 is cut to 0.1 and one of -0.3 to -0.1, while a NaN ends up at the upper limit.
    check(Mode::ZOOM, {{UPRIGHT, {0.05f}, box(50, 40, 18.9f, 10.5f), UNTOUCHED},
                       {UPRIGHT, {5, 51}, box(50, 40, 19.8f, 11), 0.2f},
                       {UPRIGHT, {NAN}, box(50, 40, 19.8f, 11), UNTOUCHED},
                       {UPRIGHT, {-0.3f}, box(50, 40, 16.2f, 9), UNTOUCHED}});
    // A growth of 1 doubles the box. The second output is added to the angle in degrees: 90 - 15 =
    // 75.
    check(Mode::ZOOM_ANGLE, {{TURNED, {1, -15}, box(50, 40, 36, 20, 75), UNTOUCHED},
                             {UPRIGHT, {-0.5f, 5, 51}, box(50, 40, 9, 5, 5), 0.2f}});
}

TEST(NnTrackerLocation, SideChangesWhenTheSecondOutputWins) {
    check(Mode::SIDE, {{UPRIGHT, {10, 61}, MIRRORED, 0.2f},
                       {MIRRORED, {10, 61}, UPRIGHT, 0.2f},
                       {box(50, 40, 18, 10, 0, ZR::Side::NONE), {10, 61}, UPRIGHT, 0.2f},
                       {MIRRORED, {61, 10}, MIRRORED, 0.2f},
                       {UPRIGHT, {10, 10}, UPRIGHT, 0}});
}

// The table holds the smallest number of outputs each mode accepts. One fewer leaves ZOOM with an
// empty result.
TEST(NnTrackerLocation, RefusesANetworkWithOneOutputTooFew) {
    const struct {
        Mode::Value mode;
        int outputs;
    } needs[] = {{Mode::POSITION, 2},      {Mode::REGRESSION_LOCATION, 3},
                 {Mode::LOCATION, 6},      {Mode::LOCATION_ANGLE, 6},
                 {Mode::LOCATION_SIZE, 6}, {Mode::ZOOM, 1},
                 {Mode::ZOOM_ANGLE, 2},    {Mode::SIDE, 2}};
    for (const auto& need : needs) {
        EXPECT_ASSERTION(track(trackerOf(need.mode, answering(Floats(need.outputs - 1))), UPRIGHT),
                         "too few outputs for " + ZR::toStr(need.mode));
    }
}

}  // namespace
