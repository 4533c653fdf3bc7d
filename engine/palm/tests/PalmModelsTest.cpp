/*
 * Checks the compiled-in palm models: a ring of three cascades for different hand angles, and two
 * neural verifiers. The functions named after the models hand out shared objects, so the tests
 * compare addresses as well as contents. The ring is compared stage by stage with a table of
 * expected shapes, and the verifiers are run once on noise. A changed or badly loaded model shows
 * up here as a wrong count, threshold or score.
 */
#include "PalmModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "TestImages.h"

namespace {

/// RMCT, Haar and HOG classifiers, and the threshold.
using StageShape = std::array<int, 4>;

struct CascadeShape {
    ZR::Size window;
    int angle;
    std::vector<StageShape> stages;
};

// Boils each stage down to four integers, so that a whole cascade compares with a single ==.
std::vector<StageShape> stageShapes(const CascadedClassifier& cascade) {
    std::vector<StageShape> shapes;
    for (const StrongClassifier& stage : cascade.stages()) {
        shapes.push_back({static_cast<int>(stage.rmctClassifiers().size()),
                          static_cast<int>(stage.haarClassifiers().size()),
                          static_cast<int>(stage.hogClassifiers().size()), stage.getThreshold()});
    }
    return shapes;
}

const ClassifierRing& palmRing() {
    return *ada__ada_staticPalm_2014_12_05__17_40_12();
}

TEST(PalmModels, RingIsBuiltOnceInItsShape) {
    // clang-format off
    const CascadeShape expected[] = {
        {{36, 35}, -30, {{7, 0, 0, -2}, {12, 5, 0, 17}, {127, 20, 0, 82},
                         {528, 68, 258, 135}, {467, 109, 278, 494}}},
        {{35, 33},   0, {{5, 0, 0, 48}, {8, 4, 0, 6}, {33, 9, 0, -5},
                         {245, 46, 162, 398}, {347, 172, 315, -155}}},
        {{36, 35},  30, {{6, 0, 0, 10}, {9, 5, 0, 1}, {74, 13, 0, 67},
                         {517, 60, 277, 368}, {468, 138, 248, 844}}},
    };
    // clang-format on
    const ClassifierRing& ring = palmRing();
    EXPECT_EQ(&palmRing(), &ring);
    // In the table above, {7, 0, 0, -2} is a first stage of 7 RMCT classifiers with threshold -2.
    // HOG classifiers appear only from the fourth stage on.
    ASSERT_EQ(ring.getNumClassifiers(), 3);
    for (int i = 0; i < 3; ++i) {
        const CascadedClassifier& cascade = ring.getCascade(i);
        EXPECT_EQ(cascade.getName(), "palm");
        EXPECT_EQ(cascade.getMonoSize(), expected[i].window);
        EXPECT_EQ(cascade.getAngle(), expected[i].angle);
        EXPECT_EQ(cascade.getSide(), ZR::Side::RIGHT);
        EXPECT_EQ(stageShapes(cascade), expected[i].stages);
    }
    EXPECT_EQ(ring.getConfig().size(), 58u);
    EXPECT_EQ(ring.getConfig().at("ringName"), "ada__ada_staticPalm_2014_12_05__17_40_12");
    EXPECT_FALSE(ring.getLog().empty());
}

TEST(PalmModels, EveryWeakClassifierTellsWindowsApart) {
    for (int i = 0; i < palmRing().getNumClassifiers(); ++i) {
        for (const StrongClassifier& stage : palmRing().getCascade(i).stages()) {
            stage.forEachWeakClassifier([](const WeakClassifier& weak) {
                const auto [lowest, highest] =
                    std::minmax_element(weak.votes(), weak.votes() + WeakClassifier::TABLE_SIZE);
                // A table with equal votes throughout would add the same amount for every window
                // and so decide nothing.
                EXPECT_LT(*lowest, *highest);
            });
        }
    }
}

TEST(PalmModels, EqualRequestsShareADetector) {
    // Returns the bare address after the shared pointer is gone. The comparisons mean something
    // only while the detectors stay alive elsewhere, as a freed address could be used again.
    const auto detector = [](int step, auto... angles) {
        const PatternDetector::Parameters parameters(step, 1, 0.2f, ZR::RangeF());
        return ada__ada_staticPalm_2014_12_05__17_40_12(parameters, angles...).get();
    };
    // Leaving out the angles equals asking for -30 to 30, the span of the three cascades, so both
    // requests must meet in one detector.
    EXPECT_EQ(detector(2), detector(2, ZR::AngleRange(-30, 30)));
    EXPECT_NE(detector(2), detector(2, ZR::AngleRange(0, 30)));
    EXPECT_NE(detector(2), detector(1));
}

TEST(PalmModels, VerifiersHaveTheirShapeAndRejectNoise) {
    // The same function name is listed twice on purpose: the member's type picks the overload, the
    // one without arguments for sharing and the one with a reference for filling a given network.
    const struct {
        ZR::SharedPtr<NnDetector> (*share)();
        void (*copy)(NnDetector&);
        ZR::Size size;
        size_t layerCount;
    } verifiers[] = {{palm_verifier__iter_250000, palm_verifier__iter_250000, {35, 33}, 20},
                     {palm_verifier_iter_100000, palm_verifier_iter_100000, {50, 60}, 28}};
    for (const auto& verifier : verifiers) {
        // The pointer from share() dies with this statement, so the reference is valid only
        // because the model keeps its own hold on the network.
        NnDetector& network = *verifier.share();
        EXPECT_EQ(verifier.share().get(), &network);
        EXPECT_EQ(network.getSize(), verifier.size);
        EXPECT_EQ(network.getNetwork().size(), verifier.layerCount);
        EXPECT_EQ(network.getOutputNames(), std::vector<std::string>{"final"});

        NnDetector copy;
        verifier.copy(copy);
        EXPECT_TRUE(copy == network);

        const std::vector<float> scores =
            network.detect(Testing::randomImage(verifier.size, ZR::COLOR_MODE_MONO));
        ASSERT_EQ(scores.size(), 2u);
        // The first score speaks against a palm and must win for noise.
        EXPECT_GT(scores[0], scores[1]);
    }
}

}  // namespace
