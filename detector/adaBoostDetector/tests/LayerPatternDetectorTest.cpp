/*
 * Exercises the scan of one pyramid layer: which windows it visits, which hits it returns and
 * which inputs it refuses by assertion. The fixture hands the detector pointers to its cascade and
 * image data, so a test can change either after the detector took it. A scan needs classifiers and
 * then images through setData; the motion inputs and the step choose between a plain scan, a scan
 * of moving blocks and one gated by a motion classifier. Cascades that accept every window turn
 * the hits into a map of visited windows, while scoring cascades on random images show whether the
 * right pixels were read.
 */
#include "LayerPatternDetector.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "CascadeTesting.h"
#include "ZR_Draw.h"

namespace {

using namespace Testing;

/// Accepts every window and scores what its corners and its edges read in every image.
CascadedClassifier scoringAll(const ZR::Size& window, bool singleHaarFirst) {
    const ZR::Rect whole(window);
    // A single vote against a threshold of 1, so this stage passes every window; it merely decides
    // whether the cascade opens with a lone Haar feature or with an RMCT point.
    const auto first = singleHaarFirst ? HandMade::stage(1, HandMade::haar(whole, {}, alwaysFor()))
                                       : HandMade::stage(1, HandMade::rmct(0, 0, alwaysFor()));
    // The last column and row inside the window, 15 and 11 for a window of 16 x 12. A point one
    // further would be refused as outside the window.
    const int right = window.width - 1;
    const int bottom = window.height - 1;
    // The threshold lies far below any sum these votes are meant to reach, so the stage rejects
    // nothing and the sum survives as the score. A feature that reads the wrong pixel then shows
    // up as a different score instead of a missing hit.
    const auto second = HandMade::stage(
        -10000, HandMade::rmct(0, 0, indexVotes()), HandMade::rmct(right, bottom, indexVotes()),
        HandMade::rmct(right, 0, indexVotes()), HandMade::rmct(0, bottom, indexVotes()),
        HandMade::haar(whole, {}, indexVotes()), HandMade::haar({0, 0, 5, 4}, {}, indexVotes()),
        HandMade::haar(whole, {0, 0, 1, window.height}, indexVotes()),
        HandMade::haar(whole, {0, 0, window.width, 1}, indexVotes()));
    return HandMade::cascade({first, second}, window);
}

// The detector keeps the address of cascade_, so a test that assigns a new cascade to it changes
// what layer_ scans with, without another call of setClassifiers.
class LayerPatternDetectorTest : public testing::Test {
protected:
    LayerPatternDetectorTest() { layer_.setClassifiers({&cascade_}); }

    /// Shows the frame at `zoom`, with motion inside `moved` of a motion image `scale` times
    /// smaller.
    void setData(const ZR::Rect& moved, int scale, bool withMotionPyramid, float zoom = 1) {
        // One layer that starts at `zoom`: the frame of 256 x 160 gives a layer of 234 x 146 at
        // 1.09.
        data_.setPyramidParameters(zoom, 1);
        data_.compute(frame_, frame_.rect());
        // Black means no motion. The rectangle drawn next is in the coordinates of this smaller
        // image, so at scale 2 a `moved` of 40..60 stands for the columns 80..120 of the frame.
        ZR::Image motion =
            uniformImage({frame_.width() / scale, frame_.height() / scale}, ZR::COLOR_MODE_MONO, 0);
        ZR::drawRectangle(motion, moved, ZR::Color::WHITE, 0);
        motion_.setPyramidParameters(zoom, 1);
        motion_.compute(motion, motion.rect());
        // The detector refers to these images instead of copying them, which is why they live in
        // the fixture and not in this method. Without the motion pyramid the scan has just the
        // integral to find moving blocks with.
        layer_.setData(&data_.integral, &data_.rmctPyramid, 0, &motion_.integral,
                       withMotionPyramid ? &motion_.rmctPyramid : nullptr);
    }

    // Step 2 is the one at which a motion classifier takes part; tests pass 1 to get every window
    // position or to bypass that classifier.
    AdaObjects detect(int step = 2) {
        AdaObjects objects;
        layer_.detect(objects, region_, step);
        return objects;
    }

