/*
 * Tests the detector that searches a whole zoom pyramid, from hand-painted patterns to the place,
 * size, angle and side it reports. Most tests paint into the fixture's frame and call detect,
 * which passes frame, detector, image data and region to detectIn; others call setData, setPyramid
 * or getDataRoi themselves to check what state stays between frames. The detector keeps its start
 * zoom and one layer detector per pyramid layer across calls, so the order of frames matters in
 * many tests. The last tests check that cascades reading outside their window are refused, both
 * when handed over and when changed later.
 */
#include "PatternDetector.h"

#include "CascadeTesting.h"
#include "MultiFrameVerification.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;
using ZR::Side;

class PatternDetectorTest : public testing::Test {
protected:
    /// Layers whose zooms are whole, so that an enlarged pattern comes back pixel for pixel.
    PatternDetectorTest() { data_.rmctPyramid.init(3, 1, 2); }

    DetectorResult detect() { return detectIn(frame_, detector_, data_, region_); }

    // Has to stay ahead of detector_, whose initialiser takes the address of this ring: members
    // are initialised in the order of their declaration.
    HandMade::Ring handMade_;
    PatternDetector detector_{&handMade_.ring, {}, Side::BOTH, {1, 1, 0.2f, {}}};
    ZR::Image frame_ = HandMade::background();
    ZR::DetectRegion region_ = regionOf(frame_);
    DetectorData data_;
};

TEST_F(PatternDetectorTest, RefusesIntegralImagesWithoutPixels) {
    data_.compute(frame_, frame_.rect());
    ZR::Image header;
    // The size and mode match the real integral image, so the missing pixels are the one thing
    // left to refuse.
    header.createHeader(data_.integral.size(), ZR::COLOR_MODE_INTEGRAL);
    EXPECT_ASSERTION(detector_.setData(data_.rmctPyramid, header, nullptr, nullptr),
                     "image has no pixels");
    EXPECT_ASSERTION(detector_.setData(data_.rmctPyramid, data_.integral, &header, nullptr),
                     "motionIntegral has no pixels");
}

TEST_F(PatternDetectorTest, FindsPlaceSizeAngleAndSideOfEveryVariant) {
    // Indexed by the number of quarter turns. Half a turn is reported as -180, not as 180, and the
    // comparison below is exact.
    const float angles[] = {0, 90, -180, -90};
    for (const int zoom : {1, 2, 4}) {
        for (const Side::Value side : {Side::RIGHT, Side::LEFT}) {
            for (int turns = 0; turns < 4; ++turns) {
                SCOPED_TRACE(testing::Message() << zoom << " " << side << " " << turns);
                frame_ = HandMade::background();
                // 92 and 56 are multiples of 4, so the centre falls on a whole pixel in each of
                // the three layers. The largest pattern, 100 x 84, still fits the frame in every
                // turn.
                HandMade::paint(frame_, {92, 56}, zoom, turns, side);
                const DetectorResult result = detect();
                ASSERT_TRUE(result.found);
                EXPECT_EQ(result.name, "pattern");
                EXPECT_EQ(result.location.center, ZR::PointF(92, 56));
                // The size is that of the upright pattern at each turn; a quarter turn shows in
                // the angle and does not swap width and height.
                EXPECT_EQ(result.location.size, ZR::BaseSize<float>(25 * zoom, 21 * zoom));
                EXPECT_EQ(result.location.angle, angles[turns]);
                EXPECT_EQ(result.location.side, side);
            }
        }
    }
}

TEST_F(PatternDetectorTest, MakesSoundVariantsOfCascadesThatHaveScanned) {
    HandMade::Ring late;
    // The upright detector scans first, and the turned one is then made from the same ring. Its
    // variants must come out right although their source cascade already carries state from a
    // scan.
    PatternDetector upright = late.ring.getDetector({0, 0}, Side::RIGHT, 1);
    HandMade::paint(frame_, {60, 60}, 1, 1, Side::LEFT);
    EXPECT_FALSE(detectIn(frame_, upright).found);
    PatternDetector turned = late.ring.getDetector({90, 90}, Side::LEFT, 1);
    EXPECT_TRUE(detectIn(frame_, turned).found);
}

