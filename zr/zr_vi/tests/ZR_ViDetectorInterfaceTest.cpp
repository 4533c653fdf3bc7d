#include "ZR_ViDetectorInterface.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "ScriptedEngine.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_DebugImages.h"
#include "ZR_FileUtils.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

ViFrameParameters frameWith(const std::vector<std::string>& names, unsigned seed = 1) {
    ViFrameParameters frame;
    for (const std::string& name : names) {
        frame.images[name] = randomImage({320, 2}, ViInterface::parseImageName(name), seed);
    }
    return frame;
}

class ViDetector : public testing::Test {
protected:
    ViDetector() { setenv("TMPDIR", directory.path().c_str(), 1); }
    ~ViDetector() override { unsetenv("TMPDIR"); }

    TempDirectory directory;
    LogCapture log;
    ScriptedEngine engine;
    ViFrameParameters frame = frameWith({"mono"});
};

TEST_F(ViDetector, CollectsParametersThatCannotSmuggleInOptions) {
    engine.setParameter("size", "Size(1, 2) -h");
    engine.setParameter("aa", "");
    EXPECT_ASSERTION(engine.setParameter("bb", nullptr), "== NULL");
    EXPECT_ASSERTION(engine.setParameter("cc", "\" --help \""), "double quote");
    EXPECT_ASSERTION(engine.setParameter("cc", "take #2"), "comment sign");
    engine.setParameter("dd", "#take#2");
    for (const char* key : {"a -h", "a\n", "a=b", "a\"", "a{"}) {
        EXPECT_ASSERTION(engine.setParameter(key, "1"), "not a key");
    }
    EXPECT_ASSERTION(engine.setParameter(nullptr, "1"), "== NULL");
    EXPECT_EQ(engine.initParameters(), " --size=\"Size(1, 2) -h\" --aa --dd=\"#take#2\"");
}

TEST_F(ViDetector, RefusesAtOnceAKeyThatInitWouldRefuse) {
    for (const char* key : {"", "a"}) {
        EXPECT_ASSERTION(engine.setParameter(key, "1"), "is not a long key");
    }
    EXPECT_ASSERTION(engine.setParameter("flip", ""), "'--flip' needs a value");
    engine.setParameter("a", "");
    engine.setParameter("", "");
    engine.setParameter("ab", "1");
    EXPECT_EQ(engine.initParameters(), " --a -- --ab=\"1\"");
    engine.init();
}

TEST_F(ViDetector, ReplacesTheOptionOfAKeySetAgain) {
    engine.setParameter("aa", "1");
    engine.setParameter("bb", "");
    engine.setParameter("aa", "");
    EXPECT_ASSERTION(engine.setParameter("bb", "#x y #z"), "comment sign");
    engine.setParameter("aa", "3");
    EXPECT_EQ(engine.initParameters(), " --bb --aa=\"3\"");
}

TEST_F(ViDetector, GivesDetectTheFrameAndACleanSlate) {
    engine.script = [](ViResult& result) {
        result.floats.push_back(1);
        DebugImages::add(Image({1, 1}, COLOR_MODE_MONO), "step");
    };
    engine.processFrame(frame);
    ViFrameParameters second = frameWith({"mono"}, 2);
    second.parameters = {{"log", "a note"}};

    EXPECT_EQ(engine.processFrame(second)->floats.size(), 1u);
    EXPECT_EQ(DebugImages::debugImages_.size(), 1u);
    EXPECT_SAME_BYTES(engine.imageDatas_["mono"]->get(), second.images["mono"]);
    EXPECT_CONTAINS(log.text(), "a note");
    const std::string states = toStr(*engine.stateAggregator_);
    EXPECT_CONTAINS(states, "FrameNumState(1)");
    EXPECT_CONTAINS(states, "FrameParametersState(map[1](log = a note))");
}

TEST_F(ViDetector, TakesItsImageNamesFromTheFirstFrameAfterInit) {
    engine.processFrame(frame);
    EXPECT_EQ(engine.getEngineInfo().imageNames, std::vector<std::string>{"mono"});
    const ViFrameParameters both = frameWith({"mono", "bgr"});
    EXPECT_ASSERTION(engine.processFrame(both), "no key 'bgr' in imageDatas_");

    const ImageData* node = engine.imageDatas_["mono"].get();
    engine.init();
    engine.processFrame(both);
    EXPECT_EQ(engine.imageDatas_["mono"].get(), node);
    EXPECT_ASSERTION(engine.getEngineInfo(), "1 != 2");
    engine.viEngineInfo_.imageNames.push_back("yuv");
    EXPECT_ASSERTION(engine.getEngineInfo(), "no yuv in map[2](bgr = SharedPtr(");
}

TEST_F(ViDetector, MirrorsResultsAndListsParameterKeys) {
    EXPECT_ASSERTION(engine.flipResults(), "no image");
    engine.script = [](ViResult& result) {
        result.rects = {{10.7f, 20.5f, 110.2f, 220.9f}};
        result.points = {{0.5f, 5}};
        result.parameters = {{}, {{"b", "1"}, {"a", "2"}}};
    };
    engine.setParameter("flip", "true");
    engine.init();

    const ViResult& result = *engine.processFrame(frame);
    EXPECT_EQ(result.rects[0], BaseRect<float>(209, 20, 309, 220));
    EXPECT_EQ(result.points[0], PointF(318.5f, 5));
    EXPECT_TRUE(result.parameters[0].empty());
    EXPECT_EQ(result.parameters[1].at("key-ring"), "a b ");
}

TEST_F(ViDetector, ResetsAndFinishesTheFrameWhenDetectThrows) {
    engine.processFrame(frame);
    engine.script = [](ViResult& result) {
        result.gestures = {"so far"};
        throw std::runtime_error("x");
    };
    EXPECT_EQ(engine.processFrame(frame)->gestures.size(), 1u);
    EXPECT_EQ(engine.frameNum_, 1);
    EXPECT_CONTAINS(log.text(), "command 'detect();' standart exception occured: x\n");
}

TEST_F(ViDetector, MakesTheProfileDirectoryEveryHundredFramesAndOnReset) {
    const std::string profiles = directory.path("korvexvision");
    for (int frames = 0; frames < 100; ++frames) {
        ASSERT_FALSE(isDirectory(profiles));
        engine.processFrame(frame);
    }
    EXPECT_EQ(rmdir(profiles.c_str()), 0);
    engine.release();
    EXPECT_TRUE(isDirectory(profiles));
}

}  // namespace
}  // namespace ZR
