/*
 * Checks the tracker as a whole: how it cuts a patch, runs the network, accepts or rejects, and
 * passes its result on. Most tests call it directly through the track helper, while others run it
 * as a detector in a chain, where a result arrives already filled. The frame is a ramp whose
 * pixels hold 10 * y + x, so expected network inputs can be read off from coordinates. Small
 * hand-made networks and a one-vector SVM give answers that can be worked out by hand. The
 * remaining tests cover inputs that must be refused, such as images without pixels or a missing
 * network.
 */
#include "NnTracker.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "TestAllocations.h"
#include "TrackerTesting.h"
#include "ZR_ImageTransform.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;

// Turned and on the left side, so a lost angle or side would be noticed.
const ZR::ObjectLocation HAND = box(50, 40, 18, 10, 30, ZR::Side::LEFT);
const ZR::ObjectLocation NOWHERE;

/// Sees two pixels side by side and answers the left one minus the right one.
Network leftMinusRight() {
    Blob weights = blobOf({1, -1});
    weights.init(1, 1, 1, 2);
    return networkOf({2, 1}, {new InnerProductLayer(weights, blobOf({0}), "difference")});
}

/// Gives its first label when the second feature exceeds the threshold.
class SecondFeatureSvm {
public:
    SecondFeatureSvm(int firstLabel, int secondLabel) : labels_{firstLabel, secondLabel} {
        model.param.svm_type = C_SVC;
        model.param.kernel_type = LINEAR;
        model.nr_class = 2;
        model.l = 1;
        model.SV = &vectors_;
        model.sv_coef = &coefficients_;
        model.rho = &rho_;
        model.label = labels_;
        model.nSV = counts_;
    }

    SVMDetector::svm_model model;

private:
    // Feature indices count from 1. One support vector with 1 at index 2, a coefficient of 1 and a
    // rho of 0 make the decision value equal to the second feature.
    svm_node vector_[2] = {{2, 1.0}, SVMDetector::END_OF_NODES};
    svm_node* vectors_ = vector_;
    double coefficient_ = 1;
    double* coefficients_ = &coefficient_;
    double rho_ = 0;
    int labels_[2];
    int counts_[2] = {1, 0};
};

// The result starts with a name and a marked score, so a test can tell a reset result, whose name
// is empty, from one that was left alone.
DetectorResult runInChain(NnTracker tracker, bool found, const ZR::ObjectLocation& location) {
    DetectorData data;
    data.computeBase(rampFrame());
    DetectorResult result("hand", location);
    result.found = found;
    result.score = UNTOUCHED;
    static_cast<::BaseDetector&>(tracker).detect(data, ZR::DetectRegion(), result);
    return result;
}

TEST(NnTracker, VerifierKeepsTheLocationOnlyAboveTheThreshold) {
    const struct {
        Floats outputs;
        float threshold;
        float score;
        bool verified;
    } cases[] = {
        {{3, 3}, 0.4f, 0.5f, true},
        {{3, 3}, 0.5f, 0.5f, false},
        {{0, std::log(3.0f), 99}, 0.7f, 0.75f, true},
        {{0, 5000}, 0.9f, 1, true},
        {{5000, 4000}, 0, 0, false},
        {{12}, 11, 12, true},
        {{12}, 12, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ZR::toStr(c.outputs));
        const Outcome outcome =
            track(trackerOf(Mode::VERIFIER, answering(c.outputs), c.threshold), HAND);
        EXPECT_EQ(outcome.verified, c.verified);
        EXPECT_FLOAT_EQ(outcome.score, c.score);
        EXPECT_BOX(outcome.location, c.verified ? HAND : NOWHERE);
    }
    // A NaN score must count as a miss.
    EXPECT_FALSE(track(trackerOf(Mode::VERIFIER, answering({0, NAN})), HAND).verified);
    EXPECT_ASSERTION(track(trackerOf(Mode::VERIFIER, answering({})), HAND), "too few outputs");
}

