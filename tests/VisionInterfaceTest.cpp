// The built library and its trained models, driven through the VI_ functions on drawn frames.

#include <korvex/vi.h>

#include <vector>

#include "LoadedLibrary.h"
#include "Reports.h"

namespace Testing {
namespace {

constexpr float FINGERS_RIGHT = 270;
// Placed for a 640 x 480 picture: centre at (220, 260), 160 high, fingers at 270 degrees. The
// mirrored and stereo tests derive their expected positions from these numbers.
constexpr HandPose HAND{220, 260, 160, FINGERS_RIGHT};

/// The picture with its colourless chroma rows below it.
GreyFrame toNv21(const GreyFrame& picture) {
    // NV21 keeps half as many chroma rows as picture rows, so 480 rows become 720. The height
    // passed to `VI_SetFrame` counts both, and the copy leaves the added rows at 128.
    GreyFrame buffer(picture.width, picture.height * 3 / 2, 128);
    std::copy(picture.pixels.begin(), picture.pixels.end(), buffer.pixels.begin());
    return buffer;
}

// Runs one frame through the library and gives nothing when there is no rectangle. The getters
// describe the frame just processed, so they come after `VI_ProcessFrame`. Any report must also be
// a "palm" with a score of exactly 1, which is checked here for each test.
std::optional<Report> look(const GreyFrame& nv21) {
    EXPORTED(VI_SetFrame)(nv21.pixels.data(), nv21.width, nv21.height, 0);
    EXPORTED(VI_ProcessFrame)();
    Report report;
    if (!EXPORTED(VI_GetRect)(&report.left, &report.top, &report.right, &report.bottom, 0)) {
        return std::nullopt;
    }
    const char* gesture = nullptr;
    float score = 0;
    EXPORTED(VI_GetGesture)(&gesture, 0);
    EXPORTED(VI_GetFloat)(&score, 0);
    EXPORTED(VI_GetFloat)(&report.angle, 1);
    EXPECT_STREQ(gesture, "palm");
    EXPECT_EQ(score, 1);
    return report;
}

// Shows one still picture for up to `PATIENCE` frames. That lets a palm from an earlier call be
// lost first, so several calls can follow one `VI_Init`.
std::optional<Report> watch(const HandPose& hand, int width = 640, int height = 480) {
    const GreyFrame nv21 = toNv21(roomWith(hand, width, height));
    return firstReport([&] { return look(nv21); });
}

TEST(VisionInterface, FindsHandsThatPointRightInCameraPixels) {
    EXPORTED(VI_Init)();
    expectReportOf(HAND, watch(HAND));

    const HandPose other{430, 200, 130, FINGERS_RIGHT + 28, true};
    expectReportOf(other, watch(other));
    // 270 - 180 = 90 degrees points the other way, and such a hand must give no report at all.
    EXPECT_FALSE(watch({320, 240, 160, FINGERS_RIGHT - 180}));
}

TEST(VisionInterface, TakesItsFlipAndSizeFromTheParameters) {
    EXPORTED(VI_SetParameter)("camera-flip", "true");
    EXPORTED(VI_Init)();
    // The flip mirrors only the expected centre, 640 - 220 = 420; the expected angle stays 270.
    expectReportOf({640 - HAND.x, HAND.y, HAND.height, HAND.angle}, watch(HAND));

    EXPORTED(VI_Release)();
    EXPORTED(VI_SetParameter)("camera-flip", "false");
    // Half the frame in both directions, 640 x 360 for 1280 x 720, while the report is still
    // expected in pixels of the frame.
    EXPORTED(VI_SetParameter)("size", "Size(640, 360)");
    EXPORTED(VI_Init)();
    const HandPose hand{700, 380, 300, FINGERS_RIGHT};
    expectReportOf(hand, watch(hand, 1280, 720));
}

TEST(VisionInterface, SearchesTheLeftViewOfAStereoPair) {
    EXPORTED(VI_SetParameter)("size", "Size(640, 240)");
    EXPORTED(VI_SetParameter)("split-stereo", "true");
    EXPORTED(VI_Init)();
    // At x = 640 + 220 = 860 the hand lies in the right half of the 1280 columns, which must not
    // be searched. The same hand at 220 is in the left half and must be found.
    EXPECT_FALSE(watch({640 + HAND.x, HAND.y, HAND.height, HAND.angle}, 1280, 480));
    expectReportOf(HAND, watch(HAND, 1280, 480));

    // Buffers whose picture is not twice "size", with NV21 rows.
    for (const auto& [width, height] : {std::pair{2, 3}, {640, 1440}, {640, 720}, {2560, 720}}) {
        // These heights include the chroma rows; the fitting buffer would be 1280 x 720. The one
        // of 640 x 1440 has just as many bytes, so a check of the byte count alone would let it
        // through.
        const std::vector<unsigned char> nv21(width * height, 128);
        EXPORTED(VI_SetFrame)(nv21.data(), width, height, 0);
        EXPECT_THROW(EXPORTED(VI_ProcessFrame)(), const char*) << width << " x " << height;
    }
}

TEST(VisionInterface, ForgetsAPalmOfAnotherSizeAtInit) {
    EXPORTED(VI_Init)();
    const GreyFrame palm = toNv21(roomWith(HAND, 640, 480));
    for (int frame = 0; frame < 13; ++frame) {
        look(palm);
    }
    EXPORTED(VI_SetParameter)("size", "Size(160, 120)");
    EXPORTED(VI_Init)();
    const GreyFrame room = toNv21(drawRoom(320, 240));
    // The room is empty, so a report here could only come from the palm seen before the second
    // `VI_Init`.
    EXPECT_EQ(reportingFrames(PATIENCE, [&] { return look(room); }), std::vector<int>{});
}

TEST(VisionInterface, RefusesAtOnceAParameterThatInitWouldRefuse) {
    EXPORTED(VI_Init)();
    EXPECT_THROW(EXPORTED(VI_SetParameter)("a", "x"), const char*);
    EXPECT_THROW(EXPORTED(VI_SetParameter)("", "x"), const char*);
    EXPECT_THROW(EXPORTED(VI_SetParameter)("camera-flip", "2"), const char*);
    // The refused values must leave nothing behind that makes this call fail or hides the palm.
    EXPORTED(VI_Init)();
    expectReportOf(HAND, watch(HAND));
}

/// Where the picture is too small for any distances. Gives the numbers of the frames that report
/// the palm.
std::vector<int> reportsInATinyPicture() {
    EXPORTED(VI_SetParameter)("size", "Size(80, 60)");
    EXPORTED(VI_SetParameter)("min-distance", "80");
    EXPORTED(VI_Init)();
    // The hand is 136 high in a picture of 120 rows, so it is found only if the largest sizes are
    // searched too.
    const GreyFrame nv21 = toNv21(roomWith({72, 66, 136, FINGERS_RIGHT}, 160, 120));
    return reportingFrames(30, [&] { return look(nv21); });
}

// The first report comes on the second frame and then one every six; the next would be frame 32,
// past the 30 shown.
const std::vector<int> TINY_PICTURE_REPORTS{2, 8, 14, 20, 26};

TEST(VisionInterface, SearchesEverySizeInAPictureTooSmallForTheDistances) {
    EXPECT_EQ(reportsInATinyPicture(), TINY_PICTURE_REPORTS);
}

TEST(VisionInterface, SearchesAPictureTooSmallForTheDistancesAsIfItCameFirst) {
    // The next `VI_Init` applies its distances to this size, and then takes its own size.
    EXPORTED(VI_Init)();
    EXPECT_EQ(reportsInATinyPicture(), TINY_PICTURE_REPORTS);
}

TEST(VisionInterface, WorksAfterRefusedFrames) {
    EXPORTED(VI_Init)();
    // No frame has been set since `VI_Init`, so there is nothing to process.
    EXPECT_THROW(EXPORTED(VI_ProcessFrame)(), const char*);
    EXPECT_THROW(watch(HAND, 320, 240), const char*);
    EXPORTED(VI_SetFrameParameter)("input-frame-part", "a\" --help \"");
    EXPECT_THROW(watch(HAND), const char*);

    // The same call as the refused one, without setting the parameter again: the bad value must
    // not outlive its frame.
    expectReportOf(HAND, watch(HAND));
}

}  // namespace
}  // namespace Testing
