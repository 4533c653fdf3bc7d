/*
 * Runs trackers on a state aggregator and checks what they leave there: points, scores, verdict
 * and disparity. A fixture supplies two views and one aggregator that lives for a whole test, so a
 * later run sees what an earlier one wrote. Networks with fixed outputs stand in for trained ones,
 * and some tests also compare the pixels that reached the network. The expected points follow from
 * the patch size, the box and the outputs by simple arithmetic.
 */
#include <algorithm>
#include <cmath>

#include "TrackerTesting.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;

/// One pixel of the 9 x 5 patch is two of the image, and its centre (4, 2) lies at (50, 40).
const ZR::ObjectLocation HAND = box(50, 40, 18, 10);

/// Runs trackers as nodes of one state graph, over two views that differ by 100 grey levels.
class NnTrackerStates : public testing::Test {
protected:
    // Both views are set for every mode, so a test that wants a missing source has to release it.
    NnTracker nodeOf(Mode::Value mode, const Network& network, float threshold = 0) const {
        NnTracker tracker = trackerOf(mode, network, threshold);
        tracker.parameters().imageData = sourceOf(firstView_);
        tracker.parameters().secondImageData = sourceOf(secondView_);
        return tracker;
    }

    // Sets the location afresh and leaves the other states as the previous run left them. The cast
    // selects the detect that takes a whole aggregator.
    void run(NnTracker tracker, const ZR::ObjectLocation& location = HAND) {
        state<ZR::LocationState>() = location;
        static_cast<ZR::BaseDetector&>(tracker).detect(states_);
    }

    template <typename State>
    State& state() {
        return states_->get<State>();
    }

    template <typename State>
    void expectPoints(const std::vector<ZR::PointF>& expected) {
        // A fatal failure returns from this helper, which protects the indexing below from a list
        // that is too short.
        ASSERT_EQ(state<State>().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(isNear(state<State>()[i], expected[i], 0.01f)) << "point " << i;
        }
    }

    float score() { return state<ZR::ScoreState>(); }
    bool verified() { return state<NnTracker::VerifiedState>(); }

    // A pixel holds 10 * y + x, as the values expected further down show, and 100 more in the
    // second view.
    const ZR::Image firstView_ = rampFrame();
    ZR::Image secondView_ = rampFrame(100);
    ZR::SharedPtr<ZR::StateAggregator> states_ = ZR::StateAggregator::newDetectorState();
};

// Each map is 7 cells high and 11 wide.
Blob emptyHeatMaps(int channels) {
    Blob maps(1, channels, 7, 11);
    std::fill(maps.begin(), maps.end(), 0.0f);
    return maps;
}

/// The maps' middle cell (5, 3) lies at (44, 28) of the patch.
Network heatMapNetwork(const Blob& maps) {
    return networkOf({89, 57}, {new FixedLayer("maps", maps)});
}

// The order of the layers matters, since detectMtCnn tells its outputs apart by position.
Network multiTaskNetwork(const Floats& regression, const Floats& alignment,
                         const Floats& verification) {
    return networkOf({9, 5}, {new FixedLayer("regression", blobOf(regression)),
                              new FixedLayer("alignment", blobOf(alignment)),
                              new FixedLayer("verification", blobOf(verification))});
}

// Moves the 18 x 10 box by 9 and -2, and doubles it because the larger of -0.5 and 1 decides the
// zoom.
const Floats REGRESSION = {0.5f, -0.2f, -0.5f, 1};
// Five x fractions come first, then five y fractions, both measured in box widths.
const Floats ALIGNMENT = {0, 1, 0.5f, 0, 1, 0, 0, 0.25f, 0.5f, 0.5f};

TEST_F(NnTrackerStates, EveryModeWritesTheScoreButOnlyVerifiersTheVerdict) {
    run(nodeOf(Mode::VERIFIER, answering({0.75f})));
    EXPECT_EQ(ZR::toStr(state<NnTracker::VerifiedState>()), "VerifiedState(1)");
    EXPECT_EQ(ZR::toStr(state<ZR::ScoreState>()), "ScoreState(0.75)");

    run(nodeOf(Mode::POSITION, answering({5, 2})));
    EXPECT_BOX(state<ZR::LocationState>(), box(52, 40, 18, 10));
    // The verdict is still that of the verifier run above. The score of 0.75 has been replaced,
    // although two outputs hold no confidence.
    EXPECT_TRUE(verified());
    EXPECT_EQ(score(), 0);

    // The run gets an empty location. MT_CNN and SVM_VERIFIER would refuse this network if they
    // ran, so the false verdict comes from skipping them.
    for (const Mode::Value mode : {Mode::VERIFIER, Mode::MT_CNN, Mode::SVM_VERIFIER}) {
        state<NnTracker::VerifiedState>() = true;
        run(nodeOf(mode, answering({1})), ZR::ObjectLocation());
        EXPECT_FALSE(verified()) << mode;
    }
}