TEST(NnTracker, VerifierTriesTheMirrorImageOnlyAfterAMiss) {
    // The patch is the pixels 30 and 31, so the network answers -1, and 1 for the mirror image.
    const ZR::ObjectLocation location = box(10.5f, 2, 2, 1);
    const Network network = leftMinusRight();
    const auto verify = [&](float threshold, bool tryFlipped) {
        return track({Mode::VERIFIER, network, {}, threshold, false, tryFlipped}, location);
    };

    EXPECT_FALSE(verify(0, false).verified);
    // The mirror image scores 1, which does not exceed a threshold of 1.
    EXPECT_FALSE(verify(1, true).verified);
    // Here -1 already passes, so the mirror image is not tried and cannot raise the score to 1.
    EXPECT_EQ(verify(-2, true).score, -1);

    // The upright patch fails with -1 and the mirror image passes with 1. The location comes back
    // unmirrored.
    const Outcome mirrored = verify(0, true);
    EXPECT_TRUE(mirrored.verified);
    EXPECT_EQ(mirrored.score, 1);
    EXPECT_BOX(mirrored.location, location);
}

TEST(NnTracker, VerifierAllocatesNothingAfterItsFirstFrame) {
    // At a threshold of 0 the upright patch misses and the mirror image hits, so the count covers
    // both attempts as well as the adjusting of the patch.
    NnTracker tracker(Mode::VERIFIER, leftMinusRight(), {}, 0, true, true);
    DetectorData data;
    data.computeBase(rampFrame());
    DetectorResult result;
    const auto verify = [&] {
        result.location = box(10.5f, 2, 2, 1);
        tracker.detect(data, ZR::DetectRegion(), result);
    };
    // The first run may allocate its buffers; the second is the one that counts.
    verify();
    EXPECT_EQ(countAllocations(verify), 0u);
}

TEST(NnTracker, SvmVerifierAcceptsLabelOneAlone) {
    const struct {
        int firstLabel;
        int secondLabel;
        float svmThreshold;
        bool verified;
    } cases[] = {{1, -1, 2.9f, true}, {1, -1, 3, false}, {2, 1, 0, false}, {0, 1, 3, true}};
    for (const auto& c : cases) {
        const SecondFeatureSvm svm(c.firstLabel, c.secondLabel);
        const NnTracker tracker({Mode::SVM_VERIFIER,
                                 answering({-8, 3, 9}),
                                 {},
                                 {},
                                 0,
                                 false,
                                 false,
                                 svm.model,
                                 c.svmThreshold});
        const Outcome outcome = track(tracker, HAND);
        EXPECT_EQ(outcome.verified, c.verified);
        EXPECT_EQ(outcome.score, c.verified ? 1 : 0);
        EXPECT_BOX(outcome.location, c.verified ? HAND : NOWHERE);
        EXPECT_EQ(runInChain(tracker, true, HAND).name, c.verified ? "hand" : "");
    }
    EXPECT_ASSERTION(track(trackerOf(Mode::SVM_VERIFIER, answering({})), HAND),
                     "`(nnResults.size()) >= (1)`");
    // This tracker was given no SVM model.
    EXPECT_ASSERTION(track(trackerOf(Mode::SVM_VERIFIER, answering({1})), HAND), "nr_class");
}

TEST(NnTracker, SvmVerifierRefusesOutputsThatAreNotFinite) {
    // With the background first, a decision that is NaN would fall to the object's label.
    const SecondFeatureSvm svm(0, 1);
    for (const float wrong : {NAN, INFINITY, -INFINITY}) {
        const NnTracker tracker(
            {Mode::SVM_VERIFIER, answering({-8, wrong, 9}), {}, {}, 0, false, false, svm.model, 3});
        const Outcome outcome = track(tracker, HAND);
        EXPECT_FALSE(outcome.verified) << wrong;
        EXPECT_EQ(outcome.score, 0);
        EXPECT_BOX(outcome.location, NOWHERE);
    }
}

TEST(NnTracker, CutsThePatchAtTheRelativeLocationAndMapsBack) {
    const Network network = answering({1}, {3, 2});
    // Three times as large and shifted by 2 and 0.5, the unit box at (10, 4) becomes 3 x 3 around
    // (12, 4.5).
    const ZR::RelativeLocation relative(3, {2, 0.5f}, 0, 0, 0);
    const ZR::ObjectLocation location = box(10, 4, 1, 1);

    const Outcome outcome = track({Mode::VERIFIER, network, relative, 0, false, false}, location);
    // These are columns 11 to 13 of rows 4 and 5.
    EXPECT_EQ(seenBy(network), Floats({51, 52, 53, 61, 62, 63}));
    EXPECT_BOX(outcome.location, location);

    // This constructor takes the way to the patch and the way back separately. With an empty way
    // back, the result stays on the patch's own box.
    const NnTracker oneWay({Mode::VERIFIER, network, {}, relative, {}, 0, false, false, {}, 0});
    EXPECT_BOX(track(oneWay, location).location, box(12, 4.5f, 3, 3));
}