    /// What the accepted windows cover, in layer coordinates.
    ZR::Rect scannedArea(int step = 2) {
        // Starts empty and grows by each hit, so it is the bounding box of the hits and says
        // nothing about gaps between them. Tests that care about gaps or duplicates count the hits
        // as well.
        ZR::Rect area;
        for (const AdaObject& object : detect(step)) {
            area.extend(object.getBaseRect());
        }
        return area;
    }

    ZR::Image frame_ = HandMade::background({256, 160});
    ZR::DetectRegion region_ = regionOf(frame_);
    // Accepts whatever it sees, so a missing hit means that the window was not visited. Both sides
    // are even, which lets a scan in steps of 2 end exactly on an even border.
    CascadedClassifier cascade_ = acceptingAll({16, 12});
    DetectorData data_;
    DetectorData motion_;
    LayerPatternDetector layer_;
};

// A block is 32 pixels wide and its scan reaches one window further, 48 x 44 here, so three blocks
// span 64..176 and the row 64..108. That holds 112 - 16 + 1 = 97 by 44 - 12 + 1 = 33 windows.
// Scanned one by one, the blocks would give 3 * 33 = 99 columns, because the windows at 96 and 128
// belong to two blocks each.
TEST_F(LayerPatternDetectorTest, ScansARowOfMovingBlocksAsOne) {
    for (const int scale : {1, 2}) {
        // Inside the block row from 64 only, and the blocks from 64, 96 and 128.
        setData({84 / scale, 80 / scale, 156 / scale, 92 / scale}, scale, false);
        EXPECT_EQ(scannedArea(1), ZR::Rect(64, 64, 176, 108));
        EXPECT_EQ(detect(1).size(), 97u * 33u);
    }
}

TEST_F(LayerPatternDetectorTest, KeepsMovingBlocksInsideTheRegion) {
    setData(frame_.rect(), 1, false);
    region_.rect = {10, 20, 74, 52};
    EXPECT_EQ(scannedArea(), region_.rect);
    // Regions of 31 columns and of 31 rows: a window of 16 x 12 would fit, but a whole block of 32
    // would not, and this scan then finds nothing.
    for (const ZR::Rect& tooSmall : {ZR::Rect(10, 20, 41, 90), ZR::Rect(10, 20, 90, 51)}) {
        region_.rect = tooSmall;
        EXPECT_TRUE(detect().empty());
    }
}

TEST_F(LayerPatternDetectorTest, RunsTheCascadesWhereTheMotionClassifierAccepts) {
    CascadedClassifier motion = motionCascade({8, 6});
    layer_.setMotionClassifier(&motion);
    region_.side = ZR::Side::LEFT;  // Which this scan ignores.
    // 19 of a window's 48 motion pixels are enough: it may stick out by 4 columns or 3 rows.
    setData({40, 30, 60, 45}, 2, true);
    // The moving area is 80..120 by 60..90 in the layer. With 4 of 8 columns outside, 4 * 6 = 24
    // moving pixels remain, with 5 outside just 18, which is below 19. With 3 of 6 rows outside 24
    // remain, with 4 outside 16. So the area grows by 8 columns and 6 rows of the layer on each
    // side.
    EXPECT_EQ(scannedArea(), ZR::Rect(72, 54, 128, 96));

    // The same zoom level and a smaller layer: nothing of the last frame may be reused.
    setData({40, 30, 60, 45}, 2, true, 1.09f);
    const AdaObjects reused = detect();
    // A detector without any past scans the same data, and its hits must equal those of the
    // detector that had already scanned the larger layer.
    layer_ = LayerPatternDetector();
    layer_.setClassifiers({&cascade_});
    layer_.setMotionClassifier(&motion);
    setData({40, 30, 60, 45}, 2, true, 1.09f);
    EXPECT_EQ(detect(), reused);
    EXPECT_FALSE(reused.empty());

    // With the last threshold raised no motion window passes, and the cascade is not run at all
    // although it would accept everything.
    motion.setLastThreshold(21);
    EXPECT_TRUE(detect().empty());
    region_.side = ZR::Side::BOTH;
    EXPECT_FALSE(detect(1).empty());  // Any other step is the plain scan.
}

TEST_F(LayerPatternDetectorTest, ScansWithTheFeaturesOfItsOwnZoomAfterAnotherOfItsLevel) {
    // 1.09 and 1.0 share a zoom level; the larger layer of 1.0 comes second, to a fresh detector.
    frame_ = randomImage(frame_.size(), ZR::COLOR_MODE_MONO, 3);
    for (const bool plainFirst : {false, true}) {
        SCOPED_TRACE(plainFirst ? "after a plain scan" : "after a motion scan");
        cascade_ = scoringAll({16, 12}, false);
        CascadedClassifier motion = motionCascade({8, 6});
        // Copies taken before the first scan, since a scan leaves state in the cascades themselves
        // and not just in the detector.
        const CascadedClassifier unscanned = cascade_;
        const CascadedClassifier unscannedMotion = motion;
        layer_ = LayerPatternDetector();
        layer_.setClassifiers({&cascade_});
        layer_.setMotionClassifier(plainFirst ? nullptr : &motion);
        // The rectangle is as large as the frame and so covers the half-size motion image
        // completely: everything moves.
        setData(frame_.rect(), 2, true, 1.09f);
        EXPECT_FALSE(detect().empty());

        std::vector<AdaObjects> results;
        // Two fresh detectors scan the same layer of zoom 1. The first uses the cascades that have
        // scanned 1.09 already, the second the untouched copies, so a difference can come only
        // from what the earlier scan left behind.
        for (const bool alreadyScanned : {true, false}) {
            CascadedClassifier own = unscanned;
            CascadedClassifier ownMotion = unscannedMotion;
            layer_ = LayerPatternDetector();
            layer_.setClassifiers({alreadyScanned ? &cascade_ : &own});
            layer_.setMotionClassifier(alreadyScanned ? &motion : &ownMotion);
            setData(frame_.rect(), 2, true);
            results.push_back(detect());
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_FALSE(results[0].empty());
    }
}

TEST_F(LayerPatternDetectorTest, ScansNothingOfALayerThatThePyramidHasNotComputed) {
    CascadedClassifier motion = motionCascade({8, 6});
    layer_.setMotionClassifier(&motion);
    setData(frame_.rect(), 2, true);
    ASSERT_FALSE(detect().empty());
    // A new zoom drops the mono layers and keeps the codes of the last frame.
    data_.setPyramidParameters(1.09f, 1);
    layer_.setData(&data_.integral, &data_.rmctPyramid, 0, &motion_.integral, &motion_.rmctPyramid);
    // The codes still have the size of the old layer, so a scan that looked at them alone would
    // take the layer for a computed one.
    ASSERT_EQ(data_.rmctPyramid.getRmct(0).size(), frame_.size());

    const ZR::DetectRegion whole = regionOf(frame_);
    // Every public scan is called directly, because each has to notice the dropped layer by itself
    // and not rely on detect to have checked it.
    const std::function<void(AdaObjects&)> scans[] = {
        [&](AdaObjects& objects) { layer_.detect(objects, whole, 2); },
        [&](AdaObjects& objects) { layer_.detectBase(objects, whole, 2); },
        [&](AdaObjects& objects) { layer_.detectStatic(objects, whole, 2); },
        [&](AdaObjects& objects) { layer_.detectMotionStatic(objects, whole); },
        [&](AdaObjects& objects) { layer_.detectWithMotionOptimization(objects, whole, 2); },
    };
    for (const auto& scan : scans) {
        AdaObjects objects;
        scan(objects);
        EXPECT_TRUE(objects.empty());
    }

    // A motion integral that its owner has released since has no moving blocks.
    setData(frame_.rect(), 2, true);
    // The detector still holds the address of this image, which is now empty. It has to look at
    // the image when it scans and not rely on what setData saw.
    motion_.integral.reset();
    AdaObjects objects;
    layer_.detectWithMotionOptimization(objects, whole, 2);
    EXPECT_TRUE(objects.empty());
}

TEST_F(LayerPatternDetectorTest, ScansWindowsAfterAnotherLayerActivatedTheSameClassifiers) {
    frame_ = randomImage(frame_.size(), ZR::COLOR_MODE_MONO, 5);
    cascade_ = scoringAll({16, 12}, false);
    CascadedClassifier motion = motionCascade({8, 6});
    // Layers of 256 x 160 and 177 x 111, and motion layers of half their sizes.
    data_.rmctPyramid.init(2, 1, 1.44f);
    // The pyramid has to be given its two layers before compute fills them. 256 / 1.44 and 160 /
    // 1.44 round down to 177 and 111.
    data_.compute(frame_, frame_.rect());
    const ZR::Image moving = uniformImage({128, 80}, ZR::COLOR_MODE_MONO, 255);
    motion_.rmctPyramid.init(2, 1, 1.44f);
    motion_.compute(moving, moving.rect());
    LayerPatternDetector layers[2];
    // Both detectors share the cascade and the motion classifier, so whatever one of them prepares
    // in these for its layer is seen by the other.
    for (int i = 0; i < 2; ++i) {
        layers[i].setClassifiers({&cascade_});
        layers[i].setMotionClassifier(&motion);
        layers[i].setData(&data_.integral, &data_.rmctPyramid, i, &motion_.integral,
                          &motion_.rmctPyramid);
    }
    // Built from the second layer's own size, so that the region spans that layer and not the full
    // frame.
    const ZR::DetectRegion small = regionOf(data_.rmctPyramid.getMono(1));
    const auto scanSmall = [&] {
        AdaObjects objects;
        layers[1].detectMotionStatic(objects, small);
        return objects;
    };
    const AdaObjects expected = scanSmall();
    ASSERT_FALSE(expected.empty());

    AdaObjects large;
    // Prepares the shared classifiers for the layer that is 256 wide. The small layer has to
    // prepare them for itself again: reading with the large layer's settings would change the
    // scores on this random frame.
    layers[0].detect(large, region_, 2);
    EXPECT_FALSE(large.empty());
    EXPECT_EQ(scanSmall(), expected);
}

TEST_F(LayerPatternDetectorTest, FindsWhereEverythingMovesWhatThePlainScanFinds) {
    frame_ = randomImage(frame_.size(), ZR::COLOR_MODE_MONO, 4);
    // std::unique drops equal neighbours only, so the hits are sorted by place first. Sorting also
    // makes the comparison independent of the order in which the two scans visit the windows.
    const auto uniqueHits = [](AdaObjects objects) {
        // Neighbouring blocks overlap, so windows in both are found twice.
        const auto before = [](const AdaObject& a, const AdaObject& b) {
            return std::tie(a.y, a.x) < std::tie(b.y, b.x);
        };
        std::sort(objects.begin(), objects.end(), before);
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        return objects;
    };
    // The 234 x 146 layer of 1.09 has no block row below row 140: the block rows start 32 rows
    // apart while 32 rows are left, and reach 44 rows down.
    const struct {
        float zoom;
        ZR::Size size;
        int lastTop;
    } layers[] = {{1, {256, 160}, 160 - 12}, {1.09f, {234, 146}, 140 - 12}};
    for (const auto& layer : layers) {
        const float zoom = layer.zoom;
        SCOPED_TRACE(zoom);
        // The plain scan keeps the zoom that first reached a level: each layer gets cascades of
        // its own.
        cascade_ = scoringAll({16, 12}, false);
        CascadedClassifier motion = motionCascade({8, 6});
        layer_.setMotionClassifier(nullptr);
        setData(frame_.rect(), 2, false, zoom);
        ASSERT_EQ(data_.rmctPyramid.getMono(0).size(), layer.size);
        // Replaces the data just set by the same layer without any motion, which makes the next
        // detect the plain scan that serves as reference.
        layer_.setData(&data_.integral, &data_.rmctPyramid, 0, nullptr, nullptr);
        AdaObjects expected = detect();
        const size_t found = expected.size();
        // The y of a hit is the centre of its window, 6 rows below the top. At 1.09 the plain scan
        // also finds windows that start at 130, 132 and 134, which no block row reaches.
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const AdaObject& o) { return o.y - 6 > layer.lastTop; }),
                       expected.end());
        // Guards the reference itself: hits must have been removed at 1.09 and none at zoom 1,
        // where the last window starts at 148 in both scans.
        EXPECT_EQ(expected.size() < found, zoom != 1);