TEST_F(NnTrackerStates, RefusesToRunWithoutItsSourcesOrAnAggregator) {
    EXPECT_ASSERTION(run(trackerOf(Mode::VERIFIER, answering({1}))), "parameters_.imageData");
    // The track helper supplies no aggregator, which SKELETON needs for its points.
    EXPECT_ASSERTION(track(nodeOf(Mode::SKELETON, answering({})), HAND), "stateAggregator_");

    for (const Mode::Value mode : {Mode::STEREO_SKELETON, Mode::HAND_DISPARITY}) {
        NnTracker tracker = nodeOf(mode, answering({1, 2, 3}));
        tracker.parameters().secondImageData.release();
        EXPECT_ASSERTION(run(tracker), "parameters_.secondImageData");
    }

    // Only the second view is in colour here, and both modes that read it must refuse it.
    secondView_ = uniformImage({100, 80}, ZR::COLOR_MODE_BGR, 0);
    for (const Mode::Value mode : {Mode::STEREO_SKELETON, Mode::HAND_DISPARITY}) {
        EXPECT_ASSERTION(run(nodeOf(mode, answering({1, 2, 3}))), "COLOR_MODE_BGR");
    }
}

TEST_F(NnTrackerStates, SkeletonMapsEachTripleIntoTheImage) {
    // The first joint is the middle of the patch. The second is 3 right and 1 up of it, so 6 and 2
    // in the image.
    run(nodeOf(Mode::SKELETON, answering({4, 2, 0.25f, 7, 1, 0.75f})));
    expectPoints<ZR::SkeletonState>({{50, 40}, {56, 38}});
    EXPECT_EQ(ZR::toStr(state<ZR::ScoresState>()), "ScoresState(vector[2](0.25, 0.75))");
    EXPECT_EQ(score(), 0.5f);
    EXPECT_BOX(state<ZR::LocationState>(), HAND);

    EXPECT_ASSERTION(run(nodeOf(Mode::SKELETON, answering(Floats(7)))),
                     "`(nnResults.size() % 3) == (0)`");

    // An empty result has to remove the two joints left by the first run.
    run(nodeOf(Mode::SKELETON, answering({})));
    EXPECT_TRUE(state<ZR::SkeletonState>().empty());
    EXPECT_TRUE(state<ZR::ScoresState>().empty());
    EXPECT_EQ(score(), 0);
}

TEST_F(NnTrackerStates, DisparitySearchesAStripOfTheSecondViewAndSteersTheStereoSkeleton) {
    // The box covers columns 10 and 11 and rows 1 to 3 of the frame.
    const ZR::ObjectLocation location = box(10.5f, 2, 2, 3);

    // The patch is 2 x 3 and the strip 6 x 3; the network sees their columns as rows.
    const Network disparity = answering({4.5f, 1, 0.5f}, {3, 8});
    run(nodeOf(Mode::HAND_DISPARITY, disparity), location);
    // The first six values are the two columns of the patch, and the other eighteen are columns 10
    // to 15 of the second view.
    EXPECT_EQ(seenBy(disparity),
              Floats({20,  30,  40,  21,  31,  41,  120, 130, 140, 121, 131, 141,
                      122, 132, 142, 123, 133, 143, 124, 134, 144, 125, 135, 145}));
    // Output 4.5 is 2 right of the strip's middle 2.5 and so lies at 14.5, which is 4 from the
    // hand's centre at 10.5.
    EXPECT_EQ(ZR::toStr(state<NnTracker::DisparityState>()), "DisparityState(4)");
    EXPECT_EQ(score(), 0.5f);
    EXPECT_BOX(state<ZR::LocationState>(), location);

    // The input height of 7 is odd: each view gets 3 rows, and the network sees 2 x 6 pixels.
    const Network skeleton = answering({1, 2, 1}, {2, 7});
    run(nodeOf(Mode::STEREO_SKELETON, skeleton), location);
    // The disparity of 4 from the run above moves the second patch to columns 14 and 15. Its rows
    // come first, followed by those of the first view.
    EXPECT_EQ(seenBy(skeleton), Floats({124, 125, 134, 135, 144, 145, 20, 21, 30, 31, 40, 41}));
    expectPoints<ZR::SkeletonState>({{11, 3}});

    EXPECT_ASSERTION(run(nodeOf(Mode::HAND_DISPARITY, answering(Floats(4), {3, 8}))),
                     "`(nnResults.size()) == (3)`");
}

// In the first map the peak at column 5 weighs columns 2 to 8, so the centre is (5 * 30 + 8 * 15)
// / 45 = 6, one cell or 8 pixels right of the middle. In the second the earlier of two equal peaks
// wins, 5 cells right and 3 up, which is 40 and 24 pixels.
TEST_F(NnTrackerStates, HeatMapsGiveTheCentreOfMassAroundEachPeak) {
    Blob maps = emptyHeatMaps(2);
    *maps.data(0, 0, 3, 5) = 30;
    *maps.data(0, 0, 3, 8) = 15;  // On the window's edge.
    *maps.data(0, 0, 3, 9) = 20;  // Beyond it.
    *maps.data(0, 1, 0, 10) = 40;
    *maps.data(0, 1, 6, 0) = 40;  // As high, but later.
    const ZR::ObjectLocation location = box(50, 40, 89, 57);

    // The threshold lies just below the smaller mass, 40; the other map has 45.
    run(nodeOf(Mode::HEAT_MAP_SKELETON, heatMapNetwork(maps), 39), location);
    expectPoints<ZR::SkeletonState>({{58, 40}, {90, 16}});
    EXPECT_NEAR(score(), 40, 0.001f);

    // A threshold equal to the score clears the points, yet both scores stay readable.
    run(nodeOf(Mode::HEAT_MAP_SKELETON, heatMapNetwork(maps), score()), location);
    EXPECT_TRUE(state<ZR::SkeletonState>().empty());
    ASSERT_EQ(state<ZR::ScoresState>().size(), 2u);
    EXPECT_NEAR(state<ZR::ScoresState>()[0], 45, 0.001f);
}