TEST(NnTracker, AdjustPatchMovesTheTurnedPatchInsideTheImage) {
    // The frame is 100 x 80; the patch is half as high as it is wide, whatever the box's height.
    const NnTracker tracker(Mode::VERIFIER, answering({1}, {8, 4}), {}, 0, true, false);
    const struct {
        ZR::ObjectLocation location;
        ZR::PointF center;
    } cases[] = {
        {box(50.7f, 40.7f, 20, 3), {50, 40}}, {box(17.5f, 3, 41, 3), {20.5f, 10}},
        {box(95.5f, 78, 41, 3), {80, 70}},    {box(5, 5, 40, 3, 90), {10, 20}},
        {box(5, 5, 40, 3, 45), {21, 21}},     {box(10, 40, 120, 3), {40, 40}},
    };
    for (const auto& c : cases) {
        // Only the centre may change; size, angle and side must come back as given.
        ZR::ObjectLocation expected = c.location;
        expected.center = c.center;
        EXPECT_BOX(track(tracker, c.location).location, expected);
    }
}

TEST(NnTracker, SurvivesLocationsThatANetworkHasDrivenOutOfRange) {
    for (const bool adjustPatch : {false, true}) {
        const NnTracker tracker(Mode::VERIFIER, answering({1}), {}, 0, adjustPatch, false);
        for (const ZR::ObjectLocation& location :
             {box(NAN, 5, 9, 5), box(5, 5, 9, 5, NAN), box(-1e30f, 1e30f, 9, 5), box(5, 5, -9, -5),
              box(-1e30f, 0, 2e30f, 5, 45)}) {
            // A score of 1 shows that the network still ran on such a box.
            EXPECT_EQ(track(tracker, location).score, 1) << location;
        }
        // An infinite width is refused, with and without adjusting.
        EXPECT_ASSERTION(track(tracker, box(5, 5, INFINITY, 5)), "zoom");
    }
}

TEST(NnTracker, LeavesEverythingAloneWithoutALocation) {
    // A box of height 0 counts as no location. The tracker returns before it looks at the mode or
    // the network, both of which would otherwise be refused.
    const Outcome outcome = track(trackerOf(Mode::UNDEFINED, {}), box(5, 6, 7, 0));
    EXPECT_BOX(outcome.location, box(5, 6, 7, 0));
    EXPECT_EQ(outcome.score, UNTOUCHED);
}

TEST(NnTracker, RefusesAModeWithoutRoutineAndAMissingNetwork) {
    EXPECT_ASSERTION(track(trackerOf(Mode::UNDEFINED, answering({1})), HAND),
                     "wrong type: UNDEFINED");
    // A number outside the named modes is reported as a number.
    EXPECT_ASSERTION(track(trackerOf(Mode::Value(16), answering({1})), HAND), "wrong type: 16");
    EXPECT_ASSERTION(track(trackerOf(Mode::VERIFIER, {}), HAND), "parameters_.nnDetector");
    EXPECT_ASSERTION(track(trackerOf(Mode::VERIFIER, new NnDetector), HAND), "Assertion");
}