        layer_.setMotionClassifier(&motion);
        setData(frame_.rect(), 2, true, zoom);
        EXPECT_EQ(uniqueHits(detect()), uniqueHits(expected));
    }
}

TEST_F(LayerPatternDetectorTest, SkipsWindowsThatDoNotFitTheImages) {
    CascadedClassifier large = acceptingAll({30, 40});
    CascadedClassifier motion = motionCascade({8, 6});
    layer_.setClassifiers({&cascade_, &large});
    layer_.setMotionClassifier(&motion);
    setData(frame_.rect(), 2, true);
    // The motion window of 8 x 6 fits up to column 120 and row 74, which is (240, 148) in the
    // layer. A window of 16 x 12 ends there at the border, while one of 30 x 40 would reach (270,
    // 188) and has to be skipped.
    EXPECT_EQ(scannedArea(), frame_.rect());

    motion = motionCascade({100, 70});
    // A motion window of 100 x 70 can move by 28 columns and 10 rows in the motion image of 128 x
    // 80, so layer windows start at (56, 20) at the latest. The larger cascade's window ends 30
    // and 40 further.
    EXPECT_EQ(scannedArea(), ZR::Rect(0, 0, 56 + 30, 20 + 40));
}

TEST_F(LayerPatternDetectorTest, IgnoresAMotionPyramidWithoutItsIntegral) {
    CascadedClassifier motion = motionCascade({8, 6});
    layer_.setMotionClassifier(&motion);
    // Nothing moves in this motion image. Had the detector used its pyramid, no window would be
    // found; the full area below shows that it fell back to the plain scan.
    setData({}, 2, true);
    layer_.setData(&data_.integral, &data_.rmctPyramid, 0, nullptr, &motion_.rmctPyramid);
    EXPECT_EQ(scannedArea(), frame_.rect());
    EXPECT_ASSERTION(layer_.activateMotionStatic(), "No motion information for motion detect.");
}

