#include <korvex/vi.h>

#include "ScriptedEngine.h"
#include "TestImages.h"
#include "TestLog.h"
#include "VI_Globals.h"
#include "ZR_DebugImages.h"
#include "ZR_Yuv420Converter.h"

ZR::ViInterface* getEngine() {
    return new ScriptedEngine;
}

namespace {

using namespace Testing;
using namespace ZR;

class ViFunctions : public testing::Test {
protected:
    ViFunctions() {
        ViInterfaceSingleton::get() = getEngine();
        viFrameParameters.reset();
        engine().viEngineInfo_.imageNames = {"bgr", "mono"};
    }

    ScriptedEngine& engine() { return static_cast<ScriptedEngine&>(*ViInterfaceSingleton::get()); }

    LogCapture log;
    GuardedImage nv21{randomImage({20, 12}, COLOR_MODE_MONO)};
};

TEST_F(ViFunctions, GatherOneFrameForTheEngine) {
    VI_SetFrame(nv21.data(), 20, 12, 0);
    VI_SetFrame(nv21.data(), 19, 8, 1);
    VI_SetFrameParameter("key", "first");
    VI_SetFrameParameter("key", "second");
    VI_SetRoi(0, 0, 1, 1);
    VI_SetRoi(10, 20, 110, 220);
    VI_ProcessFrame();

    Image bgr;
    yuv420toBgr(nv21, bgr, true, false);
    EXPECT_SAME_BYTES(engine().imageDatas_["bgr"]->get(), bgr);
    EXPECT_EQ(engine().imageDatas_["mono"]->get().data(), nv21.data());
    EXPECT_EQ(engine().frameParameters_,
              (ViParameters{{"key", "first"}, {"rect", "Rect(10, 20, 110, 220)"}}));
    EXPECT_TRUE(viFrameParameters.images.empty() && viFrameParameters.parameters.empty());
}

TEST_F(ViFunctions, RefuseBadFrames) {
    EXPECT_ASSERTION(VI_SetFrame(nullptr, 20, 12, -1), "`(frame)`");
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), 20, 12, -1), "-1 < 0");
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), 20, 12, 2), "2 >= 2");
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), -20, 12, 1), "bad frame size");
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), 19, 12, 0), "NV21");
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), 20, 2, 0), "NV21");
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), 20, 10, 0), "NV21");
    engine().viEngineInfo_.imageNames = {"mono16"};
    EXPECT_ASSERTION(VI_SetFrame(nv21.data(), 2, 2, 0),
                     "unsupported color mode: COLOR_MODE_MONO16");
    EXPECT_TRUE(viFrameParameters.images.empty());
}

TEST_F(ViFunctions, DropARefusedFrameAndKeepTheLastResult) {
    engine().viEngineInfo_.imageNames = {"mono"};
    engine().script = [](ViResult& result) { result.floats = {7}; };
    VI_ProcessFrame();
    VI_SetFrame(nv21.data(), 20, 8, 0);
    VI_SetFrameParameter("key", "stale");
    EXPECT_ASSERTION(VI_ProcessFrame(), "no key 'mono'");

    float value = 0;
    EXPECT_EQ(VI_GetFloat(&value, 0), 1);
    EXPECT_TRUE(viFrameParameters.images.empty() && viFrameParameters.parameters.empty());
}

TEST_F(ViFunctions, InitReadsTheFlagsThatTheEngineDeclares) {
    engine().viEngineInfo_.parameters = {{"zoom-twice", "2"}, {"swap-red-blue", "1"}};
    VI_Init();
    engine().viEngineInfo_.parameters = {{"swap-red-blue", "0"}};
    VI_Init();
    EXPECT_TRUE(zoomTwice);
    EXPECT_FALSE(swapRedBlue);
}

TEST_F(ViFunctions, HandOutNumbersAndThenZeros) {
    engine().script = [](ViResult& result) {
        result.rects = {{1, 2, 3, 4}};
        result.points = {{5, 6}};
        result.points3d = {{7, 8, 9}};
        result.floats = {10};
    };
    VI_ProcessFrame();

    std::vector<float> v(10);
    const auto read = [&](int i) {
        return VI_GetRect(&v[0], &v[1], &v[2], &v[3], i) + VI_GetPoint(&v[4], &v[5], i) +
               VI_GetPoint3d(&v[6], &v[7], &v[8], i) + VI_GetFloat(&v[9], i);
    };
    EXPECT_EQ(read(0), 4);
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(read(1), 0);
    EXPECT_EQ(v, std::vector<float>(10));
    EXPECT_ASSERTION(read(-1), "-1 < 0");
    EXPECT_ASSERTION(VI_GetPoint(&v[0], nullptr, 0), "== NULL");
}

TEST_F(ViFunctions, HandOutTexts) {
    engine().script = [](ViResult& result) {
        result.gestures = {"palm"};
        result.parameters = {{{"key", "value"}}};
    };
    VI_ProcessFrame();

    const char* text = nullptr;
    EXPECT_EQ(VI_GetGesture(&text, 0), 1);
    EXPECT_STREQ(text, "palm");
    EXPECT_EQ(VI_GetGesture(&text, 1), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(VI_GetParameter("key", &text, 0), 1);
    EXPECT_STREQ(text, "value");
    EXPECT_EQ(VI_GetParameter("other", &text, 0) + VI_GetParameter("key", &text, 1), 0);
    EXPECT_EQ(text, nullptr);
}

TEST_F(ViFunctions, HandOutImages) {
    engine().script = [](ViResult& result) {
        result.images = {uniformImage({3, 2}, COLOR_MODE_BGR, 7)};
        DebugImages::add(uniformImage({5, 4}, COLOR_MODE_BGR, 9), "step");
    };
    VI_ProcessFrame();

    const uchar* pixels = nullptr;
    const char *name, *mode, *debugMode;
    Size size;
    int stride = 0;
    ASSERT_EQ(VI_GetFrame(&pixels, &size.width, &size.height, 0), 1);
    EXPECT_EQ(std::make_pair(size, int{*pixels}), std::make_pair(Size(3, 2), 7));
    EXPECT_EQ(VI_GetFrameColorMode_(&mode, 0), 1);
    EXPECT_STREQ(mode, "COLOR_MODE_BGR");

    const auto readDebugImage = [&](int i) {
        return VI_GetDebugImage_(&name, &pixels, &debugMode, &size.width, &size.height, &stride, i);
    };
    ASSERT_EQ(readDebugImage(0), 1);
    EXPECT_STREQ(name, "step");
    EXPECT_EQ(debugMode, mode);
    EXPECT_EQ(std::make_tuple(size, stride, int{*pixels}), std::make_tuple(Size(5, 4), 15, 9));

    EXPECT_EQ(readDebugImage(1) + VI_GetFrameColorMode_(&mode, 1), 0);
    EXPECT_FALSE(name || pixels || debugMode || mode || size.width || size.height || stride);
}

}  // namespace
