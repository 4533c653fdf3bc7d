#include <korvex/vi.h>

#include "VI_Globals.h"
#include "ZR_DebugImages.h"
#include "ZR_Utils.h"
#include "ZR_Yuv420Converter.h"

ZR::ViFrameParameters viFrameParameters;
ZR::ViResult viResult;
std::string possibleColorModes[ZR::COLOR_MODE_END];
bool zoomTwice = false;
bool swapRedBlue = false;

namespace {

ZR::ViInterface& engine() {
    return *ViInterfaceSingleton::get();
}

/// A missing key leaves `flag` as it is.
void readFlag(const ZR::ViParameters& parameters, const std::string& key, bool& flag) {
    const auto found = parameters.find(key);
    if (found != parameters.end()) {
        flag = ZR::fromStr<int>(found->second) != 0;
    }
}

/// Null past the end.
template <typename T>
const T* elementAt(const std::vector<T>& elements, int i) {
    return static_cast<size_t>(i) < elements.size() ? &elements[i] : nullptr;
}

/// Zeros past the end. Returns what a getter does.
template <typename T>
int copyElement(const std::vector<T>& elements, int i, T& copy) {
    const T* element = elementAt(elements, i);
    copy = element ? *element : T();
    return element != nullptr;
}

/// Null for no image.
const char* colorModeName(const ZR::Image* image) {
    if (!image) {
        return nullptr;
    }
    std::string& name = possibleColorModes[image->colorMode()];
    if (name.empty()) {
        name = ZR::toStr(image->colorMode());
    }
    return name.c_str();
}

/// Zeros for no image. Returns what a getter does.
int describe(const ZR::Image* image, const unsigned char** data, int* width, int* height) {
    *data = image ? image->data() : nullptr;
    *width = image ? image->width() : 0;
    *height = image ? image->height() : 0;
    return image != nullptr;
}

}  // namespace

ZR::SharedPtr<ZR::ViInterface>& ViInterfaceSingleton::get() {
    static ZR::SharedPtr<ZR::ViInterface> instance(getEngine());
    return instance;
}

const char* VI_GetVersion() {
    return engine().getEngineInfo().version.c_str();
}

void VI_SetParameter(const char* key, const char* value) {
    ZR_ASSERT_NOT_NULL(key);
    engine().setParameter(key, value);
}

void VI_Init() {
    engine().init();
    const ZR::ViParameters& declared = engine().getEngineInfo().parameters;
    readFlag(declared, "zoom-twice", zoomTwice);
    readFlag(declared, "swap-red-blue", swapRedBlue);
}

void VI_Reset() {
    engine().reset();
}

void VI_Release() {
    engine().release();
}

const ZR::ViEngineInfo* VI_GetEngineInfo_() {
    return &engine().getEngineInfo();
}

int VI_Request_(const char* name, const void* data) {
    ZR_ASSERT_NOT_NULL(name);
    return engine().request(name, data);
}

void VI_SetFrameParameter(const char* key, const char* value) {
    ZR_ASSERT_NOT_NULL(key);
    ZR_ASSERT_NOT_NULL(value);
    viFrameParameters.parameters.emplace(key, value);
}

void VI_SetRoi(int left, int top, int right, int bottom) {
    viFrameParameters.parameters["rect"] = ZR::toStr(ZR::Rect(left, top, right, bottom));
}

void VI_SetFrame(const unsigned char* frame, int width, int height, int i) {
    ZR_ASSERT_NOT_NULL(frame);
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT_LT(i, (int)ViInterfaceSingleton::get()->getEngineInfo().imageNames.size());
    const ZR::Size size(width, height);
    ZR_ASSERT(width > 0 && height > 0, "bad frame size " << size);

    const std::string name = engine().getEngineInfo().imageNames[i];
    const ZR::ColorMode colorMode = ZR::ViInterface::parseImageName(name);
    // One byte a pixel, an NV21 buffer too. Nothing writes through this view.
    ZR::Image buffer;
    buffer.createRef(const_cast<unsigned char*>(frame), size, ZR::COLOR_MODE_MONO);

    if (colorMode == ZR::COLOR_MODE_MONO) {
        viFrameParameters.images[name].createRef(buffer);
    } else if (colorMode == ZR::COLOR_MODE_BGR) {
        ZR::Image bgr;
        ZR::yuv420toBgr(buffer, bgr, true, false);
        viFrameParameters.images[name].createRef(bgr);
    } else {
        ZR_ASSERT(0, "unsupported color mode: " << colorMode);
    }
}

void VI_ProcessFrame() {
    try {
        viResult = *engine().processFrame(viFrameParameters);
    } catch (...) {
        // The first value of a key wins, so a bad one left here would fail every later frame.
        viFrameParameters.reset();
        throw;
    }
    viFrameParameters.reset();
}

int VI_GetGesture(const char** gesture, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT_NOT_NULL(gesture);
    const std::string* text = elementAt(viResult.gestures, i);
    *gesture = text ? text->c_str() : "";
    return text != nullptr;
}

int VI_GetRect(float* left, float* top, float* right, float* bottom, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT(left && top && right && bottom, "output == NULL");
    ZR::BaseRect<float> rect;
    const int found = copyElement(viResult.rects, i, rect);
    *left = rect.left;
    *top = rect.top;
    *right = rect.right;
    *bottom = rect.bottom;
    return found;
}

int VI_GetPoint(float* x, float* y, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT(x && y, "output == NULL");
    ZR::PointF point;
    const int found = copyElement(viResult.points, i, point);
    *x = point.x;
    *y = point.y;
    return found;
}

int VI_GetPoint3d(float* x, float* y, float* z, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT(x && y && z, "output == NULL");
    ZR::Point3dF point;
    const int found = copyElement(viResult.points3d, i, point);
    *x = point.x;
    *y = point.y;
    *z = point.z;
    return found;
}

int VI_GetFloat(float* value, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT_NOT_NULL(value);
    return copyElement(viResult.floats, i, *value);
}

int VI_GetParameter(const char* key, const char** value, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT_NOT_NULL(key);
    ZR_ASSERT_NOT_NULL(value);
    const ZR::ViParameters* parameters = elementAt(viResult.parameters, i);
    const bool found = parameters && parameters->count(key) > 0;
    *value = found ? parameters->at(key).c_str() : nullptr;
    return found;
}

int VI_GetFrame(const unsigned char** data, int* width, int* height, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT(data && width && height, "output == NULL");
    return describe(elementAt(viResult.images, i), data, width, height);
}

int VI_GetFrameColorMode_(const char** colorMode, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT_NOT_NULL(colorMode);
    *colorMode = colorModeName(elementAt(viResult.images, i));
    return *colorMode != nullptr;
}

int VI_GetDebugImage_(const char** name, const unsigned char** data, const char** colorMode,
                      int* width, int* height, int* stripLength, int i) {
    ZR_ASSERT_GE(i, 0);
    ZR_ASSERT(name && data && colorMode && width && height && stripLength, "output == NULL");
    const auto* entry = elementAt(ZR::DebugImages::debugImages_, i);
    const ZR::Image* image = entry ? &entry->second : nullptr;
    *name = entry ? entry->first.c_str() : nullptr;
    *colorMode = colorModeName(image);
    *stripLength = image ? static_cast<int>(image->stripLength()) : 0;
    return describe(image, data, width, height);
}