TEST_F(PatternDetectorTest, KeepsToEachLimitOfTheRegion) {
    HandMade::paint(frame_, {80, 60}, 2);
    const ZR::DetectRegion tightest = [] {
        // At zoom 2 the centre is (40, 30) in the layer and the window of 25 x 21 starts 12
        // columns and 10 rows before it, at (28, 20). In the frame that covers 56..106 by 40..82,
        // so the region fits without a pixel to spare.
        ZR::DetectRegion region({56, 40, 106, 82}, {50, 51}, {0, 0}, Side::RIGHT);
        region.zoomRange = {2, 2.1f};
        return region;
    }();
    // Each entry breaks a single limit. The ranges {25, 50} and {1, 2} end exactly at the
    // pattern's width of 50 and its zoom of 2, which shows that the upper ends are excluded.
    const std::function<void(ZR::DetectRegion&)> exclusions[] = {
        [](auto& region) { region.rect.left += 2; },
        [](auto& region) { region.rect.bottom -= 1; },
        [](auto& region) { region.widthRange = {25, 50}; },
        [](auto& region) { region.zoomRange = {1, 2}; },
        [](auto& region) { region.angleRange = {1, 179}; },
        [](auto& region) { region.side = Side::LEFT; },
    };
    for (const auto& exclude : exclusions) {
        // Restored on each pass, so that the exclusions do not add up, and checked to find the
        // pattern before the one limit is changed.
        region_ = tightest;
        EXPECT_TRUE(detect().found);
        exclude(region_);
        EXPECT_FALSE(detect().found);
    }
    // Empty ranges set no limit, and a region far larger than the frame is accepted.
    region_ = {{-1000, -1000, 1000, 1000}, {}, {}, Side::BOTH};
    EXPECT_TRUE(detect().found);
}

TEST_F(PatternDetectorTest, KeepsToItsParameters) {
    HandMade::paint(frame_, {80, 60}, 2);
    detector_.parameters().minNeighbours = 2;
    EXPECT_FALSE(detect().found);
    // The pattern is 50 wide at zoom 2, below the lower limit of 60.
    detector_.parameters() = {1, 1, 0.2f, {60, 200}};
    EXPECT_FALSE(detect().found);
    EXPECT_EQ(ZR::toStr(detector_.parameters()),
              "PatternDetector::Parameters(1, 1, 0.2, RangeF(60, 200))");
    // A zoom range in the region and a width range in the parameters cannot be combined. Clearing
    // the width range below makes the same region usable again.
    region_.zoomRange = {1, 3};
    EXPECT_ASSERTION(detect(), "This is not supported. Values: RangeF(1, 3), RangeF(60, 200)");

    detector_.parameters().widthRange = {};
    EXPECT_TRUE(detect().found);
    // The pattern passes at the old threshold but scores less than one above it.
    detector_.setClassifierThreshold(detector_.getClassifierThreshold() + 1);
    EXPECT_FALSE(detect().found);
}

TEST_F(PatternDetectorTest, ResetsTheResultOnlyWhenItHasSearched) {
    // Starts as found, so that a detect which returns without searching can be told from one that
    // searched and found nothing. The first call has a pyramid that was never computed and must
    // leave the result alone.
    DetectorResult result(true);
    detector_.detect(data_, region_, result);
    EXPECT_TRUE(result.found);
    data_.compute(frame_, frame_.rect());
    detector_.detect(data_, region_, result);
    EXPECT_FALSE(result.found);
}

TEST_F(PatternDetectorTest, AsksForTheMarginsAroundTheObjectAtTheLargestZoom) {
    // Around (10, 10) an object of 15 x 11 starts at (3, 5) in the window of 25 x 21, which leaves
    // margins of 3 left, 5 above, 7 right and 5 below.
    handMade_.base.setBaseSize({15, 11});
    handMade_.base.setObjectCenter({10, 10});
    PatternDetector detector;
    detector.addClassifier(&handMade_.base);
    region_.rect = {50, 50, 80, 80};
    // At zoom 4 the margins are 12, 20, 28 and 20. The expected rectangle adds 6 more pixels to
    // the left and above and 4 to the right and below.
    EXPECT_EQ(detector.getDataRoi(data_, region_), ZR::Rect(32, 24, 112, 104));
    // At zoom 4 the object would be 60 wide, so 2 is now the largest zoom, with margins of 6, 10,
    // 14 and 10 and 2 more pixels on each side.
    region_.widthRange = {0, 40};
    EXPECT_EQ(detector.getDataRoi(data_, region_), ZR::Rect(42, 38, 96, 92));
    // The added cascade is for the right side, so no classifier is left to need data, and the
    // rectangle is empty.
    region_.side = Side::LEFT;
    EXPECT_EQ(detector.getDataRoi(data_, region_), ZR::Rect());
}

