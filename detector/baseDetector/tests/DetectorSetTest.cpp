#include "DetectorSet.h"

#include "ScriptedDetector.h"
#include "TestLog.h"

namespace {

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
        EXPECT_EQ(result.found, stopOnFound);
        EXPECT_EQ(last.searches.empty(), stopOnFound);
        set.reset();
        EXPECT_EQ(last.resets, 1);
    }
}

TEST(DetectorSet, AsksForTheBoundsOfTheRectanglesWithAnArea) {
    DetectorSet set("", false);
    addMember(set).roi = ZR::Rect(90, 0, 90, 90);
    EXPECT_EQ(set.getDataRoi({}, {}), ZR::Rect());
    addMember(set).roi = ZR::Rect(10, 20, 30, 40);
    addMember(set);
    addMember(set).roi = ZR::Rect(15, 5, 50, 25);
    EXPECT_EQ(set.getDataRoi({}, {}), ZR::Rect(10, 5, 50, 40));
}

TEST(DetectorSet, NamesItsSharedMembersAsAnIndentedList) {
    const ZR::SharedPtr<DetectorSet> inner(new DetectorSet("inner", false));
    inner->addDetector(ZR::SharedPtr<BaseDetector>(new ScriptedDetector));
    DetectorSet outer("outer", false);
    outer.addDetector(inner);
    addMember(outer);
    EXPECT_EQ(outer.name(), "outer of \\l * inner of \\l | * scripted");
    EXPECT_ASSERTION(outer.addDetector(ZR::SharedPtr<BaseDetector>()), "== NULL");
}

TEST(DetectorResult, TakesALiteralAsItsNameAndKeepsItsSubResultOverAReset) {
    DetectorResult result("palm");
    EXPECT_EQ(result.name, "palm");
    result.score = 1;
    result.subResult = new DetectorResult;
    result.reset();
    EXPECT_EQ(result.score, ZR::maxValue<float>());
    EXPECT_TRUE(result.subResult);
}

}  // namespace
