/*
 * Checks how DetectorData prepares a frame and maps results back: the mono copies of the current
 * and previous frame, the data computed inside a rectangle, and the way from preprocessed to input
 * coordinates. The first test carries one object through several frames, so the order of its calls
 * matters.
 */
#include "DetectorData.h"

#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_FileUtils.h"
#include "ZR_IntegralImage.h"

namespace {

using namespace Testing;
using namespace ZR;

TEST(DetectorData, KeepsCopiesOfThisFrameAndTheOneBefore) {
    const Image first = randomImage({6, 4}, COLOR_MODE_MONO);
    const Image second = randomImage({8, 4}, COLOR_MODE_BGR);
    DetectorData data;
    data.computeBase(first);
    EXPECT_NE(data.mono.data(), first.data());
    // With no earlier frame yet, the first one also serves as the previous one.
    EXPECT_SAME_BYTES(data.prevMono, first);

    data.computeBase(second);
    Image mono;
    Image rgb;
    toMono(second, mono);
    toRgb(second, rgb);
    EXPECT_SAME_BYTES(data.prevMono, first);
    EXPECT_SAME_BYTES(data.getImage(COLOR_MODE_MONO), mono);
    EXPECT_SAME_BYTES(data.getImage(COLOR_MODE_RGB), rgb);
    // BGR comes back as the frame's own memory, not as a copy.
    EXPECT_EQ(data.getImage(COLOR_MODE_BGR).data(), second.data());

    EXPECT_ASSERTION(data.getImage(COLOR_MODE_YUV), "unsupported color mode: COLOR_MODE_YUV");
    EXPECT_ASSERTION(data.computeBase(rgb), "unsupported color mode: COLOR_MODE_RGB");
    // The right edge 7 lies past the width of 6. The loop below still finds the second frame's
    // mono, so this refusal replaced nothing either.
    EXPECT_ASSERTION(data.compute(first, Rect(0, 0, 7, 4)), "is out of Rect(0, 0, 6, 4)");
    // A frame without pixels, before it replaces either copy.
    const Image previous = data.prevMono;
    for (const ColorMode mode : {COLOR_MODE_MONO, COLOR_MODE_BGR}) {
        Image header;
        header.createHeader(first.size(), mode);
        EXPECT_ASSERTION(data.computeBase(header), "image has no pixels");
        EXPECT_ASSERTION(data.compute(header, header.rect()), "image has no pixels");
        EXPECT_SAME_BYTES(data.prevMono, previous);
        EXPECT_SAME_BYTES(data.getImage(COLOR_MODE_MONO), mono);
    }
}

TEST(DetectorData, ComputesInsideARectangleAndReleasesForAnEmptyOne) {
    const Image frame = uniformImage({48, 36}, COLOR_MODE_MONO, 3);
    const Rect rect(4, 4, 24, 14);
    DetectorData data;
    data.setPyramidParameters(1, 2);
    data.compute(frame, rect);
    // 20 by 10 pixels of value 3 sum to 600.
    EXPECT_EQ(boxSum(data.integral, rect), 600u);
    EXPECT_EQ(data.rmctPyramid.getRmct(0).size(), frame.size());

    const TempDirectory directory;
    data.save(directory.path(), ".pgm");
    EXPECT_TRUE(isFileExists(directory.path("integral.pgm")));
    EXPECT_TRUE(isFileExists(directory.path("rmctPyramid/rmct_1.pgm")));

    data.compute(Rect());
    EXPECT_FALSE(data.integral.isCreated());
    // The pyramid parameters outlast the release of the data.
    EXPECT_FLOAT_EQ(data.rmctPyramid.zoomAtLayer(1), 1.2f);
    EXPECT_ASSERTION(data.setPyramidParameters(1, -1), "-1 < 0");
}

TEST(DetectorData, MapsALocationBackThroughThePreprocessing) {
    // Each row maps the first row's location back from a preprocessed image of 100 by 60. In the
    // last row the flip turns x into 100 - 30 = 70, then the quarter turn takes (70, 10) to (10,
    // 100 - 70) = (10, 30). A quarter turn swaps width and height, a flip swaps the side, and the
    // angle stays 15.
    const struct {
        int zoom;
        int angle;
        bool flip;
        ObjectLocation expected;
    } cases[] = {
        {1, 0, false, {{30, 10}, {8, 6}, 15, Side::RIGHT}},
        {2, 0, true, {{140, 20}, {16, 12}, 15, Side::LEFT}},
        {1, 90, false, {{50, 30}, {6, 8}, 15, Side::RIGHT}},
        {1, -90, true, {{10, 30}, {6, 8}, 15, Side::LEFT}},
    };
    DetectorData data;
    data.mono.create({100, 60}, COLOR_MODE_MONO);
    for (const auto& [zoom, angle, flip, expected] : cases) {
        data.preprocessingZoom = zoom;
        data.preprocessingAngle = angle;
        data.preprocessingFlip = flip;
        const ObjectLocation input = data.getInputLocationState(cases[0].expected);
        EXPECT_NEAR(input.center.x, expected.center.x, 1e-3) << angle;
        EXPECT_NEAR(input.center.y, expected.center.y, 1e-3) << angle;
        EXPECT_EQ(input.size, expected.size);
        EXPECT_EQ(input.angle, expected.angle);
        EXPECT_EQ(input.side, expected.side);
    }
    // Only quarter turns can be mapped: 100 leaves 10 over a multiple of 90.
    data.preprocessingAngle = 100;
    EXPECT_ASSERTION(data.getInputLocationState({}), "10 != 0");
}

}  // namespace
