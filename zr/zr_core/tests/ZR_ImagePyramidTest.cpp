/*
 * Checks how ImagePyramid builds its layers: a source is halved into octaves, and a layer is
 * sampled from the octave below its zoom. Layers can be computed for a rectangle, in which case
 * the pixels outside it are unspecified and the tests compare the inside alone. The pyramid keeps
 * buffers and computed layers between calls, so several tests depend on the order of init, compute
 * and computeMonoLayer.
 */
#include "ZR_ImagePyramid.h"

#include <random>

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
    // Sizes are truncated: 1.2f is slightly more than 1.2, so 240 / 1.2f falls just below 200 and
    // gives 199.
    const std::pair<int, Size> sizes[] = {{1, {266, 199}}, {8, {74, 55}}, {19, {10, 7}}};
    for (const auto& [layer, size] : sizes) {
        EXPECT_EQ(pyramid.getMono(layer).size(), size);
    }
    Image octave;
    Image expected;
    scaleHalfImage(source, octave);
    // Layer 4 has a zoom of 1.2^4, about 2.07, so the half-size octave is sampled with the
    // remaining factor of about 1.04.
    zoomSkipImage(octave, expected, pyramid.zoomAtLayer(4) / 2);
    EXPECT_SAME_BYTES(pyramid.getMono(4), expected);

    EXPECT_EQ(pyramid.layerAtZoom(0.5f), 0);
    // log(1.1) / log(1.2) is about 0.52, which rounds to layer 1.
    EXPECT_EQ(pyramid.layerAtZoom(1.1f), 1);
    EXPECT_EQ(pyramid.layerAtZoom(1000), 19);
    pyramid.init(2, 2, 1.2f);
    // With a start of 2, zoom 1 lies log(0.5) / log(1.2), about -3.8 steps, from layer 0. Callers
    // must expect a negative index here.
    EXPECT_EQ(pyramid.layerAtZoom(1), -4);
}

/// `count` bytes of each value, one after the other.
Bytes runsOf(std::initializer_list<std::pair<size_t, uchar>> runs) {
    Bytes bytes;
    for (const auto& [count, value] : runs) {
        bytes.insert(bytes.end(), count, value);
    }
    return bytes;
}

TEST(Pyramid, HalvesOnlyAroundTheRectangleAndSnapsToAnOctave) {
    // The halving's vector steps keep their places in the octave's row: 16 pixels each.
    ImagePyramid pyramid;
    pyramid.init(1, 1.98f, 1.2f);
    pyramid.computeMonoLayer(uniformImage(Size(96, 2), COLOR_MODE_MONO, 5), 0, Rect(0, 0, 2, 2),
                             false);
    // Layer 0 has been computed already, so this call leaves it as it is and no 6 appears. The 96
    // columns halve to 48, of which the rectangle needed the first 16.
    pyramid.compute(uniformImage(Size(96, 2), COLOR_MODE_MONO, 6), false);
    EXPECT_EQ(pyramid.zoomAtLayer(0), 2);
    EXPECT_EQ(elementsOf(pyramid.getMono(0)), runsOf({{16, 5}, {32, 0}}));

    ImagePyramid other;
    other.swap(pyramid);
    // Without arguments init keeps the settings and buffers but drops the computed state: the zoom
    // goes back from the snapped 2 to 1.98, and the old 5s are still there when the 7s are
    // written.
    other.init();
    EXPECT_EQ(other.zoomAtLayer(0), 1.98f);
    other.computeMonoLayer(uniformImage(Size(96, 2), COLOR_MODE_MONO, 7), 0, Rect(94, 0, 96, 2),
                           false);
    EXPECT_EQ(elementsOf(other.getMono(0)), runsOf({{16, 5}, {16, 0}, {16, 7}}));
}

/// `rect` in the pixels of a layer of `zoom`, as far as it lies inside `image`.
Rect layerPart(const Image& image, const Rect& rect, float zoom) {
    // Edges truncate as layer sizes do: at zoom 2 the rectangle (37, 31, 320, 240) becomes (18,
    // 15, 160, 120). A small rectangle can shrink to nothing, as 5 / 26 gives 0.
    const auto inLayer = [zoom](int edge) {
        return static_cast<int>(static_cast<float>(edge) / zoom);
    };
    const Rect part(inLayer(rect.left), inLayer(rect.top), inLayer(rect.right),
                    inLayer(rect.bottom));
    return part.intersection(image.rect());
}