TEST_F(LayerPatternDetectorTest, RefusesWhatItCannotScanWith) {
    EXPECT_ASSERTION(layer_.activateMotionStatic(), "MotionClassifier were not set.");
    CascadedClassifier withoutHaar = acceptingAll({8, 6});
    layer_.setMotionClassifier(&withoutHaar);
    setData({}, 2, true);
    EXPECT_ASSERTION(detect(), "needs two stages");
    CascadedClassifier motion = motionCascade({8, 6});
    // The same object in both roles is refused at the scan and not by either setter.
    layer_.setClassifiers({&cascade_, &motion});
    layer_.setMotionClassifier(&motion);
    EXPECT_ASSERTION(detect(), "the motion classifier is also one of the cascades");
    layer_.setClassifiers({&cascade_});

    // The integral image is one larger than its image in each direction, so a half-size motion
    // image would give 129 x 81. Here the width alone does not match.
    const ZR::Image narrow({126, 81}, ZR::COLOR_MODE_INTEGRAL);
    EXPECT_ASSERTION(
        layer_.setData(&data_.integral, &data_.rmctPyramid, 0, &narrow, nullptr),
        "integralImage.size() = Size(257, 161)\nmotionIntegral.size() = Size(126, 81)");
    EXPECT_ASSERTION(layer_.setData(&frame_, &data_.rmctPyramid, 0, nullptr, nullptr),
                     "have COLOR_MODE_MONO, but need COLOR_MODE_INTEGRAL");
    EXPECT_ASSERTION(layer_.setData(&data_.integral, &data_.rmctPyramid, 0, &frame_, nullptr),
                     "have COLOR_MODE_MONO, but need COLOR_MODE_INTEGRAL");
    // A header has the right size and mode but no pixels behind it, so checks of size and mode
    // alone would let it through.
    ZR::Image header;
    header.createHeader(data_.integral.size(), ZR::COLOR_MODE_INTEGRAL);
    EXPECT_ASSERTION(layer_.setData(&header, &data_.rmctPyramid, 0, nullptr, nullptr),
                     "*integral has no pixels");
    EXPECT_ASSERTION(layer_.setData(&data_.integral, &data_.rmctPyramid, 0, &header, nullptr),
                     "*motionIntegral has no pixels");
    layer_ = LayerPatternDetector();
    EXPECT_ASSERTION(detect(), "LayerPatternDetector classifiers empty");
}

