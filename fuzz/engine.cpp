// Sequences of HOX_ and VI_ calls with arbitrary sizes, regions, angles, samples and texts.

#include <korvex/hox.h>
#include <korvex/vi.h>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

#include "DrawnHand.h"
#include "Fuzzing.h"
#include "PalmEngine.h"
#include "VI_Globals.h"

namespace {

constexpr int MAX_CALLS = 24;
/// Frames are the host's to supply, so a larger one would only exhaust the fuzzer.
constexpr int64_t MAX_PIXELS = 1 << 19;

GreyFrame drawPicture() {
    GreyFrame picture = drawRoom(320, 240);
    drawHand(picture, {150, 125, 100});
    return picture;
}

/// A hand, stretched over a buffer of exactly the size that the engine was promised.
std::vector<uint8_t> makeFrame(int width, int height) {
    static const GreyFrame picture = drawPicture();
    std::vector<uint8_t> frame(width > 0 && height > 0 ? width * height : 1);
    for (int y = 0; y < height && width > 0; ++y) {
        const uint8_t* const row = &picture.pixels[picture.width * (y * picture.height / height)];
        for (int x = 0; x < width; ++x) {
            frame[y * width + x] = row[x * picture.width / width];
        }
    }
    return frame;
}

bool canSupply(int width, int height) {
    return int64_t{width} * height <= MAX_PIXELS;
}

/// Empty in place of a text that could end the process or read a file.
std::string harmlessLine(Choices& choices) {
    const std::string text = choices.line();
    return leavesTheProcess(text) ? "" : text;
}

void processGreyFrame(Choices&) {
    if (!canSupply(frameSize.width, frameSize.height)) {
        return;
    }
    HOX_ProcessFrame(makeFrame(frameSize.width, frameSize.height).data());
    int left = 0, top = 0, right = 0, bottom = 0;
    HOX_GetResultRect(&left, &top, &right, &bottom);
    require(!HOX_GetGestureInt() || (left < right && top < bottom), "a palm has a rectangle");
}

void setNv21Frame(int width, int height, int index) {
    if (canSupply(width, height)) {
        VI_SetFrame(makeFrame(width, height).data(), width, height, index);
    }
}

void readResults(Choices& choices) {
    const int i = choices.integer();
    const char* text = nullptr;
    float a = 0, b = 0, c = 0, d = 0;
    VI_GetGesture(&text, i);
    VI_GetRect(&a, &b, &c, &d, i);
    VI_GetFloat(&a, i);
    VI_GetParameter(choices.line().c_str(), &text, i);
    HOX_GetPoint(i, &a, &b, &c);
}

/// Calls `function` with values from `next`, drawn from left to right.
template <typename... Value, typename Next>
void callWith(void (*function)(Value...), Next next) {
    std::apply(function, std::tuple<Value...>{static_cast<Value>(next())...});
}

template <void (*FUNCTION)(const char*, const char*)>
void callWithKeyAndValue(Choices& choices) {
    const std::string key = harmlessLine(choices);
    FUNCTION(key.c_str(), harmlessLine(choices).c_str());
}

template <auto FUNCTION>
void callWithIntegers(Choices& choices) {
    callWith(FUNCTION, [&] { return choices.integer(); });
}

// Stored cases depend on this order.
void (*const CALLS[])(Choices&) = {
    processGreyFrame,
    callWithIntegers<HOX_Init>,
    callWithIntegers<HOX_SetRoi>,
    callWithIntegers<HOX_SetCameraAngle>,
    callWithIntegers<HOX_SetCameraFlip>,
    [](Choices& choices) { callWith(HOX_SetCameraAcceleration, [&] { return choices.real(); }); },
    [](Choices& choices) { HOX_SetParameters(harmlessLine(choices).c_str()); },
    [](Choices& choices) { HOX_SetFrameParameters(harmlessLine(choices).c_str()); },
    [](Choices&) { HOX_Reset(); },
    [](Choices&) { HOX_Release(); },
    callWithKeyAndValue<VI_SetParameter>,
    callWithKeyAndValue<VI_SetFrameParameter>,
    [](Choices&) { VI_Init(); },
    callWithIntegers<VI_SetRoi>,
    callWithIntegers<setNv21Frame>,
    [](Choices&) {
        if (canSupply(frameSize.width, frameSize.height) && frameSize.width < MAX_PIXELS &&
            frameSize.height < MAX_PIXELS) {
            setNv21Frame(2 * frameSize.width, 3 * frameSize.height, 0);
        }
    },
    [](Choices&) { VI_ProcessFrame(); },
    [](Choices&) { VI_Reset(); },
    [](Choices&) { VI_Release(); },
    readResults,
};

/// As far as that can be done: a palm that is being followed outlasts it.
void restartEngine() {
    ViInterfaceSingleton::get() = getEngine();
    HOX_Release();
    HOX_Init(160, 120);
    HOX_SetParameters("--min-distance=30 --max-distance=100 --fov-angle=89");
    HOX_SetCameraAngle(0);
}

}  // namespace

void fuzz(const std::string& input) {
    restartEngine();
    Choices choices(input);
    for (int call = 0; call < MAX_CALLS && !choices.isDone(); ++call) {
        accepts([&] { CALLS[choices.byte() % std::size(CALLS)](choices); });
    }
}