TEST_F(NnTrackerStates, HeatMapsThatAreNotFiniteNearTheirPeaksPlaceNoPoints) {
    for (const float wrong : {NAN, INFINITY}) {
        // Column 8 lies in the window of the peak at column 10, and column 10 replaces the peak
        // itself. A NaN there leaves no positive cell, so the map counts as blank and its mass of
        // 0.0001 fails the threshold of 1.
        for (const int at : {8, 10}) {
            Blob maps = emptyHeatMaps(2);
            *maps.data(0, 0, 3, 5) = 30;
            *maps.data(0, 1, 0, 10) = 40;
            *maps.data(0, 1, 0, at) = wrong;
            run(nodeOf(Mode::HEAT_MAP_SKELETON, heatMapNetwork(maps), 1), box(50, 40, 89, 57));
            EXPECT_TRUE(state<ZR::SkeletonState>().empty()) << wrong << " " << at;
        }
    }
    Blob maps = emptyHeatMaps(1);
    std::fill_n(maps.data(), maps.size(), NAN);
    // With a threshold of -1 even a blank map would pass, so the points can go only because they
    // are not finite.
    run(nodeOf(Mode::HEAT_MAP_SKELETON, heatMapNetwork(maps), -1), box(50, 40, 89, 57));
    EXPECT_TRUE(state<ZR::SkeletonState>().empty());
}

TEST_F(NnTrackerStates, ABlankHeatMapPointsAtItsCornerAndNoMapIsRefused) {
    run(nodeOf(Mode::HEAT_MAP_SKELETON, heatMapNetwork(emptyHeatMaps(1))), box(50, 40, 89, 57));
    // The corner is 5 cells left and 3 up of the middle: 50 - 40 = 10 and 40 - 24 = 16. Its score
    // of 0.0001 is just above the threshold of 0, so the point stays.
    expectPoints<ZR::SkeletonState>({{10, 16}});
    EXPECT_EQ(score(), 0.0001f);

    EXPECT_ASSERTION(run(nodeOf(Mode::HEAT_MAP_SKELETON, heatMapNetwork(emptyHeatMaps(0)))),
                     "heatMaps.size()");
}

TEST_F(NnTrackerStates, MultiTaskNetworkMovesOnlyAVerifiedBoxButAlwaysAligns) {
    run(nodeOf(Mode::MT_CNN, multiTaskNetwork(REGRESSION, ALIGNMENT, {0.3f, 0.7f})));
    EXPECT_TRUE(verified());
    EXPECT_EQ(score(), 0.7f);
    EXPECT_BOX(state<ZR::LocationState>(), box(59, 38, 36, 20));
    expectPoints<NnTracker::MtCnnAlignment>({{41, 28}, {77, 28}, {59, 37}, {41, 46}, {77, 46}});

    // A tie is not verified. The box stays as it was, and the points are laid out on it from its
    // corner (41, 35).
    run(nodeOf(Mode::MT_CNN, multiTaskNetwork(REGRESSION, ALIGNMENT, {0.5f, 0.5f})));
    EXPECT_FALSE(verified());
    EXPECT_EQ(score(), 0.5f);
    EXPECT_BOX(state<ZR::LocationState>(), HAND);
    expectPoints<NnTracker::MtCnnAlignment>({{41, 35}, {59, 35}, {50, 39.5f}, {41, 44}, {59, 44}});
}

TEST_F(NnTrackerStates, MultiTaskNetworkMustHaveAllItsOutputs) {
    const struct {
        Network network;
        const char* complaint;
    } cases[] = {
        {answering(ALIGNMENT), "`(parameters_.nnDetector->getOutputBlobs().size()) >= (3)`"},
        {multiTaskNetwork(Floats(3), ALIGNMENT, {0, 1}), "`(regression.size()) >= (4)`"},
        {multiTaskNetwork(REGRESSION, ALIGNMENT, {0}), "`(verification.size()) >= (2)`"},
        {multiTaskNetwork(REGRESSION, Floats(9), {0, 1}), "alignment.size()"},
    };
    for (const auto& c : cases) {
        EXPECT_ASSERTION(run(nodeOf(Mode::MT_CNN, c.network)), c.complaint);
        EXPECT_BOX(state<ZR::LocationState>(), HAND);
        EXPECT_TRUE(state<NnTracker::MtCnnAlignment>().empty());
    }
}

}  // namespace