TEST_F(LayerPatternDetectorTest, RefusesACascadeThatReadsOutsideItsWindow) {
    const ZR::Size window(25, 21);
    // Rows of this window run from 0 to 20, so the point in row 21 is the first one outside.
    CascadedClassifier below =
        HandMade::cascade({HandMade::stage(0, HandMade::rmct(0, 21, alwaysFor()))}, window);
    const std::string message =
        "stage 0 of 'pattern' reads outside the window Size(25, 21): the "
        "RMCT point PointI(0, 21)";
    setData({40, 30, 60, 45}, 1, false);
    const AdaObjects expected = detect();
    EXPECT_ASSERTION(layer_.setClassifiers({&cascade_, &below}), message);
    EXPECT_ASSERTION(layer_.setMotionClassifier(&below), message);
    // The refused list also held the valid cascade_. Equal hits show that the old list stayed in
    // place as a whole.
    EXPECT_EQ(detect(), expected);  // With the cascade that it had.
    EXPECT_FALSE(expected.empty());

    // A cascade that passed is checked again once its stages change.
    CascadedClassifier motion = motionCascade({8, 6});
    layer_.setMotionClassifier(&motion);
    // The motion cascade has the stages 0 and 1, so the added one is stage 2. Its point at x = 8
    // lies just outside a window 8 wide, and handing over the same pointer again must not skip the
    // check.
    motion.addStrongClassifier(HandMade::stage(0, HandMade::rmct(8, 0, alwaysFor())));
    EXPECT_ASSERTION(layer_.setMotionClassifier(&motion),
                     "stage 2 of 'pattern' reads outside the window Size(8, 6)");
    layer_.setMotionClassifier(nullptr);
    EXPECT_ASSERTION(layer_.setMotionClassifier(&below), message);
}

