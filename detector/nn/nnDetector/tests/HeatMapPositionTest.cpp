/*
 * Checks how heat maps become points: for each map the layer gives x, y and a strength, measured
 * around the strongest cell and carried over to patch coordinates. Maps are either added one by
 * one with their place in the patch, or taken from the bottom's channels on the first pass of a
 * layer built with a scale. The later tests follow that second way: the first accepted pass
 * settles the number and size of the maps, and clones, records and generated source must keep
 * them.
 */
#include <cmath>
#include <map>

#include "LayerTesting.h"
#include "TestAllocations.h"

namespace {

using namespace Testing;

/// Square maps of zeros with the given values at flat indices.
Blob sparseMaps(int count, int side, const std::map<int, float>& cells) {
    Floats values(count * side * side);
    for (const auto& [index, value] : cells) {
        // The index runs on through the maps: with a side of 8, 63 is the last cell of the first
        // map and 64 the first cell of the second.
        values[index] = value;
    }
    return makeBlob(1, count, side, side, values);
}

// No maps are added here; the layer learns them from its first pass.
HeatMapPosition wholePatchDecoder(const ZR::Size& patchSize) {
    HeatMapPosition layer("x", 1, 1);
    layer.setPatchSize(patchSize);
    return layer;
}

TEST(HeatMapPosition, GivesTheCentroidAroundTheFirstStrongestCell) {
    // In the first case, cells 19 and 20 are x = 3 and 4 in row 2, so x is (3 * 0.5 + 4 * 0.25) /
    // 0.75 = 10/3. The strength is the sum in steps of 1/256, 128 + 64, over the 25 cells of a 5 x
    // 5 window; in a corner only 9 cells remain. 0.501 and 0.502 both come to 128, so the first
    // wins. In the last case 0.003 is below one step and counts as zero, like the negative and NaN
    // cells.
    const struct {
        std::map<int, float> cells;
        Floats expected;
    } cases[] = {{{{19, 0.5}, {20, 0.25}}, {10 / 3.0f, 2, 192 / 25.0f}},
                 {{{0, 1}}, {0, 0, 255 / 9.0f}},
                 {{{0, 0.501f}, {63, 0.502f}}, {0, 0, 128 / 9.0f}},
                 {{{0, 1.5}, {63, INFINITY}}, {7, 7, 255 / 9.0f}},
                 {{{9, 0.003f}, {10, -5}, {11, NAN}}, {0, 0, 0}}};
    for (const auto& [cells, expected] : cases) {
        EXPECT_BLOB(run(wholePatchDecoder({8, 8}), {sparseMaps(1, 8, cells)}),
                    makeBlob(1, 1, 1, 3, expected), 1e-4f);
    }
}

TEST(HeatMapPosition, RefusesMapImagesWithoutPixels) {
    ZR::Image header;
    // The header gives the image a size but no pixels, so checking the size alone would let it
    // through.
    header.createHeader({8, 8}, ZR::COLOR_MODE_MONO);
    const Floats values(64);
    ZR::PointF point;
    float result[3];
    const HeatMapPosition layer = wholePatchDecoder({8, 8});
    EXPECT_ASSERTION(HeatMapPosition::denormHeatMap(values.data(), header),
                     "heatMap has no pixels");
    EXPECT_ASSERTION(layer.heatMapToResult(header, {}, point, result), "heatMap has no pixels");
    EXPECT_ASSERTION(layer.searchPairPoints(point, point, header), "secondHeatMap has no pixels");
}

TEST(HeatMapPosition, PlacesMapsInThePatchByItsWidth) {
    HeatMapPosition layer("x");
    EXPECT_ASSERTION(layer.addHeatmap({8, 8}, ZR::Rect(0, 0, 4, 4)), "Size(0, 0) == Size(0, 0)");
    layer.setPatchSize({64, 100});
    layer.addHeatmap({8, 8}, ZR::Rect(16, 16, 48, 48));
    layer.addHeatmap({8, 8}, ZR::Rect(0, 36, 64, 100));
    // The first map covers 32 patch pixels with 8 cells, 4 per cell, so cell 7 is centred at 16 +
    // 7.5 * 4 - 0.5 = 45.5. The second has 8 per cell and starts at y = 36, giving 3.5 and 39.5.
    EXPECT_BLOB(run(layer, {sparseMaps(2, 8, {{63, 1}, {64, 1}})}),
                makeBlob(1, 2, 1, 3, {45.5, 45.5, 255 / 9.0f, 3.5, 39.5, 255 / 9.0f}), 1e-4f);
    EXPECT_ASSERTION(run(layer, {sparseMaps(1, 8, {})}), "128 != 64");
}

TEST(HeatMapPosition, ARegionChoosesTwoPointsTogether) {
    Blob maps = makeBlob(1, 2, 1, 6, {0, 200, 0, 0, 150, 0, 0, 0, 0, 100, 0, 250});
    for (float& value : maps) {
        value /= 256;
    }
    HeatMapPosition layer = wholePatchDecoder({6, 1});
    EXPECT_BLOB(run(layer, {maps}), makeBlob(1, 2, 1, 3, {1, 0, 50, 4.4286f, 0, 116.667f}), 1e-3f);
    layer.setRegion({1, 0, 3, 1});
    // Without a region each map gives its own peak, cells 1 and 5. With it the first map moves to
    // its weaker cell 4: the peak at 5 is one cell from 4 but four from 1, and 150 with 250
    // outdoes 200 with 100.
    EXPECT_BLOB(run(layer, {maps}), makeBlob(1, 2, 1, 3, {4, 0, 37.5, 4.4286f, 0, 116.667f}),
                1e-3f);
    // The passes above have already set up the buffers, so another one must need no new memory.
    EXPECT_EQ(countAllocations([&] { layer.forward(); }), 0u);

    float result[3];
    EXPECT_ASSERTION(layer.computeRegionPosition(maps.data(), result, {}, {6, 1}, 1),
                     "first heat map of the pair is missing");
}

TEST(HeatMapPosition, ScaledLayerCanBeStoredOnlyAfterItsFirstPass) {
    EXPECT_ASSERTION(HeatMapPosition("x", 1, 2), "scaleX != scaleY");
    HeatMapPosition layer = wholePatchDecoder({8, 8});
    // Before the first pass the layer has no maps yet, so there is nothing complete to store.
    EXPECT_ASSERTION(recordOf(layer), "0 != 1");
    EXPECT_ASSERTION(sourceOf(layer), "0 != 1");
    run(layer, {sparseMaps(2, 4, {})});
    EXPECT_TRUE(*readLayer("HeatMapPosition", recordOf(layer), NN_NEWEST_VERSION) == layer);
    EXPECT_ASSERTION(run(HeatMapPosition("x"), {sparseMaps(1, 4, {})}), "has no heat maps");
}

TEST(HeatMapPosition, ScaledLayerRefusesMapsOfAnotherSizeThanItsFirst) {
    HeatMapPosition layer = wholePatchDecoder({8, 8});
    // A peak alone at cell (1, 2) of the first map.
    const Blob square = sparseMaps(2, 4, {{9, 1}});
    const Blob points = makeBlob(1, 2, 1, 3, {2.5f, 4.5f, 255 / 16.0f, 0, 0, 0});
    EXPECT_BLOB(run(layer, {square}), points);
    // The same 32 values in maps of another shape. A check of the total alone would accept them
    // and place the points wrongly.
    const Blob wide = makeBlob(1, 2, 2, 8, valuesOf(square));
    const ZR::SharedPtr<BaseLayer> clone = layer.clone();
    for (BaseLayer* decoder : {static_cast<BaseLayer*>(&layer), clone.get()}) {
        EXPECT_ASSERTION(run(*decoder, {wide}),
                         "2 maps of Size(4, 4) since its first pass, not 2 "
                         "of Size(8, 2)");
        EXPECT_ASSERTION(run(*decoder, {makeBlob(1, 1, 4, 8, valuesOf(square))}), "not 1 of");
    }
    EXPECT_BLOB(run(layer, {square}), points);
    EXPECT_ASSERTION(layer.computeMultiPosition(wide), "not 2 of Size(8, 2)");
}

TEST(HeatMapPosition, ScaledLayerFixesItsMapsOnlyFromATakenPassAndKeepsThemStored) {
    // A peak alone at cell (1, 2) of the first map.
    const Blob square = sparseMaps(2, 4, {{9, 1}});
    const Blob wide = makeBlob(1, 2, 2, 8, valuesOf(square));
    const Blob wideFresh = run(wholePatchDecoder({8, 8}), {wide});

    HeatMapPosition refused = wholePatchDecoder({8, 8});
    // Two items hold twice the values of the maps. This refused pass must not settle the size at 4
    // x 4, which the next line shows by running 8 x 2 maps as a new layer would.
    EXPECT_ASSERTION(run(refused, {makeBlob(2, 2, 4, 4, Floats(64))}), "32 != 64");
    EXPECT_BLOB(run(refused, {wide}), wideFresh);

    HeatMapPosition layer = wholePatchDecoder({8, 8});
    run(layer, {square});
    const auto loaded = readLayer("HeatMapPosition", recordOf(layer), NN_NEWEST_VERSION);
    EXPECT_TRUE(*loaded == layer);
    // An older record cannot say that the maps are the bottom's channels.
    std::ostringstream older;
    ZR::ArchiveO archive(older);
    archive.setVersion(NN_CLASSIFIER_VERSION);
    EXPECT_ASSERTION(layer.serialize(archive), "cannot record");
    EXPECT_ASSERTION(run(*loaded, {wide}), "since its first pass, not 2 of Size(8, 2)");
    EXPECT_BLOB(run(*loaded, {square}), makeBlob(1, 2, 1, 3, {2.5f, 4.5f, 255 / 16.0f, 0, 0, 0}));

    // Generated source builds it so.
    EXPECT_CONTAINS(sourceOf(layer), "    heatMapPosition.fixMapsAsChannels();\n");
    HeatMapPosition generated("x");
    generated.setPatchSize({8, 8});
    // The call needs maps that were already added and share one size, so it has to come after
    // addHeatmap().
    EXPECT_ASSERTION(generated.fixMapsAsChannels(), "no maps of one size");
    generated.addHeatmap({4, 4}, ZR::RelativeLocation(1, {}, 0, 0, 0));
    generated.addHeatmap({4, 4}, ZR::RelativeLocation(1, {}, 0, 0, 0));
    generated.fixMapsAsChannels();
    EXPECT_TRUE(generated == layer);
    EXPECT_ASSERTION(run(generated, {wide}), "not 2 of Size(8, 2)");

    // Maps added one by one take any bottom that they fill.
    HeatMapPosition added("x");
    added.setPatchSize({8, 8});
    added.addHeatmap({4, 4}, ZR::RelativeLocation(1, {}, 0, 0, 0));
    added.addHeatmap({4, 4}, ZR::RelativeLocation(1, {}, 0, 0, 0));
    // The maps are the same, but without fixMapsAsChannels() the layer is not bound to their
    // shape, and that difference counts in the comparison.
    EXPECT_FALSE(added == layer);
    EXPECT_EQ(sourceOf(added).find("fixMapsAsChannels"), std::string::npos);
    EXPECT_BLOB(run(*readLayer("HeatMapPosition", recordOf(added)), {wide}), run(added, {wide}));
}

}  // namespace
