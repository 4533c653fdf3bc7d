#include "MultiFrameVerification.h"

#include <cstdint>
#include <memory>

#include "ScriptedDetector.h"
#include "TestLog.h"

namespace {

/// Starts its count where a test needs it.
struct CountedVerification : MultiFrameVerification {
    using MultiFrameVerification::MultiFrameVerification;
    void setFrameCount(int64_t count) { frameCounter_ = count; }
};

using Parameters = MultiFrameVerification::Parameters;

Parameters twoOfThree() {
    Parameters parameters(3);
    parameters.historySize = 3;
    parameters.minVotes = 2;
    return parameters;
}

struct Rig {
    explicit Rig(const Parameters& parameters) : verifier(inner, parameters) {
        inner->roi = ZR::Rect(0, 0, 9, 9);
        data.mono.create({200, 100}, ZR::COLOR_MODE_MONO);
    }

    /// One letter a frame. In: R or L is in view, or '.' nothing. Out: R or L is reported, '.' is a
    /// search without a report and '_' an idle frame. The object moves one pixel a frame.
    std::string run(const std::string& scene) {
        std::string outcome;
        for (const char object : scene) {
            location.center.x += 1;
            location.side = object == 'L' ? ZR::Side::LEFT : ZR::Side::RIGHT;
            inner->answer = object == '.' ? DetectorResult() : DetectorResult("palm", location);
            outcome += runFrame();
        }
        return outcome;
    }

    char runFrame() {
        const size_t searches = inner->searches.size();
        const bool idle = verifier.getDataRoi(data, {}).isEmpty();
        verifier.detect(data, {}, result);
        EXPECT_EQ(inner->searches.size(), searches + !idle);
        EXPECT_EQ(result.name, result.found ? "palm" : "");
        if (result.found) {
            return result.location.side == ZR::Side::LEFT ? 'L' : 'R';
        }
        return idle ? '_' : '.';
    }

    ZR::SharedPtr<ScriptedDetector> inner{new ScriptedDetector};
    CountedVerification verifier;
    DetectorData data;
    DetectorResult result;
    ZR::ObjectLocation location{{100, 50}, {26.5f, 40}, 0, ZR::Side::RIGHT};
};

TEST(MultiFrameVerification, ReportsByVotesAndSides) {
    const std::pair<const char*, const char*> cases[] = {
        {".......", ".__.__."},      // Every third frame is searched.
        {".RRRRR", ".__.RR"},        // The trigger hit is not reported.
        {"LL.......", ".LL.._.__"},  // Three misses end the tracking.
        {"R.R.R", "..R.R"},          // Two hits among three votes.
        {"RLRLL", "..R.L"},          // A tie of sides holds the report back.
        {"RRRL", ".RRR"},            // The side is that of most hits.
        {"RRR...LL", ".RRR...L"},    // A new track forgets the old sides.
    };
    for (const auto& [scene, outcome] : cases) {
        EXPECT_EQ(Rig(twoOfThree()).run(scene), outcome) << scene;
    }
}

TEST(MultiFrameVerification, FollowsTheLastHitEvenOverAMissAndAReset) {
    Rig rig(twoOfThree());
    rig.run("RR");
    rig.verifier.reset();
    EXPECT_EQ(rig.inner->resets, 1);
    EXPECT_EQ(rig.run("."), "R");
    EXPECT_EQ(rig.result.location.center, ZR::PointF(102, 50));

    // The last hit truncates to (88, 30, 115, 70), and grows by 0.4 of that on each side.
    const ZR::DetectRegion& tracking = rig.inner->searches.back();
    EXPECT_EQ(tracking.rect, ZR::Rect(77, 14, 125, 86));
    EXPECT_EQ(tracking.widthRange, ZR::RangeF(20, 33.8f));
    EXPECT_EQ(rig.verifier.name(), "MFV of scripted");
}

TEST(MultiFrameVerification, SweepsTheAnglesOverTheGrownImage) {
    Parameters parameters(5);
    parameters.sweepAngles = true;
    parameters.triggerScale = 1.5f;
    Rig rig(parameters);
    rig.run(std::string(31, '.'));

    std::vector<int> firstAngles;
    for (const ZR::DetectRegion& search : rig.inner->searches) {
        firstAngles.push_back(search.angleRange.min);
        EXPECT_EQ(search.angleRange.max, search.angleRange.min + 30);
        EXPECT_EQ(search.rect, ZR::Rect(-50, -25, 250, 125));
    }
    EXPECT_EQ(firstAngles, (std::vector<int>{-180, 120, 60, 0, -60, -120, -180}));
}

TEST(MultiFrameVerification, KeepsItsTriggerPeriodAndSweepBeyondTwoToTheThirtyOneFrames) {
    // Two years of frames at thirty a second, less the five that the scene shows.
    Parameters parameters(3);
    parameters.sweepAngles = true;
    Rig rig(parameters);
    rig.verifier.setFrameCount((int64_t{1} << 31) - 4);
    EXPECT_EQ(rig.run("....."), "_.__.");  // Frames 2^31 - 2 and 2^31 + 1 are searched.

    std::vector<int> firstAngles;
    for (const ZR::DetectRegion& search : rig.inner->searches) {
        firstAngles.push_back(search.angleRange.min);
    }
    EXPECT_EQ(firstAngles, (std::vector<int>{-180, 0}));  // Sweep steps 0 and 3 of 6.
}

TEST(MultiFrameVerification, RefusesWhatItCannotRunWith) {
    EXPECT_ASSERTION(Rig(Parameters(0)), "triggerPeriod");
    Parameters noHistory(1);
    noHistory.historySize = -1;
    EXPECT_ASSERTION(Rig(noHistory), "historySize");
    // Without a threshold, a track would report on and on after its last hit; with one above the
    // votes kept, it would never report.
    for (const int minVotes : {0, -1, 4}) {
        Parameters noThreshold = twoOfThree();
        noThreshold.minVotes = minVotes;
        EXPECT_ASSERTION(Rig(noThreshold), "minVotes");
    }
    EXPECT_ASSERTION(MultiFrameVerification(nullptr, Parameters(1)).reset(), "== NULL");
    // Refused parameters leave a raw pointer with the caller.
    const auto inner = std::make_unique<ScriptedDetector>();
    EXPECT_ASSERTION(MultiFrameVerification(inner.get(), noHistory), "historySize");
    inner->reset();
    EXPECT_EQ(inner->resets, 1);
}

}  // namespace
