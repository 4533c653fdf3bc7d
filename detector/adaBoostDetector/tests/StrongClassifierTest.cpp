/*
 * Tests how one stage of a cascade prepares its features and scores them. A stage is filled with
 * features, its HOG features are placed in the part of the window they are computed for, and
 * activate() fits it to the row lengths and the zoom of the images; then it can score. Copying a
 * stage or adding a feature ends that preparation. Most expected scores rest on a vote table that
 * returns its index minus 128, so a score shows which entry was read.
 */
#include "CascadeTesting.h"
#include "WindowGeometry.h"
#include "ZR_ImageTransform.h"

namespace {

using namespace Testing;

// The layers are a factor of 1.2 apart: 1.2 to the power of 6 is 2.985984. The expected values fit
// the logarithm to base 1.2 plus one half, cut toward zero: 1.1 gives 0.52 + 0.5 = 1.02 and so 1,
// and 0.8 gives -1.22 + 0.5 = -0.72 and so 0.
TEST(ZoomLevel, IsTheNearestPyramidLayer) {
    EXPECT_EQ(zoomLevel(0.8f), 0);
    EXPECT_EQ(zoomLevel(1.09f), 0);
    EXPECT_EQ(zoomLevel(1.1f), 1);
    EXPECT_EQ(zoomLevel(2.985984f), 6);
    EXPECT_EQ(zoomLevel(0.7f), -1);
    EXPECT_EQ(zoomLevel(0.5f), -3);
    // Zero, negative, NaN and infinite zooms have no usable logarithm and must assert instead of
    // yielding some level.
    for (const float zoom : {0.0f, -1.0f, NAN, INFINITY}) {
        EXPECT_ASSERTION(zoomLevel(zoom), "no pyramid layer");
    }
}

TEST(StrongClassifier, ScoresOnlyWhileActivated) {
    const ZR::uchar codes[] = {7, 200};
    // The feature reads column 1 of row 0, the code 200, so its vote is 200 - 128 = 72.
    StrongClassifier stage = HandMade::stage(5, HandMade::rmct(1, 0, indexVotes()));
    EXPECT_ASSERTION(stage.scoreRmct(codes), "pRmctBegin_");

    stage.activate(2, 0, 1);
    EXPECT_EQ(stage.scoreRmct(codes), 200 - 128);
    // Without HOG features an activated stage scores 0 and does not look at the image, which is
    // empty here.
    EXPECT_EQ(stage.scoreHog(ZR::Image()), 0);
    EXPECT_ASSERTION(stage.scoreHaar(nullptr), "pHaarBegin_");

    // Neither a copy nor an assignment takes over the activation, even if the target was activated
    // itself. Each copy needs its own activate().
    StrongClassifier copy = stage;
    EXPECT_ASSERTION(copy.scoreRmct(codes), " == NULL");
    copy.activate(2, 0, 1);
    copy = stage;
    EXPECT_ASSERTION(copy.scoreRmct(codes), " == NULL");

    // Adding a feature ends the activation as well. Afterwards both codes count: (7 - 128) + (200
    // - 128) = 207 - 256 = -49.
    stage.addRmctClassifier(HandMade::rmct(0, 0, indexVotes()));
    stage.activate(2, 0, 1);
    EXPECT_EQ(stage.scoreRmct(codes), 207 - 256);

    // Resetting also ends the activation, but the threshold stays.
    stage.reset();
    EXPECT_EQ(stage.getThreshold(), 5);
    EXPECT_ASSERTION(stage.scoreRmct(codes), "pRmctBegin_");
}

TEST(StrongClassifier, NeedsAZoomLevelOnlyForHaarFeatures) {
    const ZR::uchar codes[] = {7, 200};
    StrongClassifier stage = HandMade::stage(0, HandMade::rmct(1, 0, indexVotes()));
    // The zoom 0.5 lies on level -3, which does not matter while there is nothing to scale. With a
    // Haar feature, 0.7 on level -1 is refused and 0.8, which still falls on level 0, is accepted.
    stage.activate(2, 0, 0.5f);
    EXPECT_EQ(stage.scoreRmct(codes), 200 - 128);
    stage.addHaarClassifier(HandMade::haar({0, 0, 1, 1}, {}, indexVotes()));
    EXPECT_ASSERTION(stage.activate(2, 4, 0.7f), "no pyramid layer has the zoom 0.7");
    stage.activate(2, 4, 0.8f);
    EXPECT_EQ(stage.scoreRmct(codes), 200 - 128);
}

TEST(StrongClassifier, TellsWhatItsScoresArePreparedFor) {
    using Layout = std::tuple<int, int, float>;
    // Turns the layout into a tuple, which can be compared as a whole.
    const auto layoutOf = [](const StrongClassifier& stage) {
        const StrongClassifier::Layout& layout = stage.activeLayout();
        return Layout(layout.rmctRowBytes, layout.integralRowBytes, layout.haarZoom);
    };
    const Layout unset(0, 0, 0);
    StrongClassifier stage = HandMade::stage(0, HandMade::rmct(1, 0, indexVotes()));
    stage.activate(2, 8, 0.5f);
    // The zoom stays 0 because the stage has no Haar feature that was scaled.
    EXPECT_EQ(layoutOf(stage), Layout(2, 8, 0));
    stage.addHaarClassifier(HandMade::haar({0, 0, 1, 1}, {}, indexVotes()));
    EXPECT_EQ(layoutOf(stage), unset);
    // 1 shares the level of 1.09, which scaled the features first.
    stage.activate(2, 16, 1.09f);
    // The row lengths follow the latest call, but the zoom reported is the one whose scaled
    // features are in use.
    stage.activate(3, 20, 1);
    EXPECT_EQ(layoutOf(stage), Layout(3, 20, 1.09f));
    EXPECT_EQ(layoutOf(StrongClassifier(stage)), unset);
    // The RMCT features already read rows of 5 bytes when the zoom is refused.
    EXPECT_ASSERTION(stage.activate(5, 24, 0.7f), "no pyramid layer");
    // A refused activation must not leave a mix of new and old row lengths, so the stage counts as
    // not activated.
    EXPECT_EQ(layoutOf(stage), unset);
    stage.activate(3, 20, 1);
    // Drops the scaled features of the level that 1 belongs to. As the stage was using them, its
    // activation ends too.
    stage.forgetZoomLevel(1);
    EXPECT_EQ(layoutOf(stage), unset);
}

TEST(StrongClassifier, NeedsTheVoteTablesOnlyToScore) {
    StrongClassifier stage =
        HandMade::stage(0, HandMade::rmct(1, 0, nullptr), HandMade::haar({0, 0, 1, 1}, {}, nullptr),
                        HandMade::hog({0, 0, 2, 2}, {0, 0, 1, 1}, 0, nullptr));
    // Activation does not touch the votes, so it succeeds with null tables; the assertion comes
    // when a vote is looked up.
    stage.activate(2, 16, 1);
    const ZR::uchar codes[] = {7, 200};
    // Two rows of four cells, 16 bytes a row as activated. That covers the corners of a 1 x 1
    // rectangle.
    const uint32_t cells[8] = {};
    // A 2 x 2 block needs 3 x 3 cells, because an integral has one more row and column than the
    // pixels it covers.
    const ZR::Image hog({3, 3}, ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
    EXPECT_ASSERTION(stage.scoreRmct(codes), "(pData)");
    EXPECT_ASSERTION(stage.scoreHaar(cells), "(pData)");
    EXPECT_ASSERTION(stage.scoreHog(hog), "(pData)");
}

/// The integral of pixels whose value is 8 times their column.
ZR::Image rampIntegral(int width) {
    ZR::Image integral;
    ZR::computeIntegral(
        imageOf<ZR::uchar>({width, 13}, ZR::COLOR_MODE_MONO, [](int x, int) { return 8 * x; }),
        integral);
    return integral;
}

TEST(StrongClassifier, KeepsTheHaarFeaturesScaledByTheFirstZoomOfALevel) {
    // Index 127 + half the mean: 127 + 22 over 12 columns, 127 + 24 over 13.
    StrongClassifier stage = HandMade::stage(0, HandMade::haar({0, 0, 12, 12}, {}, indexVotes()));
    const ZR::Image narrow = rampIntegral(20);
    const ZR::Image wide = rampIntegral(31);
    // Activates anew for each call, since the two integrals differ in row length. The offsets must
    // follow the rows while the scaled rectangles of a level are kept.
    const auto scoreAt = [&](float zoom, const ZR::Image& integral) {
        stage.activate(1, integral.stripLength(), zoom);
        return stage.scoreHaar(integral.row<uint32_t>(0));
    };
    EXPECT_EQ(scoreAt(1, narrow), 21);
    // Scaled by 1.09 itself, the rectangle would span 13 columns and score 23. It shares level 0
    // with the zoom 1, which came first, so 12 columns remain.
    EXPECT_EQ(scoreAt(1.09f, narrow), 21);
    EXPECT_EQ(scoreAt(1.09f, wide), 21);
    EXPECT_EQ(scoreAt(1.1f, narrow), 23);

    // Rotating discards the scaled features. Now 1.09 comes first on level 0, and the zoom 1
    // inherits its 13 columns.
    stage.rotate({12, 12});  // Maps the rectangle onto itself.
    EXPECT_EQ(scoreAt(1.09f, wide), 23);
    EXPECT_EQ(scoreAt(1, narrow), 23);
}

// Computes the HOG integral of one part of the image, so its cell (0, 0) is the corner of rect and
// not that of the image.
ZR::Image hogOf(const ZR::Image& mono, const ZR::Rect& rect) {
    ZR::Image hog;
    ZR::computeIntegralHog(mono, hog, rect, ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
    return hog;
}

TEST(StrongClassifier, ScoresItsHogFeaturesWhereTheyWerePlaced) {
    const ZR::Size window(16, 12);
    const ZR::Rect block(2, 3, 9, 10);
    const ZR::Rect cell(3, 4, 6, 8);
    StrongClassifier stage = HandMade::stage(0, HandMade::hog(block, cell, 2, indexVotes()));
    const ZR::Image mono = randomImage(window, ZR::COLOR_MODE_MONO);
    // The block with one pixel around it: (1, 2) to (10, 11).
    const ZR::Rect roi = stage.calculateHogRoi();
    stage.activate(16, 0, 1);
    EXPECT_EQ(stage.scoreHog(hogOf(mono, roi)), -128);  // Not placed: the first vote.

    // Shifts the feature into the coordinates of this part. Adding a feature afterwards ends the
    // activation but must keep the placement.
    stage.moveHogRoi(roi);
    stage.addRmctClassifier(HandMade::rmct(0, 0, indexVotes()));
    stage.activate(16, 0, 1);
    // Adding 128 turns the vote back into the table index. The reference value uses the whole
    // image and window coordinates, so it matches only if the shift is right.
    EXPECT_EQ(stage.scoreHog(hogOf(mono, roi)) + 128,
              naiveHogIndex(hogOf(mono, mono.rect()), block, cell, 2));

    const ZR::Image turned = randomImage({12, 16}, ZR::COLOR_MODE_MONO);
    const ZR::Image mirrored = randomImage({16, 12}, ZR::COLOR_MODE_MONO);
    // The window becomes 12 x 16, and sector 2 becomes 5: a quarter turn moves three of the six
    // sectors. No moveHogRoi() follows, as the stage must already be placed in its new part.
    stage.rotate(window);
    stage.activate(12, 0, 1);
    EXPECT_EQ(stage.scoreHog(hogOf(turned, stage.calculateHogRoi())) + 128,
              naiveHogIndex(hogOf(turned, turned.rect()), rotateRectOnSize(block, window),
                            rotateRectOnSize(cell, window), 5));
    // The second quarter turn starts from the 12 x 16 window and restores 16 x 12, in which the
    // flip then takes place.
    stage.rotate({12, 16});
    stage.flip(window);
    stage.activate(16, 0, 1);
    const WeakClassifierHog& weak = stage.hogClassifiers().front();
    EXPECT_EQ(stage.scoreHog(hogOf(mirrored, stage.calculateHogRoi())) + 128,
              naiveHogIndex(hogOf(mirrored, mirrored.rect()), weak.getBlock(), weak.getCell(),
                            weak.getSector()));
}

constexpr ZR::ColorMode HOG = ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6;

/// A stage of one HOG feature, and the feature itself, both placed in its block: the block's far
/// corner is the last cell of their image.
struct PlacedHog {
    static constexpr ZR::Rect ROI{0, 0, 8, 8};

    WeakClassifierHog weak = HandMade::hog(ROI, {0, 0, 4, 4}, 3, indexVotes());
    StrongClassifier stage = HandMade::stage(0, weak);

    PlacedHog() {
        // The stage holds its own copy of the feature, so both have to be placed.
        weak.moveHogRoi(ROI);
        stage.moveHogRoi(ROI);
        stage.activate(16, 16, 1);
    }
};

TEST(HogFeature, RefusesAnImageThatDoesNotHoldItsPart) {
    PlacedHog placed;
    const ZR::Image mono({9, 9}, ZR::COLOR_MODE_MONO);
    const ZR::Image narrow({8, 9}, HOG);
    const ZR::Image low({9, 8}, HOG);
    // Nine cells a row, eight apart.
    constexpr int CELL = WeakClassifierHog::CELL_BYTES;
    // Exactly the bytes that nine rows need at this distance: eight full steps and the nine cells
    // of the last row.
    std::vector<ZR::uchar> memory(8 * 8 * CELL + 9 * CELL);
    ZR::Image squeezed;
    squeezed.createRef(memory.data(), {9, 9}, HOG, 8 * CELL);
    ZR::Image header;
    header.createHeader({9, 9}, HOG);
    // A cell takes 28 bytes, so eight cells make 224 bytes a row and nine make 252. The part of 8
    // x 8 pixels needs 9 x 9 cells, which each image fails to provide in one respect.
    const struct {
        const ZR::Image* image;
        const char* fragment;
    } cases[] = {
        {&mono, "have COLOR_MODE_MONO, but need COLOR_MODE_INTEGRAL_HOG_UNSIGNED6"},
        {&narrow, "Size(8, 9) with rows 224 bytes apart is too small for Size(9, 9)"},
        {&low, "Size(9, 8) with rows 252 bytes apart is too small"},
        {&squeezed, "Size(9, 9) with rows 224 bytes apart is too small"},
        {&header, "hog has no pixels: Size(9, 9)"},
    };
    for (const auto& each : cases) {
        EXPECT_ASSERTION(placed.stage.scoreHog(*each.image), each.fragment);
        EXPECT_ASSERTION(placed.weak.classify(*each.image), each.fragment);
    }
}

TEST(HogFeature, ReadsItsPartsImageByItsRowsOrRefusesLongerOnes) {
    PlacedHog placed;
    const ZR::Image own = hogOf(randomImage({16, 16}, ZR::COLOR_MODE_MONO), PlacedHog::ROI);
    // The same first cells, then others below or beside them.
    ZR::Image taller = randomImage({9, 17}, HOG, 2);
    ZR::Image wider = randomImage({17, 17}, HOG, 3);
    ZR::copyImage(own, taller, own.rect(), {0, 0});
    ZR::copyImage(own, wider, own.rect(), {0, 0});
    ZR::Image view;
    // Has the right size of 9 x 9 cells, but keeps the row length of wider: 17 * 28 = 476 bytes.
    // Checking the size alone would let it pass.
    view.createRef(wider, own.rect());

    const int vote = placed.weak.classify(own);
    EXPECT_EQ(placed.stage.scoreHog(own), vote);
    // More rows below do no harm, because the distance between rows is still 252 bytes.
    EXPECT_EQ(placed.weak.classify(taller), vote);
    EXPECT_EQ(placed.stage.scoreHog(taller), vote);
    for (const ZR::Image* image : {&wider, &view}) {
        const char* const fragment =
            "rows 476 bytes apart is not one of Size(9, 9) cells in rows "
            "252 bytes apart";
        EXPECT_ASSERTION(placed.weak.classify(*image), fragment);
        EXPECT_ASSERTION(placed.stage.scoreHog(*image), fragment);
    }
}

TEST(HogFeature, IsReadWhereItWasPlacedOnlyBesideFeaturesOfTheSameRows) {
    const ZR::Rect wide(0, 0, 12, 8);
    const ZR::Rect otherCell(4, 0, 12, 4);
    const ZR::Image hog = hogOf(randomImage({16, 16}, ZR::COLOR_MODE_MONO), wide);
    const int otherVote = naiveHogIndex(hog, wide, otherCell, 1) - 128;
    PlacedHog placed;
    WeakClassifierHog other = HandMade::hog(wide, otherCell, 1, indexVotes());
    other.moveHogRoi(wide);
    // One feature was placed in a part of 9 cells a row and the other in one of 13. No single
    // image fits both.
    StrongClassifier stage = HandMade::stage(0, placed.weak, other);
    stage.activate(16, 16, 1);
    EXPECT_ASSERTION(stage.scoreHog(hog), "placed in parts of different widths");

    // One that is not placed reads the first cell alone, whatever the rows: its first vote.
    StrongClassifier besideUnplaced =
        HandMade::stage(0, other, HandMade::hog(wide, wide, 0, indexVotes()));
    besideUnplaced.activate(16, 16, 1);
    EXPECT_EQ(besideUnplaced.scoreHog(hog), otherVote - 128);

    // Placing the stage as a whole gives both features the same rows. The stage is still activated
    // afterwards and scores their sum.
    stage.moveHogRoi(wide);
    EXPECT_EQ(stage.scoreHog(hog),
              naiveHogIndex(hog, PlacedHog::ROI, {0, 0, 4, 4}, 3) - 128 + otherVote);
}

TEST(HogFeature, IsPlacedOnlyInAPartThatHoldsItsBoxes) {
    const ZR::Image hog = randomImage({9, 9}, HOG);
    // Parts of the same size that the block sticks out of, left or right, up or down.
    const struct {
        ZR::Rect roi;
        const char* fragment;
    } cases[] = {
        {{1, 1, 9, 9}, "Rect(0, 0, 8, 8) is out of Rect(1, 1, 9, 9)"},
        {{-1, 0, 7, 8}, "is out of Rect(-1, 0, 7, 8)"},
        {{0, -1, 8, 7}, "is out of Rect(0, -1, 8, 7)"},
    };
    for (const auto& each : cases) {
        PlacedHog placed;
        // The vote before the refused move. The same vote afterwards shows that the feature stayed
        // where it was.
        const int vote = placed.weak.classify(hog);
        EXPECT_ASSERTION(placed.weak.moveHogRoi(each.roi), each.fragment);
        EXPECT_ASSERTION(placed.stage.moveHogRoi(each.roi), each.fragment);
        EXPECT_EQ(placed.weak.classify(hog), vote);
        EXPECT_EQ(placed.stage.scoreHog(hog), vote);
    }

    PlacedHog placed;
    const int vote = placed.stage.scoreHog(hog);
    // The cell reaches to 12, but its block ends at 8. The stage must refuse the feature before
    // storing it, so the score below is unchanged.
    const WeakClassifierHog strayCell =
        HandMade::hog(PlacedHog::ROI, {6, 6, 12, 12}, 0, indexVotes());
    EXPECT_ASSERTION(placed.stage.addHogClassifier(strayCell), "Rect(6, 6, 12, 12) is out of");
    placed.stage.activate(16, 16, 1);
    EXPECT_EQ(placed.stage.scoreHog(hog), vote);
    EXPECT_ASSERTION(placed.weak.moveHogRoi({0, 0, INT_MAX, 9}), "too large");

    // An empty part still means the first cell alone.
    placed.weak.moveHogRoi({5, 5, 2, 2});
    EXPECT_EQ(placed.weak.classify(uniformImage({1, 1}, HOG, 0)), -128);
}

TEST(StrongClassifier, NeedsItsHogBlocksAndAPixelAroundThem) {
    StrongClassifier stage;
    EXPECT_EQ(stage.calculateHogRoi(), ZR::Rect());
    stage.addHogClassifier(HandMade::hog({2, 3, 10, 12}, {}, 0, indexVotes()));
    stage.addHogClassifier(HandMade::hog({5, 1, 20, 8}, {}, 5, indexVotes()));
    // Valid sectors are 0 to 5; -1 is refused by the same check as 6.
    for (const int sector : {6, -1}) {
        EXPECT_ASSERTION(stage.addHogClassifier(HandMade::hog({}, {}, sector, nullptr)), " >= 6");
    }
    // The smallest left and top are 2 and 1, the largest right and bottom 20 and 12, taken across
    // both blocks. One pixel more on each side gives (1, 0) to (21, 13), and the refused features
    // leave no trace.
    EXPECT_EQ(stage.calculateHogRoi(), ZR::Rect(1, 0, 21, 13));
    EXPECT_ASSERTION(stage.scoreHog(ZR::Image()), "pHogBegin_");
}

}  // namespace
