#include "ZR_RmctPyramid.h"

#include "TestAllocations.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_RmctTransform.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(RmctPyramid, CodesEachLayerOfItsOwnCopyAndThenAllocatesNothing) {
    const Image frame = randomImage(Size(80, 60), COLOR_MODE_MONO);
    RmctPyramid pyramid;
    pyramid.init(8, 1, 1.2f);
    pyramid.setMono(randomImage(frame.size(), COLOR_MODE_MONO, 2));
    pyramid.compute();
    const RmctPyramid before = pyramid;

    const auto nextFrame = [&] {
        pyramid.setMono(frame);
        pyramid.compute(frame.rect());
    };
    EXPECT_EQ(countAllocations(nextFrame), 0u);
    EXPECT_FALSE(pyramid == before);
    for (int layer = 0; layer < 8; ++layer) {
        Image expected;
        computeRmct(pyramid.getMono(layer), expected);
        Image inner;
        inner.createRef(expected, Rect(0, 0, expected.width() - 1, expected.height() - 1));
        Image actual;
        actual.createRef(pyramid.getRmct(layer), inner.rect());
        EXPECT_SAME_BYTES(actual, inner);
    }

    const RmctPyramid computed = pyramid;
    pyramid.freeMemory();
    EXPECT_FALSE(pyramid.getRmct(0).isCreated());
    pyramid.compute();
    EXPECT_TRUE(pyramid == computed);
}

TEST(RmctPyramid, CodesInsideTheRectangleWhatTheWholeFrameGives) {
    const Image frame = randomImage(Size(320, 240), COLOR_MODE_MONO, 4);
    RmctPyramid whole;
    whole.init(24, 1, 1.05f);
    whole.setMono(frame);
    whole.compute();
    for (const Rect& rect : {Rect(37, 31, 320, 240), Rect(0, 0, 123, 97), Rect(61, 45, 251, 185)}) {
        RmctPyramid part;
        part.init(24, 1, 1.05f);
        part.setMono(frame);
        part.compute(rect);
        for (int layer = 0; layer < 24; ++layer) {
            SCOPED_TRACE(testing::Message() << rect << " layer " << layer);
            const Image& expected = whole.getRmct(layer);
            const float zoom = whole.zoomAtLayer(layer);
            const auto inLayer = [zoom](int edge, int inward, int layerEdge) {
                const auto scaled = static_cast<int>(static_cast<float>(edge) / zoom);
                // A code beside the rectangle's edge is made from pixels outside it.
                return scaled == layerEdge ? scaled : scaled + inward;
            };
            const Rect inner(inLayer(rect.left, 1, 0), inLayer(rect.top, 1, 0),
                             inLayer(rect.right, -1, expected.width()),
                             inLayer(rect.bottom, -1, expected.height()));
            Image actualPart;
            actualPart.createRef(part.getRmct(layer), inner);
            Image expectedPart;
            expectedPart.createRef(expected, inner);
            EXPECT_SAME_BYTES(actualPart, expectedPart);
        }
    }
}

TEST(RmctPyramid, CentresItsZoomsAndChecksItsLayers) {
    RmctPyramid pyramid;
    pyramid.initRelative(5, 2, 1.2f, 1);
    EXPECT_NEAR(pyramid.zoomAtLayer(2), 2, 1e-5);
    pyramid.initRelative(5, 1.2f, 1.2f, 1);
    EXPECT_EQ(pyramid.zoomAtLayer(0), 1);
    EXPECT_ASSERTION(pyramid.init(5, 1, -1), "Value of step must be positive");
    EXPECT_ASSERTION(pyramid.computeLayer(5), "Number of layer must be positive, layer = 5");
    EXPECT_ASSERTION(pyramid.getRmct(-1), "-1 < 0");
}

TEST(RmctPyramid, DumpsItsLayers) {
    const TempDirectory directory;
    RmctPyramid pyramid;
    pyramid.init(2, 1, 2);
    pyramid.setMono(randomImage(Size(8, 6), COLOR_MODE_MONO));
    pyramid.compute();
    pyramid.save(directory.path("dump"), ".pgm");
    Image loaded;
    loaded.loadPgm(directory.path("dump/rmct_1.pgm"));
    EXPECT_EQ(elementsOf(loaded), elementsOf(pyramid.getRmct(1)));
    EXPECT_CONTAINS(toStr(pyramid),
                    "NumLayers = 2\n    layer #0: Image(Size(8, 6), COLOR_MODE_RMCT");
}

}  // namespace
}  // namespace ZR
