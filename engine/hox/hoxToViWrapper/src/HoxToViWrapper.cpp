#include "HoxToViWrapper.h"

#include <korvex/hox.h>

#include <algorithm>
#include <iterator>

#include "PalmEngine.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_ImageTransform.h"
#include "ZR_Utils.h"

namespace {

constexpr const char* INPUT_FRAME_PART = "input-frame-part";
constexpr const char* OUTPUT_FRAME_PART = "output-frame-part";

/// The roll of the camera in a phone that is held upright.
constexpr int CAMERA_ANGLE = 270;
/// Camera pixels per pixel of the input image.
constexpr int CAMERA_ZOOM = 2;

/// The keys that `init` reads, and those that it leaves to `HOX_SetParameters`.
constexpr const char* ENGINE_KEYS[] = {"split-stereo", "size", "camera-flip"};
constexpr const char* CAMERA_KEYS[] = {"min-distance", "max-distance", "fov-angle"};

void readHoxResult(ZR::ViResult& result) {
    const char* gesture = nullptr;
    ZR::Rect rect;
    float score = 0;
    int angle = 0;
    HOX_GetGesture(&gesture);
    HOX_GetResultRect(&rect.left, &rect.top, &rect.right, &rect.bottom);
    HOX_GetScore(&score);
    HOX_GetResultAngle(&angle);

    result.reset();
    if (*gesture) {
        result.gestures = {gesture};
        result.rects = {ZR::toFloat(ZR::Rect(CAMERA_ZOOM * rect.left, CAMERA_ZOOM * rect.top,
                                             CAMERA_ZOOM * rect.right, CAMERA_ZOOM * rect.bottom))};
        result.floats = {score, static_cast<float>(angle)};
    }
}

}  // namespace

ZR::ViInterface* getEngine() {
    return new HoxToViWrapper();
}

HoxToViWrapper::HoxToViWrapper() {
    viEngineInfo_.imageNames = {"bgr"};
    viEngineInfo_.parameters["zoom-twice"] = "1";

    using ValueType = ZR::CommandLineParser::ValueType;
    parser_.add("", "--split-stereo", "false", false, ValueType::BOOL,
                "If true copy and use left half of input image");
    parser_.add("", "--size", "Size(320, 240)", false, ValueType::STRING,
                "set frame size in format Size(320, 240)");
    parser_.add("", "--camera-flip", "false", false, ValueType::BOOL, "if camera is flip");
}

void HoxToViWrapper::init(const std::string& text) {
    // Every value is read before anything changes: a refused text leaves the engine as it was.
    ZR::CommandLineParser parser = parser_;
    parser.parse(text);
    const Settings settings = readSettings(parser);

    // In this order the first call's distances are ignored, for want of a frame size. It stays:
    // hosts owe their present hand sizes to it. Either call refuses before it changes anything,
    // and after the first the second refuses nothing.
    HOX_SetParameters(text.c_str());
    HOX_Init(settings.frameSize.width, settings.frameSize.height);

    parser_ = parser;
    pictureSize_ = settings.pictureSize;
    frameSize_ = settings.frameSize;
    stateAggregator_->get<ZR::GestureState>() = PALM_GESTURE;
    HOX_SetCameraFlip(settings.cameraFlip);
    HOX_SetCameraAngle(CAMERA_ANGLE);
}

ZR::ViResult* HoxToViWrapper::processFrame(const ZR::ViFrameParameters& frame) {
    logFrameStart();
    frameParameters_ = frame.parameters;
    const std::string inputOption = framePartOption(INPUT_FRAME_PART);
    HOX_SetFrameParameters((inputOption + " " + framePartOption(OUTPUT_FRAME_PART)).c_str());

    convertToMono(frame.images);
    // This clears the output frame part again.
    HOX_SetFrameParameters(inputOption.c_str());
    HOX_ProcessFrame(mono_.data());

    ZR::ViResult& result = stateAggregator_->get<ZR::ViResultState>().viResult;
    readHoxResult(result);
    ++frameNum_;
    return &result;
}

void HoxToViWrapper::reset() {
    ViDetectorInterface::reset();
    HOX_Reset();
}

void HoxToViWrapper::release() {
    HOX_Release();
}

void HoxToViWrapper::convertToMono(const ZR::ViImages& images) {
    const std::string& name = viEngineInfo_.imageNames.front();
    ZR_ASSERT(images.count(name) > 0, "no image '" << name << "' in the frame");
    const ZR::Image* image = &images.at(name);
    if (parser_.getBool("--split-stereo")) {
        ZR_CHECK_SIZE(*image, pictureSize_);
        ZR::copyImageBorder(*image, leftView_, ZR::Rect(frameSize_));
        image = &leftView_;
    }
    ZR::toMono(*image, mono_);
    // The gesture engine's own size, not `frameSize_`: a host may have called `HOX_Init` since.
    ZR_CHECK_SIZE(mono_, frameSize);
}

void HoxToViWrapper::checkParameter(const std::string& key, const std::string& option) const {
    const auto isKey = [&](const char* known) { return key == known; };
    if (std::any_of(std::begin(ENGINE_KEYS), std::end(ENGINE_KEYS), isKey)) {
        ZR::CommandLineParser parser = parser_;
        parser.parse(option);
        readSettings(parser);
    } else if (std::any_of(std::begin(CAMERA_KEYS), std::end(CAMERA_KEYS), isKey)) {
        checkCameraParameters(option.c_str());
    }
}

HoxToViWrapper::Settings HoxToViWrapper::readSettings(const ZR::CommandLineParser& parser) {
    Settings settings;
    settings.pictureSize = ZR::fromStr<ZR::Size>(parser.getString("--size"));
    ZR_ASSERT(settings.pictureSize.width >= 0 && settings.pictureSize.height >= 0,
              "negative frame size " << settings.pictureSize);
    settings.frameSize = settings.pictureSize;
    if (parser.getBool("--split-stereo")) {
        settings.frameSize.width /= 2;
    }
    settings.cameraFlip = parser.getBool("--camera-flip");
    return settings;
}

std::string HoxToViWrapper::framePartOption(const std::string& key) const {
    const auto found = frameParameters_.find(key);
    return quotedOption(key, found != frameParameters_.end() ? found->second : "");
}
