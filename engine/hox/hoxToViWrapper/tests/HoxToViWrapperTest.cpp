/*
 * Drives the wrapper through parameters, `init` and `processFrame`, then looks at the gesture
 * engine's own variables, such as `frameSize`, `maxDistance` and `inputFrame`, to see what arrived
 * there. Those variables are shared by the whole process and outlive a wrapper, so the fixture
 * releases the engine after each test. Distances need two calls of `init` to take effect, which is
 * why several tests call it twice.
 */
#include "HoxToViWrapper.h"

#include <korvex/hox.h>

#include <utility>
#include <vector>

#include "PalmEngine.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ColorSpaceConversion.h"

namespace {

using namespace Testing;

ZR::ViFrameParameters frameOf(const ZR::Size& size) {
    ZR::ViFrameParameters frame;
    frame.images["bgr"] = uniformImage(size, ZR::COLOR_MODE_BGR, 90);
    return frame;
}

class Wrapper : public testing::Test {
protected:
    // The body runs before the members are destroyed, so `engine` is still alive here and `log`
    // still captures.
    ~Wrapper() override { engine.release(); }

    LogCapture log;
    HoxToViWrapper engine;
    ZR::ViFrameParameters frame = frameOf({320, 240});
};

TEST_F(Wrapper, AppliesTheDistancesFromTheSecondInitOn) {
    engine.setParameter("max-distance", "60");
    engine.init();
    // The first `init` has no frame size yet and ignores the distance of 60, so 100 stays. The 60
    // is kept among the parameters for the next call.
    EXPECT_EQ(maxDistance, 100);
    EXPECT_EQ(frameSize, ZR::Size(320, 240));
    // 270 degrees.
    EXPECT_FLOAT_EQ(cameraAngle, 1.5f * ZR::PI);
    EXPECT_FALSE(isFlip);

    engine.setParameter("camera-flip", "true");
    engine.init();
    EXPECT_EQ(maxDistance, 60);
    EXPECT_TRUE(isFlip);
    EXPECT_ASSERTION(engine.init("--size=320x240"), "cannot read");
}

TEST_F(Wrapper, RefusesAtOnceAParameterThatInitWouldRefuse) {
    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    for (const Case& refused : std::vector<Case>{{"a", "x", "'--a' is not a long key"},
                                                 {"", "x", "'--' is not a long key"},
                                                 {"size", "", "'--size' needs a value"},
                                                 {"import", "", "'--import' needs a value"},
                                                 {"min-distance", "", "is a long key"},
                                                 {"camera-flip", "2", "convert error"},
                                                 {"split-stereo", "maybe", "convert error"},
                                                 {"size", "320x240", "cannot read"},
                                                 {"size", "Size(-2, 4)", "negative frame size"},
                                                 {"min-distance", "0", "must be positive"},
                                                 {"fov-angle", "180", "from 1 to 179"},
                                                 {"max-distance", "far", "is not Int"}}) {
        SCOPED_TRACE(refused.key + std::string(" ") + refused.value);
        EXPECT_ASSERTION(engine.setParameter(refused.key, refused.value), refused.message);
    }
    // A null value is refused before it can be taken for text.
    EXPECT_ASSERTION(engine.setParameter("min-distance", nullptr), "== NULL");

    // The pair of distances is judged by `init`, which sees both.
    for (const auto& [key, value] : {std::pair{"a", ""},
                                     {"camera-flip", " yes "},
                                     {"size", "Size(160, 120)"},
                                     {"max-distance", "20"}}) {
        engine.setParameter(key, value);
    }
    engine.init();  // Ignores the distances.
    EXPECT_TRUE(isFlip);
    // Now there is a frame size, so the accepted 20 meets the minimum of 30 and the pair is
    // refused.
    EXPECT_ASSERTION(engine.init(), "min-distance = 30, max-distance = 20");
    engine.setParameter("max-distance", "40");
    engine.init();
    EXPECT_EQ(maxDistance, 40);
}

TEST_F(Wrapper, ARefusedInitChangesNothing) {
    // Gives the engine a frame size; without one the pair of distances below would be ignored, not
    // refused.
    engine.init();
    // A valid size leads each refused text, so an `init` that applied values as it read them would
    // show up as a 160 x 120 frame.
    const std::string size = "--size=\"Size(160, 120)\" ";
    for (const auto& refused :
         {std::pair{size + "--camera-flip=2", "convert error for the key '--camera-flip'"},
          {size + "--split-stereo=2", "convert error for the key '--split-stereo'"},
          {size + "--min-distance=100", "min-distance = 100, max-distance = 100"}}) {
        SCOPED_TRACE(refused.first);
        EXPECT_ASSERTION(engine.init(refused.first), refused.second);
        EXPECT_EQ(frameSize, ZR::Size(320, 240));
        EXPECT_EQ(minDistance, 30);
        EXPECT_FALSE(isFlip);
    }
    // Nor does the next text inherit the refused values.
    engine.init();
    EXPECT_EQ(frameSize, ZR::Size(320, 240));
    // Passes only if the wrapper still takes 320 x 240 images.
    engine.processFrame(frame);
}

TEST_F(Wrapper, ImportsEveryFileSetAndTheLastSetWins) {
    const TempDirectory directory;
    const std::string near = directory.write("near", "--min-distance=40 --fov-angle=70");
    const std::string far = directory.write("far", "--max-distance=120 --fov-angle=80");
    engine.setParameter("import", near.c_str());
    engine.setParameter("import", far.c_str());
    // Sets `near` again after `far`: its angle of 70 wins over 80, while the maximum of 120, which
    // `near` doesn't mention, stays from `far`.
    engine.setParameter("import", near.c_str());
    engine.init();
    engine.init();
    EXPECT_EQ(minDistance, 40);
    EXPECT_EQ(maxDistance, 120);
    EXPECT_EQ(fovAngle, 70);
}

TEST_F(Wrapper, HandsOnTheLeftViewOfAStereoPairInGrey) {
    // An odd width: 9 / 2 gives views 4 wide, and the ninth column belongs to neither.
    engine.init("--size=\"Size(9, 4)\" --split-stereo=true");
    frame.images["bgr"] = randomImage({9, 4}, ZR::COLOR_MODE_BGR);
    engine.processFrame(frame);

    ZR::Image expected;
    // Converts first and cuts second, the reverse of the wrapper's order; the bytes must agree all
    // the same.
    ZR::toMono(frame.images["bgr"], expected);
    expected.createRef(expected, ZR::Rect(0, 0, 4, 4));
    EXPECT_SAME_BYTES(inputFrame, expected);
}

TEST_F(Wrapper, RefusesAStereoPairOfAnotherSizeThanSize) {
    // "size" keeps its default of 320 x 240 for the pair, so one view is 160 x 240.
    engine.init("--split-stereo=true");
    // 321 would also halve to 160, and 160 x 240 is already the size of one view. Both are refused
    // because the whole picture is checked before the cut.
    for (const ZR::Size& size : {ZR::Size(1, 1), ZR::Size(320, 480), ZR::Size(640, 240),
                                 ZR::Size(321, 240), ZR::Size(160, 240)}) {
        EXPECT_ASSERTION(engine.processFrame(frameOf(size)), "but need Size(320, 240)") << size;
    }
    engine.processFrame(frame);
    EXPECT_EQ(inputFrame.size(), ZR::Size(160, 240));
}

TEST_F(Wrapper, GivesAResultOnlyWithAGesture) {
    engine.init();
    // Makes the next frame answer "MOVING", a gesture that comes with an empty rectangle and zero
    // score and angle.
    HOX_SetCameraAcceleration(0, 6.2f, 0);
    const ZR::ViResult& result = *engine.processFrame(frame);
    EXPECT_EQ(result.gestures, std::vector<std::string>{"MOVING"});
    EXPECT_EQ(result.rects, std::vector<ZR::BaseRect<float>>(1));
    EXPECT_EQ(result.floats, (std::vector<float>{0, 0}));

    // `result` refers to the wrapper's own record, which this call rewrites. This frame has no
    // gesture, so the three lists are left empty.
    engine.processFrame(frame);
    EXPECT_TRUE(result.gestures.empty() && result.rects.empty() && result.floats.empty());
}

TEST_F(Wrapper, RefusesImagesThatTheEngineWouldOverrun) {
    engine.init();
    EXPECT_ASSERTION(engine.processFrame({}), "no image 'bgr'");
    EXPECT_ASSERTION(engine.processFrame(frameOf({320, 239})), "but need Size(320, 240)");
    // Changes the engine's size without the wrapper's knowledge. A 320 x 240 image has a quarter
    // of the pixels that the engine would now read, so the check has to use the engine's size.
    HOX_Init(640, 480);
    EXPECT_ASSERTION(engine.processFrame(frame), "but need Size(640, 480)");
}

TEST_F(Wrapper, FrameParametersAreNeverReadAsOptions) {
    engine.init();
    // The wrapper looks up just the two frame part keys, so "import" is not acted on. The quoting
    // keeps "a=b -i c" one value, though it holds what looks like an option.
    frame.parameters = {
        {"import", "/no/such/file"}, {"input-frame-part", "a=b -i c"}, {"output-frame-part", "d"}};
    engine.processFrame(frame);
    EXPECT_EQ(data.inputFramePart, "a=b -i c");
    // The output part was set too, but the second `HOX_SetFrameParameters` clears it before the
    // frame is processed.
    EXPECT_EQ(data.outputFramePart, "");

    // A double quote would end the quoting early and turn `-i` into an option, so the value is
    // refused.
    frame.parameters["output-frame-part"] = "\" -i \"e";
    EXPECT_ASSERTION(engine.processFrame(frame), "double quote");
}

}  // namespace