TEST_F(PatternDetectorTest, ScansFramesOfAnySizeToTheirLastWindow) {
    handMade_.base.setBaseSize({15, 11});
    handMade_.base.setObjectCenter({10, 10});
    PatternDetector detector;
    detector.addClassifier(&handMade_.base);
    // Runs from 1 x 130 to 129 x 2, which includes frames too narrow or too low for a single
    // window. With the object set inside its window, margins also have to stay within the frame.
    for (int side = 1; side < 130; ++side) {
        EXPECT_NO_THROW(detectIn(HandMade::background({side, 131 - side}), detector)) << side;
    }
}

TEST_F(PatternDetectorTest, ChangesItsStartZoomOnlyAfterAResetOrAnEmptyPyramid) {
    HandMade::paint(frame_, {80, 60}, 2);
    detectIn(frame_, detector_);  // With data that is gone by the next frame.
    data_.setPyramidParameters(2.0005f, 2);
    EXPECT_ASSERTION(detect(), "your can't change start zoom");
    // Forgets the start zoom, so the pyramid that was refused a moment ago is accepted.
    detector_.reset();
    EXPECT_EQ(detect().location.center, ZR::PointF(80, 60));

    // A pyramid without layers has no start zoom to keep.
    const ZR::RmctPyramid empty;
    const DetectorData other;
    // The empty pyramid clears the 2.0005 kept from the scan above, so the next one is accepted
    // with its own start zoom. The fixture's data is then refused again, which proves that this
    // new start zoom was kept.
    detector_.setPyramid(empty, nullptr);
    detector_.setPyramid(other.rmctPyramid, nullptr);
    EXPECT_ASSERTION(detect(), "your can't change start zoom");
}

TEST_F(PatternDetectorTest, ComparesStartZoomsAsTheirFirstLayersAreComputed) {
    struct Case {
        float first, second;
        bool accepted;
    };
    // A difference of 0.02 is accepted from 1 to 1.02 but refused from 1.05 to 1.07, so no fixed
    // tolerance would give these answers.
    const Case cases[] = {
        {1, 1.0000005f, true}, {1, 1.02f, true},      {2.0005f, 1.99f, true},
        {1.99f, 2.02f, true},  {1.05f, 1.07f, false}, {1.2f, 1.22f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        // detector_ has not seen a pyramid in this test, so each copy begins without a start zoom.
        PatternDetector detector(detector_);
        DetectorData first, second;
        first.setPyramidParameters(c.first, 2);
        second.setPyramidParameters(c.second, 2);
        // Each frame hands the pyramid over before it is computed and after.
        EXPECT_NO_THROW(detectIn(frame_, detector, first, region_));
        if (c.accepted) {
            EXPECT_NO_THROW(detectIn(frame_, detector, second, region_));
        } else {
            EXPECT_ASSERTION(detectIn(frame_, detector, second, region_), "change start zoom");
        }
    }
}

TEST_F(PatternDetectorTest, KeepsItsLayerDetectorsAcrossPyramids) {
    HandMade::paint(frame_, {80, 60}, 2);
    detect();
    const ZR::Rect roi = detector_.getDataRoi(data_, region_);

    // The same number of layers leaves them with the zooms of the frame.
    ZR::RmctPyramid other;
    other.init(3, 1, 1.5f);
    other.setMono(frame_);
    // The steps differ, 1.5 instead of 2, but the count of three does not. The layer detectors are
    // therefore kept, and the requested rectangle is still the one for the zooms 1, 2 and 4.
    detector_.setPyramid(other, nullptr);
    EXPECT_EQ(detector_.getDataRoi(data_, region_), roi);

    // Fewer layers keep the first ones, with the images they scan.
    ZR::RmctPyramid fewer;
    fewer.init(2, 1, 2);
    fewer.setMono(frame_);
    // The pattern was painted at zoom 2, which is the second layer and so survives the cut to two
    // layers. The hit comes from the images of data_, which the layer detectors still refer to.
    detector_.setPyramid(fewer, nullptr);
    AdaObjects objects;
    detector_.detect(objects, region_);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front().toLocationState().center, ZR::PointF(80, 60));
}