// An empty part counts as equal and must return early, because createRef refuses an empty
// rectangle.
testing::AssertionResult sameInside(const Image& actual, const Image& expected, const Rect& part) {
    if (part.isEmpty()) {
        return testing::AssertionSuccess();
    }
    Image actualPart;
    actualPart.createRef(actual, part);
    Image expectedPart;
    expectedPart.createRef(expected, part);
    return sameBytes(actualPart, expectedPart);
}

TEST(Pyramid, HoldsTheWholeSourcesLayersInsideTheRectangle) {
    // Zooms up to 26, from every octave: odd edges, the source's edges and tiny rectangles.
    const Image source = randomImage(Size(320, 240), COLOR_MODE_MONO, 3);
    ImagePyramid whole;
    whole.init(26, 1, 1.14f);
    whole.compute(source, true);
    std::vector<Rect> rects = {{37, 31, 320, 240}, {0, 0, 5, 3}, {1, 1, 319, 239}};
    std::mt19937 random(11);
    while (rects.size() < 40) {
        const int left = static_cast<int>(random() % 300);
        const int top = static_cast<int>(random() % 220);
        // The remainders keep the right edge between left + 1 and 320 and the bottom between top +
        // 1 and 240, so a rectangle is neither empty nor outside the source.
        rects.emplace_back(left, top, left + 1 + static_cast<int>(random() % (320 - left)),
                           top + 1 + static_cast<int>(random() % (240 - top)));
    }

    for (const Rect& rect : rects) {
        // A new pyramid for each rectangle keeps pixels computed for an earlier one from hiding a
        // gap.
        ImagePyramid part;
        part.init(26, 1, 1.14f);
        for (int layer = 0; layer < 26; ++layer) {
            SCOPED_TRACE(testing::Message() << rect << " layer " << layer);
            part.computeMonoLayer(source, layer, rect, true);
            ASSERT_EQ(part.zoomAtLayer(layer), whole.zoomAtLayer(layer));
            const Image& expected = whole.getMono(layer);
            ASSERT_EQ(part.getMono(layer).size(), expected.size());
            EXPECT_TRUE(sameInside(part.getMono(layer), expected,
                                   layerPart(expected, rect, whole.zoomAtLayer(layer))));
        }
    }
}

TEST(Pyramid, NeverWritesToAViewedSourceAndStopsShrinkingAThinOne) {
    const Image first = monoImage(1, {1, 2, 3});
    ImagePyramid pyramid;
    pyramid.init(5, 1, 1.5f);
    pyramid.compute(first, true);
    // Layer 0 still views `first` at this point. The next source has the same size, and assigning
    // to a view of equal size writes through it, so the pyramid has to let go of the view first.
    pyramid.init();
    pyramid.compute(monoImage(1, {4, 5, 6}), false);
    EXPECT_EQ(elementsOf(first), (Bytes{1, 2, 3}));
    // Zoom 1.5^4, about 5, would leave a width of 0, so the layer keeps the size of 1 by 3.
    EXPECT_EQ(elementsOf(pyramid.getMono(4)), (Bytes{4, 5, 6}));
}

TEST(Pyramid, RejectsBadLayerCountsAndRectanglesOutsideTheSource) {
    ImagePyramid pyramid;
    EXPECT_ASSERTION(pyramid.computeMonoLayer(Image(), 0, true), "Not inited pyramid");
    pyramid.init(3, 1, 1.2f);
    EXPECT_ASSERTION(pyramid.init(-2, 1, 1.2f), "numlevels must be >= 1");
    EXPECT_ASSERTION(pyramid.init(2000000000, 1, 1.2f), "too many levels");
    EXPECT_ASSERTION(pyramid.init(1, 0.5f, 1.2f), "start must be >= 1");
    EXPECT_ASSERTION(pyramid.init(1, 1, 1), "step must be > 1, 1");
    EXPECT_ASSERTION(pyramid.zoomAtLayer(3), "Layer out of bounds: 3");
    // The refused init calls must leave the three layers of the last valid one.
    EXPECT_EQ(pyramid.numLayers(), 3u);

    pyramid.init(1, 2, 1.2f);
    EXPECT_ASSERTION(pyramid.computeMonoLayer(uniformImage(Size(8, 8), COLOR_MODE_MONO, 1), 0,
                                              Rect(0, 0, 9, 8), true),
                     "roi = Rect(0, 0, 9, 8)");
}

}  // namespace
}  // namespace ZR