TEST_F(LayerPatternDetectorTest, RefusesACascadeChangedSinceItTookIt) {
    const ZR::Size window = cascade_.getMonoSize();
    // Declared outside the loops because layer_ keeps its address from one pass to the next.
    CascadedClassifier motion;
    using Scan = std::function<void(AdaObjects&)>;
    // Each way into a scan, with the classifier that is altered before its second run. The
    // detector gets no notice of the change, so every route has to detect it for itself.
    const struct {
        const char* what;
        Scan scan;
        bool changesMotionClassifier;
    } routes[] = {
        {"detect", [&](AdaObjects& objects) { layer_.detect(objects, region_, 1); }, false},
        {"detectStatic", [&](AdaObjects& objects) { layer_.detectStatic(objects, region_, 1); },
         false},
        {"detectBase", [&](AdaObjects& objects) { layer_.detectBase(objects, region_, 1); }, false},
        {"detectWithMotionOptimization",
         [&](AdaObjects& objects) { layer_.detectWithMotionOptimization(objects, region_, 1); },
         false},
        {"detectMotionStatic",
         [&](AdaObjects& objects) { layer_.detectMotionStatic(objects, region_); }, false},
        {"detectMotionStatic",
         [&](AdaObjects& objects) { layer_.detectMotionStatic(objects, region_); }, true},
        {"activateMotionStatic", [&](AdaObjects&) { layer_.activateMotionStatic(); }, true},
    };
    for (const Misplacement& misplacement : misplacements(window)) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(misplacement.what) + ", then " + route.what +
                         (route.changesMotionClassifier ? " of the motion classifier" : ""));
            // The previous pass left a misplaced feature in one of the two, so both are built
            // anew. They share one window size, so that a misplacement made for this window is
            // outside in either.
            cascade_ = acceptingAll(window);
            motion = motionCascade(window);
            layer_.setClassifiers({&cascade_});
            layer_.setMotionClassifier(&motion);
            setData(frame_.rect(), 2, true);
            AdaObjects objects;
            // A first run with intact classifiers, so that the refusal below cannot be satisfied
            // by a check made just once. activateMotionStatic returns no objects, hence the
            // exception in the next check.
            route.scan(objects);
            EXPECT_TRUE(route.changesMotionClassifier || !objects.empty());
            misplacement.change(route.changesMotionClassifier ? motion : cascade_);
            EXPECT_ASSERTION(route.scan(objects), misplacement.named);
        }
    }
}

TEST_F(LayerPatternDetectorTest, KeepsTheImagesOfTheLastFrameWhenItRefusesData) {
    setData({40, 30, 60, 45}, 1, false);
    const AdaObjects expected = detect();
    const ZR::Image narrow({126, 81}, ZR::COLOR_MODE_INTEGRAL);
    // The layer's integral is replaced by another valid image in the same call. If setData stored
    // it before it refused the rest, the detect below would scan different data. The second call
    // does the same with a layer index past the only layer.
    EXPECT_ASSERTION(layer_.setData(&motion_.integral, &data_.rmctPyramid, 0, &narrow, nullptr),
                     "motionIntegral.size()");
    EXPECT_ASSERTION(layer_.setData(&motion_.integral, &data_.rmctPyramid, 1, nullptr, nullptr),
                     "1 >= 1");
    EXPECT_EQ(detect(), expected);
    EXPECT_FALSE(expected.empty());
}