TEST_F(PatternDetectorTest, TakesAChangedListWithTheNextLayerCount) {
    HandMade::paint(frame_, {80, 60});
    EXPECT_EQ(detector_.name(), "PatternDetector pattern");
    EXPECT_TRUE(detect().found);
    // The name and the threshold follow the list at once, while the layer detectors go on with the
    // classifiers they were built with. That is why the pattern is still found.
    detector_.clearClassifiers();
    EXPECT_TRUE(detect().found);
    EXPECT_EQ(detector_.name(), "PatternDetector ");
    EXPECT_EQ(detector_.getClassifierThreshold(), 0);

    // Going from three layers to two forces new layer detectors, which are made from the list as
    // it is now. An empty list is refused, and once a cascade has been added the same pyramid
    // works.
    data_.setPyramidParameters(1, 2);
    EXPECT_ASSERTION(detect(), "no static classifiers");
    detector_.addClassifier(&handMade_.base);
    EXPECT_TRUE(detect().found);
}

TEST_F(PatternDetectorTest, FindsNothingWithoutAFrame) {
    // Begins with one element, so the test also sees that detect empties the list when it has
    // nothing to scan.
    AdaObjects objects(1);
    detector_.detect(objects, region_);
    EXPECT_TRUE(objects.empty());
    objects.resize(1);
    // Makes the detector know the pyramid's layers although no frame has been computed for them,
    // so the second detect goes a different way to the same empty list.
    detector_.getDataRoi(data_, region_);
    detector_.detect(objects, region_);
    EXPECT_TRUE(objects.empty());
}

TEST_F(PatternDetectorTest, ScansTheLastFrameAfterAPlainPyramidChange) {
    HandMade::paint(frame_, {80, 60}, 2);
    // Gives the layer detectors the images of data_. Recomputing data_ later fills those same
    // objects, so a plain setPyramid is enough for the new frame to be scanned.
    detect();
    frame_ = HandMade::background();
    HandMade::paint(frame_, {50, 40}, 2);
    data_.compute(frame_, frame_.rect());
    detector_.setPyramid(data_.rmctPyramid, nullptr);
    AdaObjects objects;
    detector_.detect(objects, region_);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front().toLocationState().center, ZR::PointF(50, 40));
}

TEST_F(PatternDetectorTest, WithMotionFindsOnlyWhatHasMoved) {
    detector_.parameters().useMotion = true;
    HandMade::paint(frame_, {30, 30});
    // The first frame has none before it to compare with, so nothing counts as moved.
    EXPECT_FALSE(detect().found);
    HandMade::paint(frame_, {120, 80});
    // The pattern at (30, 30) is still in the frame but stands still, so the new one alone is
    // reported. The third call shows the same frame again and finds neither.
    EXPECT_EQ(detect().location.center, ZR::PointF(120, 80));
    EXPECT_FALSE(detect().found);
}

TEST_F(PatternDetectorTest, IsFollowedOverFramesByTheVerifier) {
    MultiFrameVerification::Parameters parameters(3);
    // A place needs two votes out of the last three frames. A first hit has one vote and is not
    // reported; after a row of hits one miss leaves two votes, and a second miss leaves one.
    parameters.historySize = 3;
    parameters.minVotes = 2;
    MultiFrameVerification verifier(new PatternDetector(detector_), parameters);
    const auto show = [&](std::optional<ZR::Point> center) {
        frame_ = HandMade::background();
        if (center) {
            HandMade::paint(frame_, *center, 2, 1, Side::LEFT);
        }
        return detectIn(frame_, verifier, data_, region_);
    };

    EXPECT_FALSE(show(ZR::Point(30, 40)).found);  // The first hit only starts the tracking.
    // Ten frames from (40, 44) to (130, 80). The coordinates stay even, so the centre of a pattern
    // at zoom 2 comes back exactly.
    for (ZR::Point center(40, 44); center.x <= 130; center = center + ZR::Point(10, 4)) {
        const DetectorResult result = show(center);
        ASSERT_TRUE(result.found) << center;
        EXPECT_EQ(result.location.center, ZR::toFloat(center));
        EXPECT_EQ(result.location.angle, 90);
        EXPECT_EQ(result.location.side, Side::LEFT);
    }
    EXPECT_TRUE(show({}).found);  // One miss is forgiven.
    EXPECT_FALSE(show({}).found);
    EXPECT_FALSE(show({}).found);

    // Lost, it searches the whole frame again within a trigger period.
    for (int i = 0; i < 3; ++i) {
        show(ZR::Point(30, 40));
    }
    EXPECT_EQ(show(ZR::Point(30, 40)).location.center, ZR::PointF(30, 40));
}

