// A host that builds the state templates of the library's headers itself: this program links the
// shared library and none of its modules, as an application does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataLayer.h"
#include "DetectorSet.h"
#include "HostStatesSecondFile.h"
#include "NnTracker.h"
#include "ZR_Utils.h"

namespace {

ZR_STATE_TAG(FileState);
/// A namesake of the second file's own kind.
using FileState = ZR::NumericState<int, _FileState>;

/// Gives its output whatever it sees.
class FixedLayer : public DataLayer {
public:
    FixedLayer(const std::string& name, const Blob& output) : DataLayer(name) { setBlob(output); }

    void forward() override {}
};

/// Heat maps of one blank channel over the whole 89 x 57 patch.
ZR::SharedPtr<NnDetector> blankHeatMapNetwork() {
    Blob maps(1, 1, 7, 11);
    std::fill(maps.begin(), maps.end(), 0.0f);
    const ZR::SharedPtr<NnDetector> network = new NnDetector;
    const ZR::SharedPtr<BaseLayer> input = new DataLayer("input");
    const ZR::SharedPtr<BaseLayer> output = new FixedLayer("maps", maps);
    output->addBottomLayer(input);
    network->addLayer(input);
    network->addLayer(output);
    network->setMultiplier(1);
    network->setSize({89, 57});
    return network;
}

size_t countOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

TEST(HostStates, AKindHasTheSameSlotInTheHostAsInTheLibrary) {
    ZR::SharedPtr<ZR::StateAggregator> states = ZR::StateAggregator::newDetectorState();
    // The host names one of the tracker's outputs before the library does, and its input after.
    states->get<ZR::ScoresState>() = {7};
    states->get<ZR::LocationState>() = ZR::ObjectLocation({50, 40}, {89, 57}, 0, ZR::Side::RIGHT);

    NnTracker tracker(NnTracker::Type::HEAT_MAP_SKELETON, blankHeatMapNetwork(),
                      ZR::RelativeLocation(), 0, false, false);
    tracker.parameters().imageData = new ZR::ImageData;
    std::vector<unsigned char> pixels(100 * 80);
    ZR::Image frame;
    frame.createRef(pixels.data(), {100, 80}, ZR::COLOR_MODE_MONO);
    tracker.parameters().imageData->set(frame);
    static_cast<ZR::BaseDetector&>(tracker).detect(states);

    // A blank map points at its first cell, whose centre lies at (10, 16) of the frame.
    const std::vector<ZR::PointF>& points = states->get<ZR::SkeletonState>();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 10, 0.01f);
    EXPECT_NEAR(points[0].y, 16, 0.01f);
    EXPECT_EQ(states->get<ZR::ScoresState>().size(), 1u);
    EXPECT_EQ(static_cast<float>(states->get<ZR::ScoreState>()), 0.0001f);

    const std::string text = ZR::toStr(*states);
    EXPECT_EQ(countOf(text, "LocationState("), 1u) << text;
    EXPECT_EQ(countOf(text, "ScoresState("), 1u) << text;
}

TEST(HostStates, AKindOfTheHostHasOneSlotInEachOfItsFilesAndAKindOfOneFileItsOwn) {
    ZR::SharedPtr<ZR::StateAggregator> states = ZR::StateAggregator::newDetectorState();
    states->get<HostKinds::HostState>() = 3;
    states->get<FileState>() = 1;
    setFileStateOfSecondFile(*states, 2);

    EXPECT_EQ(slotOfHostStateInSecondFile(), HostKinds::HostState::id());
    EXPECT_NE(HostKinds::HostState::id(), ZR::LocationState::id());
    EXPECT_EQ(states->get<FileState>(), 1);
    const std::string text = ZR::toStr(*states);
    EXPECT_EQ(countOf(text, "HostState(3)"), 1u) << text;
    EXPECT_EQ(countOf(text, "FileState("), 2u) << text;
}

/// A detector of the host's own, which the library knows only by its virtual functions.
class HostDetector : public BaseDetector {
public:
    void detect(DetectorData&, const ZR::DetectRegion&, DetectorResult&) override {}
};

TEST(HostDetectors, JoinSetsOfTheLibraryWhichRefuseThemWhereTheyAreHeld) {
    auto* leaf = new HostDetector;
    const ZR::SharedPtr<DetectorSet> inner = new DetectorSet("inner", false);
    inner->addDetector(leaf);
    inner->addDetector(ZR::SharedPtr<BaseDetector>(new HostDetector));
    const ZR::SharedPtr<DetectorSet> outer = new DetectorSet("outer", false);
    outer->addDetector(ZR::SharedPtr<BaseDetector>(inner));

    EXPECT_THROW(outer->addDetector(leaf), const char*);
    EXPECT_THROW(inner->addDetector(ZR::SharedPtr<BaseDetector>(outer)), const char*);
    EXPECT_EQ(inner->detectors().size(), 2u);
    EXPECT_EQ(outer->detectors().size(), 1u);
}

}  // namespace
