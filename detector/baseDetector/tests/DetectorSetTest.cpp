/*
 * Checks how a DetectorSet runs its members and who owns them. Scripted members give fixed answers
 * and record their calls, so a test can see which were reached. The later tests nest sets and
 * verifiers, then try to close a circle or to hand over a raw pointer twice: such a call must
 * assert, leave the holder as it was and take no ownership.
 */
#include "DetectorSet.h"

#include <memory>

#include "MultiFrameVerification.h"
#include "ScriptedDetector.h"
#include "TestLog.h"

namespace {

// The set owns the member, so the reference must not be used after the set is gone.
ScriptedDetector& addMember(DetectorSet& set) {
    auto* member = new ScriptedDetector;
    set.addDetector(member);
    return *member;
}

TEST(DetectorSet, StopsAtTheFirstFindOnlyWhenAsked) {
    for (const bool stopOnFound : {false, true}) {
        DetectorSet set("", stopOnFound);
        addMember(set);
        addMember(set).answer = DetectorResult(true);
        const ScriptedDetector& last = addMember(set);

        DetectorData data;
        DetectorResult result;
        set.detect(data, {}, result);
        // Without stopping, the third member overwrites the find with its own empty answer, so
        // `found` ends false.
        EXPECT_EQ(result.found, stopOnFound);
        EXPECT_EQ(last.searches.empty(), stopOnFound);
        set.reset();
        // A reset also reaches the member that the search stopped short of.
        EXPECT_EQ(last.resets, 1);
    }
}

TEST(DetectorSet, AsksForTheBoundsOfTheRectanglesWithAnArea) {
    DetectorSet set("", false);
    // Its width is 90 - 90 = 0, so it has no area. If it counted, the right edge of the last
    // result would be 90, not 50.
    addMember(set).roi = ZR::Rect(90, 0, 90, 90);
    EXPECT_EQ(set.getDataRoi({}, {}), ZR::Rect());
    addMember(set).roi = ZR::Rect(10, 20, 30, 40);
    addMember(set);
    addMember(set).roi = ZR::Rect(15, 5, 50, 25);
    EXPECT_EQ(set.getDataRoi({}, {}), ZR::Rect(10, 5, 50, 40));
}

TEST(DetectorSet, NamesItsSharedMembersAsAnIndentedList) {
    const ZR::SharedPtr<DetectorSet> inner(new DetectorSet("inner", false));
    // The inner set is filled before it is added: addDetector copies the member's name at that
    // moment, so later members would not show in the outer name.
    inner->addDetector(ZR::SharedPtr<BaseDetector>(new ScriptedDetector));
    DetectorSet outer("outer", false);
    outer.addDetector(inner);
    addMember(outer);
    EXPECT_EQ(outer.name(), "outer of \\l * inner of \\l | * scripted");
    EXPECT_ASSERTION(outer.addDetector(ZR::SharedPtr<BaseDetector>()), "== NULL");
}

TEST(DetectorSet, RefusesADetectorThatHoldsItButTakesADiamond) {
    const ZR::SharedPtr<ScriptedDetector> shared(new ScriptedDetector);
    const ZR::SharedPtr<DetectorSet> outer(new DetectorSet("outer", false));
    const ZR::SharedPtr<DetectorSet> left(new DetectorSet("left", false));
    const ZR::SharedPtr<DetectorSet> right(new DetectorSet("right", false));
    left->addDetector(shared);
    right->addDetector(shared);
    outer->addDetector(left);
    outer->addDetector(right);
    // A period of 1 makes each frame a trigger frame, so the verifier is never idle in the calls
    // below.
    const MultiFrameVerification::Parameters everyFrame(1);
    const ZR::SharedPtr<MultiFrameVerification> verifier(
        new MultiFrameVerification(outer, everyFrame));
    const ZR::SharedPtr<DetectorSet> top(new DetectorSet("top", false));
    // The chain is now top, verifier, outer, then left and right, which both hold the shared
    // detector.
    top->addDetector(verifier);

    const char* const member = "it cannot be one of its members";
    const char* const inner = "it cannot be its inner detector";
    const std::pair<DetectorSet*, ZR::SharedPtr<BaseDetector>> circles[] = {
        {outer.get(), outer}, {left.get(), outer}, {left.get(), verifier}};
    for (const auto& circle : circles) {
        EXPECT_ASSERTION(circle.first->addDetector(circle.second), member);
    }
    // A refused raw pointer stays with the caller.
    EXPECT_ASSERTION(outer->addDetector(outer.get()), member);
    // This one reaches left through top, verifier and outer. The unique_ptr still owns it after
    // the refusal; had left taken it over, it would be deleted twice.
    const auto aroundTop = std::make_unique<MultiFrameVerification>(top, everyFrame);
    EXPECT_ASSERTION(left->addDetector(aroundTop.get()), member);
    EXPECT_ASSERTION(verifier->setDetector(verifier), inner);
    EXPECT_ASSERTION(verifier->setDetector(verifier.get()), inner);
    EXPECT_ASSERTION(verifier->setDetector(top), inner);
    EXPECT_EQ(verifier->detector().get(), outer.get());

    outer->reset();
    // Reached once through left and once through right: calls are not merged for a shared member.
    EXPECT_EQ(shared->resets, 2);
    shared->roi = ZR::Rect(1, 2, 3, 4);
    EXPECT_EQ(top->getDataRoi({}, {}), shared->roi);
    DetectorData data;
    DetectorResult result;
    top->detect(data, {}, result);
    EXPECT_EQ(shared->searches.size(), 2u);
    // DetectorSet extends its name only after the base class has accepted the member, so the
    // refusals above left no trace here.
    EXPECT_EQ(verifier->name(),
              "MFV of outer of \\l * left of \\l | * scripted\\l * right of "
              "\\l | * scripted");
}

TEST(DetectorSet, LeavesARefusedRawPointerWithTheCallerInEitherOrder) {
    const MultiFrameVerification::Parameters everyFrame(1);
    const ZR::SharedPtr<BaseDetector> none;

    // The verifier holds the set, which is offered the verifier.
    auto verifier = std::make_unique<MultiFrameVerification>(none, everyFrame);
    auto* set = new DetectorSet("set", false);
    verifier->setDetector(set);
    EXPECT_ASSERTION(set->addDetector(verifier.get()), "it cannot be one of its members");
    EXPECT_TRUE(set->detectors().empty());
    EXPECT_EQ(verifier->detector().get(), set);

    // The set holds the verifier, which is offered the set.
    auto owner = std::make_unique<DetectorSet>("set", false);
    auto* inner = new MultiFrameVerification(none, everyFrame);
    owner->addDetector(inner);
    EXPECT_ASSERTION(inner->setDetector(owner.get()), "it cannot be its inner detector");
    EXPECT_FALSE(inner->detector());
    ASSERT_EQ(owner->detectors().size(), 1u);
    EXPECT_EQ(owner->detectors().front().get(), inner);
}

/// Counts its deletions.
struct CountedDetector : ScriptedDetector {
    // Keeps a reference, so the counter must outlive the detector.
    explicit CountedDetector(int& deletions) : deletions(deletions) {}
    ~CountedDetector() override { ++deletions; }
    int& deletions;
};

TEST(DetectorSet, RefusesARawPointerThatItHoldsAlreadyAndDeletesItOnce) {
    const char* const held = "already: it cannot be taken over";
    int deletions = 0;
    {
        auto* leaf = new CountedDetector(deletions);
        auto* inner = new DetectorSet("inner", false);
        inner->addDetector(leaf);
        EXPECT_ASSERTION(inner->addDetector(leaf), held);
        DetectorSet outer("outer", false);
        outer.addDetector(inner);
        // The leaf sits one level down, inside inner: a holder is looked for beyond the direct
        // members.
        EXPECT_ASSERTION(outer.addDetector(leaf), held);
        EXPECT_ASSERTION(outer.addDetector(inner), held);
        EXPECT_EQ(inner->detectors().size(), 1u);
        EXPECT_EQ(outer.detectors().size(), 1u);

        const ZR::SharedPtr<BaseDetector> none;
        MultiFrameVerification verifier(none, MultiFrameVerification::Parameters(1));
        auto* set = new DetectorSet("set", false);
        auto* member = new CountedDetector(deletions);
        set->addDetector(member);
        verifier.setDetector(set);
        // Setting the detector that it has already is accepted and deletes nothing. The member
        // below is refused, since the set already owns it.
        verifier.setDetector(set);
        EXPECT_ASSERTION(verifier.setDetector(member), held);
        EXPECT_EQ(verifier.detector().get(), set);
        EXPECT_EQ(deletions, 0);
    }
    // One deletion for leaf and one for member, when their holders go out of scope.
    EXPECT_EQ(deletions, 2);
}

TEST(DetectorResult, TakesALiteralAsItsNameAndKeepsItsSubResultOverAReset) {
    // A literal converts to bool more readily than to std::string, so without a constructor that
    // takes it as text it would set the flag and leave the name empty.
    DetectorResult result("palm");
    EXPECT_EQ(result.name, "palm");
    result.score = 1;
    result.subResult = new DetectorResult;
    result.reset();
    EXPECT_EQ(result.score, ZR::maxValue<float>());
    EXPECT_TRUE(result.subResult);
}

}  // namespace