// A frame, or a patch given to a mode routine, of an area without pixels.
TEST(NnTracker, RefusesImagesWithoutPixels) {
    ZR::Image header;
    // The header has a size and a colour mode but no pixel buffer.
    header.createHeader({100, 80}, ZR::COLOR_MODE_MONO);
    // Six outputs are enough for the location modes, so a short result cannot be what stops them
    // below.
    NnTracker tracker = trackerOf(Mode::VERIFIER, answering({1, 1, 1, 1, 1, 1}));
    ZR::LocationState location;
    location = HAND;
    bool verified = false;
    float score = 0;
    EXPECT_ASSERTION(tracker.detect(header, location, verified, score), "image has no pixels");

    ZR::Image patch;
    patch.createHeader({9, 5}, ZR::COLOR_MODE_MONO);
    using Routine = std::function<void()>;
    // The routines are called directly, past the check that detect makes on the frame, so each one
    // has to notice the empty patch by itself.
    const std::pair<const char*, Routine> routines[] = {
        {"fixVerify", [&] { tracker.fixVerify(patch, location, verified, score); }},
        {"fixSVMVerify", [&] { tracker.fixSVMVerify(patch, location, verified, score, 0); }},
        {"fixPosition", [&] { tracker.fixPosition(patch, location, score); }},
        {"fixRegressionLocation", [&] { tracker.fixRegressionLocation(patch, location, score); }},
        {"fixLocation", [&] { tracker.fixLocation(patch, location, score); }},
        {"fixLocationAngle", [&] { tracker.fixLocationAngle(patch, location, score); }},
        {"fixLocationSize", [&] { tracker.fixLocationSize(patch, location, score); }},
        {"fixZoom", [&] { tracker.fixZoom(patch, location, score); }},
        {"fixZoomAngle", [&] { tracker.fixZoomAngle(patch, location, score); }},
        {"fixSide", [&] { tracker.fixSide(patch, location, score); }},
        {"fixSkeletonFromHeatMaps",
         [&] { tracker.fixSkeletonFromHeatMaps(patch, location, score); }},
        {"detectSkeleton", [&] { tracker.detectSkeleton(patch, location, score, false); }},
        {"handDisparity", [&] { tracker.handDisparity(patch, location, score); }},
        {"detectMtCnn", [&] { tracker.detectMtCnn(patch, location, verified, score); }},
        {"findSkeletonPoints",
         [&] {
             std::vector<float> scores;
             std::vector<ZR::PointF> points;
             tracker.findSkeletonPoints(patch, blobOf({1}), scores, points);
         }},
    };
    for (const auto& entry : routines) {
        SCOPED_TRACE(entry.first);
        EXPECT_ASSERTION(entry.second(), "has no pixels");
    }
}

TEST(NnTracker, IsNamedAfterItsNetworkExceptThroughTheBase) {
    NnTracker tracker = trackerOf(Mode::VERIFIER, answering({1}));
    // The tracker's own name needs a named network, whereas asking through the base class must
    // work without one.
    EXPECT_ASSERTION(tracker.name(), "nnDetector_: empty name");
    EXPECT_NO_THROW(static_cast<::BaseDetector&>(tracker).name());

    tracker.parameters().nnDetector->setName("palm");
    EXPECT_EQ(tracker.name(), "NnTracker palm");
}

TEST(NnTracker, InAChainOnlyARejectionResetsTheResult) {
    // A hit sets found but leaves the score of the chain alone.
    const DetectorResult hit = runInChain(trackerOf(Mode::VERIFIER, answering({1})), false, HAND);
    EXPECT_TRUE(hit.found);
    EXPECT_EQ(hit.score, UNTOUCHED);
    EXPECT_BOX(hit.location, HAND);

    const DetectorResult miss = runInChain(trackerOf(Mode::VERIFIER, answering({0})), true, HAND);
    EXPECT_FALSE(miss.found);
    EXPECT_EQ(miss.name, "");
    // An empty location resets the result even though the network would have accepted.
    EXPECT_EQ(runInChain(trackerOf(Mode::VERIFIER, answering({1})), false, NOWHERE).name, "");

    // A refining mode changes the box without claiming a find. The growth of 1 is limited to a
    // tenth, so the height goes from 10 to 11.
    const DetectorResult zoomed = runInChain(trackerOf(Mode::ZOOM, answering({1})), false, HAND);
    EXPECT_FALSE(zoomed.found);
    EXPECT_FLOAT_EQ(zoomed.location.size.height, 11);
}

TEST(NnTracker, InAChainTakesTheImageInTheNetworksColourMode) {
    const Network network = answering({1}, {1, 1});
    network->setInputColorMode(ZR::COLOR_MODE_RGB);
    const ZR::Image frame = imageOf<ZR::__RGB>({4, 4}, ZR::COLOR_MODE_BGR, [](int, int) {
        return ZR::__RGB{{1, 2, 3}};
    });
    DetectorData data;
    data.computeBase(frame);
    DetectorResult result(box(1, 1, 1, 1));

    trackerOf(Mode::VERIFIER, network).detect(data, ZR::DetectRegion(), result);
    // The BGR pixel 1, 2, 3 must reach the RGB network with its channels reversed.
    EXPECT_EQ(seenBy(network), Floats({3, 2, 1}));
}

}  // namespace