TEST(PatternDetector, RefusesACascadeThatReadsOutsideItsWindow) {
    using namespace HandMade;
    const auto any = [] { return votesFor(128, 300); };
    struct Case {
        StrongClassifier wrong;
        const char* feature;
        /// As a ring file may hold it.
        bool insideWindow;
    };
    // The right and bottom edges of a rectangle are exclusive, so 25 and 21 are still allowed for
    // a Haar feature in a window of 25 x 21. A HOG block has to leave one pixel free on each side
    // and may span at most 1..24 by 1..20.
    const Case misplaced[] = {
        {stage(0, rmct(0, 21, any())), "the RMCT point PointI(0, 21)", false},
        {stage(0, rmct(0, 0, any()), haar({0, 0, 25, 22}, {}, any())),
         "the Haar rectangles Rect(0, 0, 25, 22) and Rect(0, 0, 0, 0)", false},
        {stage(0, haar({-1, 0, 20, 21}, {}, any())), "the Haar rectangles Rect(-1, 0, 20, 21)",
         false},
        {stage(0, rmct(0, 0, any()), haar({0, 0, 25, 21}, {3, 0, 26, 5}, any())),
         "the Haar rectangles Rect(0, 0, 25, 21) and Rect(3, 0, 26, 5)", false},
        {stage(0, hog({2, 3, 26, 12}, {2, 3, 9, 12}, 0, any())),
         "the HOG block Rect(2, 3, 26, 12) with the cell", false},
        // A scan reads the pixels around a HOG block too.
        {stage(0, hog({0, 1, 24, 20}, {23, 1, 24, 20}, 5, any())),
         "the HOG block Rect(0, 1, 24, 20) with the cell", true},
        {stage(0, hog({1, 1, 25, 20}, {1, 1, 2, 2}, 5, any())),
         "the HOG block Rect(1, 1, 25, 20) with the cell", true},
        {stage(0, hog({1, 1, 24, 21}, {1, 1, 2, 2}, 5, any())),
         "the HOG block Rect(1, 1, 24, 21) with the cell", true},
    };
    for (const Case& each : misplaced) {
        // The first stage reads the last pixel of the window, (24, 20), and is valid. The message
        // must therefore name stage 1, and with the wrong stage alone stage 0.
        CascadedClassifier bad = cascade({stage(0, rmct(24, 20, any())), each.wrong});
        const std::string message =
            std::string("stage 1 of 'pattern' reads outside the window Size(25, 21): ") +
            each.feature;
        PatternDetector detector;
        EXPECT_ASSERTION(detector.addClassifier(&bad), message);
        EXPECT_ASSERTION(detector.setMotionOptimization(&bad), message);
        EXPECT_ASSERTION(cascade({each.wrong}).checkPlacement(),
                         "stage 0 of 'pattern' reads outside");
        // A ring takes what its file may hold, and its detectors refuse what they cannot scan.
        std::vector<CascadedClassifier*> cascades = {&bad};
        // The HOG blocks that merely lack their surrounding pixel pass the ring's constructor and
        // are refused when a detector is made from it. The other features are refused by the ring
        // itself.
        if (each.insideWindow) {
            ClassifierRing ring(cascades);
            ring.setName("pattern");
            EXPECT_ASSERTION(PatternDetector(&ring, {}, Side::BOTH, {1, 1, 0.2f, {}}), message);
        } else {
            EXPECT_ASSERTION(ClassifierRing{cascades}, message);
        }
    }

    // Changed after the ring took it.
    Ring handMade;
    // The ring has already accepted this cascade with its three stages, so the detector has to
    // check again and finds the fourth, stage 3.
    handMade.base.addStrongClassifier(misplaced[0].wrong);
    EXPECT_ASSERTION(PatternDetector(&handMade.ring, {}, Side::BOTH, {1, 1, 0.2f, {}}),
                     "stage 3 of 'pattern' reads outside the window Size(25, 21): the RMCT "
                     "point PointI(0, 21)");
}

