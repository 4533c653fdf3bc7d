/*
 * Follows a detector from the hand sizes it is given to the frame it searches. The hand sizes fix
 * the scale and the number of pyramid layers, and setData then turns a frame and an angle into the
 * shrunk work image. The tests read both back through scale, workData and workImage, and run whole
 * searches through detectIn. Detectors are local to their tests, so nothing carries over from one
 * test to the next.
 */
#include "KetrelDetector.h"

#include <cmath>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;
using namespace ZR;

unsigned int layersOf(const KetrelDetector& detector) {
    return detector.workData().rmctPyramid.numLayers();
}

DetectorResult detectIn(KetrelDetector& detector, const Image& frame) {
    DetectorData data;
    data.mono.createRef(frame);
    // The result starts out filled, so a search that finds nothing has to clear both the name and
    // the location.
    DetectorResult result("left over", ObjectLocation({0, 0, 9, 9}));
    detector.detect(data, DetectRegion(), result);
    return result;
}

TEST(KetrelDetector, HandSizesSetTheScaleAndTheLayers) {
    KetrelDetector detector;
    EXPECT_EQ(detector.scale(), 1);
    EXPECT_EQ(layersOf(detector), 23u);

    detector.setHandSizes(45, 150);
    // The scale is the smallest hand size over a base of 15: 45 / 15 = 3.
    EXPECT_EQ(detector.scale(), 3);
    EXPECT_EQ(layersOf(detector), 7u);

    const LogCapture log;
    detector.setHandSizes(14.5f, 100);
    EXPECT_EQ(log.text(), "Warning: minHandSize < 15: 14.5\n");
    // 14.5 / 15 would be below 1 and enlarge the frame, so the scale stops at 1.
    EXPECT_EQ(detector.scale(), 1);
    EXPECT_EQ(layersOf(detector), 10u);
}

TEST(KetrelDetector, RefusesHandSizesThatGiveNoPyramid) {
    KetrelDetector detector;
    detector.setHandSizes(45, 150);
    // NAN compares false with any number, so a check written only as "size <= 0" would let it
    // through.
    for (const float bad : {0.0f, -20.0f, INFINITY, NAN}) {
        EXPECT_ASSERTION(detector.setHandSizes(bad, 100), "bad hand sizes");
        EXPECT_ASSERTION(detector.setHandSizes(20, bad), "bad hand sizes");
    }
    EXPECT_ASSERTION(detector.setHandSizes(90, 20), "no layer");
    EXPECT_ASSERTION(detector.setHandSizes(30, 30), "no layer");
    // A refused call changes nothing, so the search does not depend on what came before it.
    EXPECT_EQ(detector.scale(), 3);
    EXPECT_EQ(layersOf(detector), 7u);

    detector.setDefaultHandSizes();
    EXPECT_EQ(detector.scale(), 1);
    EXPECT_EQ(layersOf(detector), 23u);
}

TEST(KetrelDetector, WorkImageIsTheShrunkFrameTurnedUpright) {
    // Bright on the right, which is "up" for a camera at 270 degrees.
    Image frame = uniformImage({320, 240}, COLOR_MODE_MONO, 0);
    forEachRow(
        Rect(200, 0, 320, 240), [](int n, uchar* row) { std::fill_n(row, n, 200); }, frame);
    // A hand size of 30 halves the frame to 160 x 120, and the work image is 1.4 times as wide:
    // 224. At 270 degrees the sides swap before the widening, so 208 becomes 291 wide and 277
    // becomes the height.
    const struct {
        float minHandSize;
        float degrees;
        Size size;
        int top;
        int right;
    } cases[] = {
        {17.279f, 0, {387, 208}, 0, 200},
        {17.279f, 270, {291, 277}, 200, 0},
        {30, 0, {224, 120}, 0, 200},
    };
    KetrelDetector detector;
    for (const auto& [minHandSize, degrees, size, top, right] : cases) {
        detector.setHandSizes(minHandSize, 100);
        detector.setData(frame, degreeToRadian(degrees));
        const Image& work = detector.workImage();
        ASSERT_EQ(work.size(), size);
        EXPECT_EQ(*work.data(size.width / 2, 10), top);
        EXPECT_EQ(*work.data(size.width - 10, size.height / 2), right);
    }
    EXPECT_ASSERTION(detector.setData(Image({4, 4}, COLOR_MODE_BGR), 0),
                     "have COLOR_MODE_BGR, but need COLOR_MODE_MONO");
    Image header;
    header.createHeader({64, 48}, COLOR_MODE_MONO);
    EXPECT_ASSERTION(detector.setData(header, 0), "currentFrame has no pixels");
}

TEST(KetrelDetector, NeverWritesIntoAnEarlierFrame) {
    const Image earlier = randomImage({32, 24}, COLOR_MODE_MONO);
    const Image original = earlier;
    KetrelDetector detector;
    detector.setData(earlier, 0);
    detector.setHandSizes(30, 100);
    // The second frame differs in size and scale, so a work buffer still tied to the first frame's
    // pixels would show up as changed bytes.
    detector.setData(randomImage({64, 48}, COLOR_MODE_MONO, 2), 0);
    EXPECT_SAME_BYTES(earlier, original);
}

TEST(KetrelDetector, SearchesEveryThirdFrameOfAnEmptyScene) {
    KetrelDetector detector;
    std::vector<int> searched;
    for (uchar grey = 1; grey <= 5; ++grey) {
        const DetectorResult result =
            detectIn(detector, uniformImage({64, 48}, COLOR_MODE_MONO, grey));
        EXPECT_FALSE(result.location.isSet());
        EXPECT_EQ(result.name, "");
        searched.push_back(*detector.workData().mono.data());
    }
    // The first pixel of the work data keeps the grey of the last frame searched, so this list
    // shows searches at frames 1 and 4 only.
    EXPECT_EQ(searched, (std::vector<int>{1, 1, 1, 4, 4}));
}

TEST(KetrelDetector, SearchesFramesOfAnyShapeWithinTheirBounds) {
    for (const Size size : {Size(1, 1), Size(2, 90), Size(90, 3), Size(37, 36), Size(83, 71)}) {
        const GuardedImage frame(randomImage(size, COLOR_MODE_MONO));
        // 5000 gives a scale of 333, which shrinks even the longest side here, 90, to less than
        // one pixel.
        for (const float minHandSize : {15.0f, 17.0f, 31.0f, 5000.0f}) {
            for (const float angle : {0.0f, 0.8f}) {
                KetrelDetector detector;
                detector.setHandSizes(minHandSize, 30000);
                detector.setAngle(angle);
                EXPECT_NO_THROW(detectIn(detector, frame)) << size << " " << minHandSize;
            }
        }
    }
}

}  // namespace
