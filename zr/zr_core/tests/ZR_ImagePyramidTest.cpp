#include "ZR_ImagePyramid.h"

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Halving.h"
#include "ZR_SkipSampling.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Pyramid, SamplesEachLayerFromTheOctaveBelowIt) {
    const Image source = randomImage(Size(320, 240), COLOR_MODE_MONO);
    ImagePyramid pyramid;
    pyramid.init(20, 1, 1.2f);
    pyramid.compute(source, true);
    EXPECT_EQ(pyramid.getMono(0).data(), source.data());
    const std::pair<int, Size> sizes[] = {{1, {266, 199}}, {8, {74, 55}}, {19, {10, 7}}};
    for (const auto& [layer, size] : sizes) {
        EXPECT_EQ(pyramid.getMono(layer).size(), size);
    }
    Image octave;
    Image expected;
    scaleHalfImage(source, octave);
    zoomSkipImage(octave, expected, pyramid.zoomAtLayer(4) / 2);
    EXPECT_SAME_BYTES(pyramid.getMono(4), expected);

    EXPECT_EQ(pyramid.layerAtZoom(0.5f), 0);
    EXPECT_EQ(pyramid.layerAtZoom(1.1f), 1);
    EXPECT_EQ(pyramid.layerAtZoom(1000), 19);
    pyramid.init(2, 2, 1.2f);
    EXPECT_EQ(pyramid.layerAtZoom(1), -4);
}

TEST(Pyramid, HalvesOnlyInsideTheRectangleAndSnapsToAnOctave) {
    ImagePyramid pyramid;
    pyramid.init(1, 1.98f, 1.2f);
    pyramid.computeMonoLayer(uniformImage(Size(6, 2), COLOR_MODE_MONO, 5), 0, Rect(0, 0, 2, 2),
                             false);
    pyramid.compute(uniformImage(Size(6, 2), COLOR_MODE_MONO, 6), false);
    EXPECT_EQ(pyramid.zoomAtLayer(0), 2);
    EXPECT_EQ(elementsOf(pyramid.getMono(0)), (Bytes{5, 0, 0}));

    ImagePyramid other;
    other.swap(pyramid);
    other.init();
    EXPECT_EQ(other.zoomAtLayer(0), 1.98f);
    other.computeMonoLayer(uniformImage(Size(6, 2), COLOR_MODE_MONO, 7), 0, Rect(4, 0, 6, 2),
                           false);
    EXPECT_EQ(elementsOf(other.getMono(0)), (Bytes{5, 0, 7}));
}

TEST(Pyramid, NeverWritesToAViewedSourceAndStopsShrinkingAThinOne) {
    const Image first = monoImage(1, {1, 2, 3});
    ImagePyramid pyramid;
    pyramid.init(5, 1, 1.5f);
    pyramid.compute(first, true);
    pyramid.init();
    pyramid.compute(monoImage(1, {4, 5, 6}), false);
    EXPECT_EQ(elementsOf(first), (Bytes{1, 2, 3}));
    EXPECT_EQ(elementsOf(pyramid.getMono(4)), (Bytes{4, 5, 6}));
}

TEST(Pyramid, RejectsNegativeAndEndlessLayerCounts) {
    ImagePyramid pyramid;
    EXPECT_ASSERTION(pyramid.computeMonoLayer(Image(), 0, true), "Not inited pyramid");
    pyramid.init(3, 1, 1.2f);
    EXPECT_ASSERTION(pyramid.init(-2, 1, 1.2f), "numlevels must be >= 1");
    EXPECT_ASSERTION(pyramid.init(2000000000, 1, 1.2f), "too many levels");
    EXPECT_ASSERTION(pyramid.init(1, 0.5f, 1.2f), "start must be >= 1");
    EXPECT_ASSERTION(pyramid.init(1, 1, 1), "step must be > 1, 1");
    EXPECT_ASSERTION(pyramid.zoomAtLayer(3), "Layer out of bounds: 3");
    EXPECT_EQ(pyramid.numLayers(), 3u);
}

}  // namespace
}  // namespace ZR