TEST_F(LayerPatternDetectorTest, ACopyHasTheClassifiersButNoImages) {
    CascadedClassifier motion = motionCascade({8, 6});
    layer_.setMotionClassifier(&motion);
    setData({40, 30, 60, 45}, 2, true);
    const AdaObjects expected = detect();
    // Copies the detector and assigns the copy back, which leaves it without images. The
    // classifiers, motion classifier included, survive, as the equal hits after the next setData
    // show.
    layer_ = LayerPatternDetector(layer_);
    EXPECT_TRUE(detect().empty());
    setData({40, 30, 60, 45}, 2, true);
    EXPECT_EQ(detect(), expected);
}

TEST(LayerPatternDetectorRoiTest, FindsOnTheDataItAsksForWhatItFindsOnTheWholeFrame) {
    // Zooms that fall between whole pixels, up to 3: layers resampled from the frame, from its
    // halving, and the halving itself.
    constexpr int LAYERS = 24;
    const auto pyramidOf = [](const ZR::Image& frame, const ZR::Rect& rect) {
        auto data = std::make_unique<DetectorData>();
        data->rmctPyramid.init(LAYERS, 1, 1.05f);
        data->compute(frame, rect);
        return data;
    };
    const ZR::Image frame = randomImage({320, 240}, ZR::COLOR_MODE_MONO, 7);
    const auto whole = pyramidOf(frame, frame.rect());
    CascadedClassifier cornered = scoringAll({16, 12}, false);
    // An object that does not start at the window's corner, and the scan of a single Haar feature.
    CascadedClassifier inset = scoringAll({16, 12}, true);
    // An object of 10 x 8 around (8, 6) leaves 3 columns and 2 rows of the window free on each
    // side. Windows may thus reach beyond the region that limits the object, and the requested
    // data has to include those margins.
    inset.setBaseSize({10, 8});
    inset.setObjectCenter({8, 6});

    std::mt19937 random(5);
    for (CascadedClassifier* cascade : {&cornered, &inset}) {
        for (int i = 0; i < 20; ++i) {
            ZR::DetectRegion region = regionOf(frame);
            // 320 - 190 = 130 and 240 - 140 = 100 are the largest shifts that keep the region
            // inside the frame. At the last zoom, about 3.07, the region still measures some 61 x
            // 45 pixels, enough for windows of 16 x 12.
            region.rect = ZR::Rect(ZR::Size(190, 140)).shifted(random() % 131, random() % 101);
            for (int layer = 0; layer < LAYERS; ++layer) {
                SCOPED_TRACE(testing::Message() << region.rect << " layer " << layer);
                // These zooms share zoom levels, each of which a cascade scans with the first zoom
                // that reached it: every layer gets a cascade of its own.
                CascadedClassifier own = *cascade;
                LayerPatternDetector detector;
                detector.setClassifiers({&own});
                const auto scanOn = [&](const DetectorData& data) {
                    detector.setData(&data.integral, &data.rmctPyramid, layer, nullptr, nullptr);
                    AdaObjects objects;
                    detector.detect(objects, region, 1);
                    return objects;
                };
                const AdaObjects expected = scanOn(*whole);
                const ZR::Rect roi = detector.getDataRoi(*whole, region);
                // The requested rectangle can reach over the border of the frame, so it is cut
                // before the pyramid is computed from it. The temporary pyramid lives until the
                // scan has returned, and the detector is not used after that.
                const AdaObjects found = scanOn(*pyramidOf(frame, roi.intersection(frame.rect())));
                ASSERT_FALSE(expected.empty());
                // The sizes must agree before std::mismatch runs, because it reads as many
                // elements of the second range as the first one has.
                ASSERT_EQ(found.size(), expected.size());
                const auto differs = std::mismatch(found.begin(), found.end(), expected.begin());
                EXPECT_TRUE(differs.first == found.end())
                    << *differs.first << " for " << *differs.second;
            }
        }
    }
}

}  // namespace
