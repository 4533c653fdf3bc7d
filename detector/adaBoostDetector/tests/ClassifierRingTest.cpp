/*
 * Checks which turned and mirrored variants a ClassifierRing derives from the cascades it is
 * given, in what order it lists them, and how settings on the ring reach them. Most checks reduce
 * the returned pointers to angle and side with posesOf(), while comparing the pointers themselves
 * shows that variants are reused. Several tests depend on call order, because a request for
 * classifiers can add variants to the ring.
 */
#include "CascadeTesting.h"

namespace {

using ZR::Side;
using Poses = std::vector<std::pair<int, Side::Value>>;

Poses posesOf(const std::vector<CascadedClassifier*>& cascades) {
    Poses poses;
    for (const CascadedClassifier* cascade : cascades) {
        poses.emplace_back(cascade->getAngle(), cascade->getSide());
    }
    return poses;
}

TEST(ClassifierRing, MakesMissingVariantsOnceAndListsThemLast) {
    std::vector<CascadedClassifier> bases(3, HandMade::patternCascade());
    bases[0].setAngle(-30);
    bases[2].setAngle(30);
    // These pointers lead into `bases`, which must not grow from here on.
    std::vector<CascadedClassifier*> cascades = {&bases[0], &bases[1], &bases[2]};
    ClassifierRing ring(cascades);
    ring.setName("palm");

    const auto first = ring.getClassifiers({-30, 30}, Side::BOTH);
    EXPECT_EQ(posesOf(first), (Poses{{-30, Side::RIGHT},
                                     {0, Side::RIGHT},
                                     {30, Side::RIGHT},
                                     {30, Side::LEFT},
                                     {0, Side::LEFT},
                                     {-30, Side::LEFT}}));
    // The same six objects return, now with each mirrored variant right after its base.
    EXPECT_EQ(ring.getClassifiers({-30, 30}, Side::BOTH),
              (std::vector{first[0], first[3], first[1], first[4], first[2], first[5]}));
    EXPECT_EQ(first[5]->getName(), "palm");
    // The range runs across 180. Only the mirrored 0 degree base, turned twice, falls inside, and
    // its angle reads -180.
    EXPECT_EQ(posesOf(ring.getClassifiers({170, -170}, Side::LEFT)), (Poses{{-180, Side::LEFT}}));
    EXPECT_TRUE(ring.getClassifiers({}, Side::NONE).empty());
    // Derived variants do not count.
    EXPECT_EQ(ring.getNumClassifiers(), 3);
    EXPECT_FALSE(ring.isSymmetric());
}

TEST(ClassifierRing, MirrorsASymmetricCascadeOnlyWhereThatAddsAnAngle) {
    // Quarter turns of 45 give 45, 135, -135 and -45, which already hold the mirrored angle -45.
    // Those of 30 lack -30, so mirroring adds four more.
    for (const auto& [angle, count] : {std::pair(0, 4u), std::pair(45, 4u), std::pair(30, 8u)}) {
        HandMade::Ring handMade;
        handMade.base.setSymmetry(true);
        handMade.base.setAngle(angle);
        // Ring builds its ClassifierRing before the base gets this pose, so the possibilities have
        // to be generated from the final one.
        handMade.ring.generatePossibilities();
        EXPECT_TRUE(handMade.ring.isSymmetric());
        EXPECT_EQ(handMade.ring.getClassifiers({}, Side::LEFT).size(), count) << angle;
    }
}

TEST(ClassifierRing, OffersAFarAngleAtItsTurnOfTheCircle) {
    const std::pair<int, int> cases[] = {
        {1000, -80}, {-630, 90}, {INT_MAX, 127}, {INT_MIN + 1, -127}, {INT_MIN, -128},
    };
    // Whole circles drop out: 1000 - 3 * 360 = -80, and INT_MAX leaves 127 after 5965232 circles.
    for (const auto& [far, turn] : cases) {
        HandMade::Ring handMade;
        handMade.base.setAngle(far);
        EXPECT_EQ(handMade.base.getAngle(), turn);
        std::vector<CascadedClassifier*> cascades = {&handMade.base};
        ClassifierRing ring(cascades);
        const Poses poses = posesOf(ring.getClassifiers({}, Side::BOTH));
        EXPECT_EQ(poses.size(), 8u) << far;
        EXPECT_EQ(poses.front(), std::pair(turn, Side::RIGHT)) << far;
    }
}

TEST(ClassifierRing, SetsTheLastThresholdOfPresentAndFutureVariants) {
    HandMade::Ring handMade;
    // Makes the variants within this range before the threshold changes; the unrestricted request
    // below adds the others, which must take it over.
    handMade.ring.getClassifiers({0, 90}, Side::BOTH);
    handMade.ring.setLastCascadeThreshold(7);
    // INT_MAX leaves the threshold as it is, so 7 must survive this call.
    handMade.ring.setLastCascadeThreshold(INT_MAX);
    for (const CascadedClassifier* cascade : handMade.ring.getClassifiers({}, Side::BOTH)) {
        EXPECT_EQ(cascade->stages().back().getThreshold(), 7);
        // Earlier stages keep the value that patternCascade() gave them.
        EXPECT_EQ(cascade->stages().front().getThreshold(), 4 * HandMade::MATCH);
    }
}

}  // namespace