TEST(PatternDetector, RefusesACascadeChangedSinceItTookIt) {
    const ZR::Size window(12, 10);
    // The second frame differs from the first everywhere.
    const ZR::Image frames[] = {HandMade::background(),
                                uniformImage({160, 120}, ZR::COLOR_MODE_MONO, 150)};
    // Of half the frame's size, all of it moving, which the motion classifier passes everywhere.
    DetectorData motion;
    motion.compute(uniformImage({80, 60}, ZR::COLOR_MODE_MONO, 255), {0, 0, 80, 60});

    // Whether it finds anything.
    using Scan = std::function<bool(PatternDetector&, DetectorData&, const ZR::Image&)>;
    const Scan plain = [](PatternDetector& detector, DetectorData& data, const ZR::Image& frame) {
        return detectIn(frame, detector, data, regionOf(frame)).found;
    };
    const Scan withMotion = [&](PatternDetector& detector, DetectorData& data,
                                const ZR::Image& frame) {
        // Stays set on the detector, which does no harm to other routes because each pass makes a
        // detector of its own.
        detector.parameters().useMotion = true;
        return plain(detector, data, frame);
    };
    // Calls setData directly in order to supply the motion integral and pyramid, which is what
    // brings the motion classifier into the scan.
    const Scan withMotionClassifier = [&](PatternDetector& detector, DetectorData& data,
                                          const ZR::Image& frame) {
        data.compute(frame, frame.rect());
        detector.setData(data.rmctPyramid, data.integral, &motion.integral, &motion.rmctPyramid);
        AdaObjects objects;
        detector.detect(objects, regionOf(frame));
        return !objects.empty();
    };
    const struct {
        const char* what;
        Scan scan;
        bool changesMotionClassifier;
    } routes[] = {
        {"a frame", plain, false},
        {"what moved in a frame", withMotion, false},
        {"what the motion classifier passes", withMotionClassifier, false},
        {"a changed motion classifier", withMotionClassifier, true},
    };
    for (const Misplacement& misplacement : misplacements(window)) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(misplacement.what) + ", then " + route.what);
            CascadedClassifier cascade = acceptingAll(window);
            CascadedClassifier motionClassifier = motionCascade(window);
            std::vector<CascadedClassifier*> cascades{&cascade};
            ClassifierRing ring(cascades);
            // The motion classifier's scan takes every second window.
            PatternDetector detector(&ring, {0, 0}, Side::RIGHT, {2, 1, 0.2f, {}});
            detector.setMotionOptimization(&motionClassifier);
            DetectorData data;
            // The result is not checked, because the motion route finds nothing in its first
            // frame. The second frame must give hits on every route before the classifier is
            // altered.
            route.scan(detector, data, frames[0]);
            EXPECT_TRUE(route.scan(detector, data, frames[1]));
            misplacement.change(route.changesMotionClassifier ? motionClassifier : cascade);
            EXPECT_ASSERTION(route.scan(detector, data, frames[0]), misplacement.named);
        }
    }
}

TEST(PatternDetector, TakesAndScansACascadeThatReachesTheEdgesOfItsWindow) {
    using namespace HandMade;
    const auto all = [] { return votesFor(0, 255); };
    // The counterpart of the refused placements: points in three corners, a Haar rectangle of the
    // last pixel alone, and HOG blocks at the largest size, with cells in their last column and
    // last row.
    CascadedClassifier edges = cascade({stage(1, rmct(24, 20, all()), rmct(0, 0, all()),
                                              haar({0, 0, 25, 21}, {24, 20, 25, 21}, all())),
                                        stage(1, rmct(0, 20, all()), haar({1, 2, 3, 4}, {}, all()),
                                              hog({1, 1, 24, 20}, {23, 1, 24, 20}, 5, all()),
                                              hog({1, 1, 24, 20}, {1, 19, 2, 20}, 2, all()))});
    std::vector<CascadedClassifier*> cascades = {&edges};
    ClassifierRing ring(cascades);
    // Four quarter turns for each of two sides. An empty angle range lets all of them through.
    EXPECT_EQ(ring.getClassifiers({}, Side::BOTH).size(), 8u);
    // Large enough for the window of 25 x 21 and for its turned form of 21 x 25, with a little
    // room to move in both directions.
    const ZR::Image frame = background({40, 32});
    // Every variant accepts every window that the frame holds.
    PatternDetector variants(&ring, {}, Side::BOTH, {1, 1, 0.2f, {}});
    EXPECT_TRUE(detectIn(frame, variants).found);
    PatternDetector added;
    added.addClassifier(&edges);
    EXPECT_TRUE(detectIn(frame, added).found);
    // Handing the cascade over is enough for its placement to be checked, so no scan follows;
    // nullptr then takes the motion classifier away again.
    added.setMotionOptimization(&edges);
    added.setMotionOptimization(nullptr);
}

}  // namespace
