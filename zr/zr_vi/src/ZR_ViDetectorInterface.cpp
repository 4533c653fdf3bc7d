#include "ZR_ViDetectorInterface.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "ZR_DebugImages.h"
#include "ZR_FileUtils.h"
#include "ZR_Platform.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

constexpr int PROFILE_PERIOD = 100;
constexpr int LOGGED_KEY_WIDTH = 25;

/// What ends a key or opens a value in a parameter text.
constexpr const char* KEY_DELIMITERS = " \t\n\v\f\r\"{=";

/// The parser takes any option that begins with "--import" for an import.
constexpr const char* IMPORT_KEY = "import";

/// A word that begins with "#" hides the rest of its line from the parser, inside quotes too.
bool opensComment(const std::string& value) {
    const auto isOpening = [](uchar before, uchar c) { return std::isspace(before) && c == '#'; };
    return std::adjacent_find(value.begin(), value.end(), isOpening) != value.end();
}

void logParameters(const ViParameters& parameters) {
    for (const auto& [key, value] : parameters) {
        if (key == "log") {
            ZR_LOG_TEXT(value);
        } else {
            ZR_LOG_INFO(alignString(key, LOGGED_KEY_WIDTH) << " = " << value);
        }
    }
}

/// In whole pixels.
BaseRect<float> mirrored(const BaseRect<float>& rect, float width) {
    const float left = width - rect.right;
    return toFloat(truncated({left, rect.top, left + rect.width(), rect.top + rect.height()}));
}

}  // namespace

ViDetectorInterface::ViDetectorInterface() : stateAggregator_(StateAggregator::newDetectorState()) {
    ZR_LOG_TEXT("Build time: " << __DATE__ << " " << __TIME__ << "\n");
    parser_.add("-f", "--flip", "false", false, CommandLineParser::ValueType::BOOL,
                "Flip output results position corresponding first image.");
}

const ViEngineInfo& ViDetectorInterface::getEngineInfo() {
    if (viEngineInfo_.imageNames.empty()) {
        for (const auto& [name, node] : imageDatas_) {
            viEngineInfo_.imageNames.push_back(name);
        }
    } else if (!imageDatas_.empty()) {
        ZR_ASSERT_EQ(viEngineInfo_.imageNames.size(), imageDatas_.size());
        for (size_t i = 0; i < viEngineInfo_.imageNames.size(); ++i) {
            ZR_ASSERT(imageDatas_.count(viEngineInfo_.imageNames[i]),
                      "no " << viEngineInfo_.imageNames[i] << " in " << imageDatas_);
        }
    }
    return viEngineInfo_;
}

void ViDetectorInterface::setParameter(const char* key, const char* value) {
    ZR_ASSERT_NOT_NULL(key);
    ZR_ASSERT_NOT_NULL(value);
    ZR_ASSERT(!std::strpbrk(key, KEY_DELIMITERS), "not a key: " << key);
    // Refused here rather than by every `init` until the key is set again.
    const std::string longKey = std::string("--") + key;
    if (*value) {
        ZR_ASSERT(CommandLineParser::checkLongKey(longKey),
                  "'" << longKey << "' is not a long key");
    } else {
        ZR_ASSERT(!parser_.takesValue(longKey), "'" << longKey << "' needs a value");
    }
    std::string option = *value ? quotedOption(key, value) : longKey;
    checkParameter(key, option);
    // The parser lets a later value win, so the earlier option can go: kept, options would pile up
    // for a host that sets its keys before every `init`. An import adds the options of its file
    // rather than a value, so it makes only an earlier import of the same file redundant.
    const bool isImport = std::string_view(key).rfind(IMPORT_KEY, 0) == 0;
    const auto isReplaced = [&](const InitOption& entry) {
        return entry.first == key && (!isImport || entry.second == option);
    };
    initOptions_.erase(std::remove_if(initOptions_.begin(), initOptions_.end(), isReplaced),
                       initOptions_.end());
    initOptions_.emplace_back(key, std::move(option));
}

void ViDetectorInterface::init() {
    init(initParameters());
    initialized_ = false;
}

ViResult* ViDetectorInterface::processFrame(const ViFrameParameters& frameParameters) {
    logFrameStart();
    logParameters(frameParameters.parameters);
    stateAggregator_->get<FrameNumState>() = frameNum_;
    frameParameters_ = frameParameters.parameters;

    const ViImages& images = frameParameters.images;
    if (initialized_) {
        resetImageDatas();
        for (auto it = images.begin(); it != images.end(); ++it) {
            ZR_ASSERT(imageDatas_.count(it->first) > 0,
                      "no key '" << it->first << "' in imageDatas_");
            imageDatas_[it->first]->set(it->second);
        }
        updateImageDatas();
    } else {
        initWithImages(initParameters(), images);
        updateImageDatas();
        initialized_ = true;
        initOptions_.clear();
    }

    runDetection();
    finishFrame();
    return &ViResultState::viResult;
}

void ViDetectorInterface::reset() {
    saveProfile();
    if (stateAggregator_) {
        stateAggregator_->reset();
    }
    frameNum_ = 0;
}

void ViDetectorInterface::init(const std::string&) {}

void ViDetectorInterface::initWithImages(const std::string&, const ViImages& images) {
    initImages(images);
}

void ViDetectorInterface::flipResults() {
    ViResult& result = stateAggregator_->get<ViResultState>().viResult;
    ZR_ASSERT(!imageDatas_.empty(), "no image to flip the results in");
    const float width = static_cast<float>(imageDatas_.begin()->second->size().width);
    for (BaseRect<float>& rect : result.rects) {
        rect = mirrored(rect, width);
    }
    for (PointF& point : result.points) {
        point.x = width - point.x - 1.0f;
    }
}

void ViDetectorInterface::saveProfile() {
    const std::string directory = Platform::profileDirectory();
    if (!isFileExists(directory)) {
        createParentDirectories(directory + "/");
    }
}

void ViDetectorInterface::initImages(const ViImages& images) {
    for (const auto& [name, image] : images) {
        const auto found = imageDatas_.find(name);
        const bool fits = found != imageDatas_.end() && found->second &&
                          found->second->size() == image.size() &&
                          found->second->colorMode() == image.colorMode();
        if (!fits) {
            const SharedPtr<ImageData> node(new ImageData(image.size(), image.colorMode()));
            imageDatas_[name] = node;
        }
        imageDatas_[name]->set(image);
    }
}

void ViDetectorInterface::generateParameterKeyRing(ViResult& result) const {
    for (ViParameters& parameters : result.parameters) {
        std::string keys;
        for (const auto& [key, value] : parameters) {
            keys += key + " ";
        }
        if (!keys.empty()) {
            parameters["key-ring"] = keys;
        }
    }
}

std::string ViDetectorInterface::initParameters() const {
    std::string text;
    for (const auto& [key, option] : initOptions_) {
        text += " " + option;
    }
    return text;
}

void ViDetectorInterface::checkParameter(const std::string&, const std::string&) const {}

std::string ViDetectorInterface::quotedOption(const std::string& key, const std::string& value) {
    ZR_ASSERT(value.find('"') == std::string::npos, "double quote in the value of " << key);
    ZR_ASSERT(!opensComment(value), "comment sign in the value of " << key);
    return "--" + key + "=\"" + value + "\"";
}

void ViDetectorInterface::logFrameStart() const {
    ZR_LOG_INFO("------------------------- frameNum_ = " << frameNum_
                                                         << " ------------------------------");
}

void ViDetectorInterface::resetImageDatas() {
    for (const auto& [name, node] : imageDatas_) {
        node->resetRecursive();
    }
}

void ViDetectorInterface::updateImageDatas() {
    for (const auto& [name, node] : imageDatas_) {
        node->updateRecursive();
    }
}

void ViDetectorInterface::runDetection() {
    stateAggregator_->get<FrameParametersState>() = frameParameters_;
    stateAggregator_->get<ViResultState>().viResult.reset();
    DebugImages::reset();
    ZR_TRY(detect();, catchAction());
}

void ViDetectorInterface::finishFrame() {
    if (parser_.getBool("--flip")) {
        flipResults();
    }
    generateParameterKeyRing(ViResultState::viResult);
    if (++frameNum_ % PROFILE_PERIOD == 0) {
        saveProfile();
    }
    ZR_LOG_INFO("------------------------- end of processing ------------------------------");
}

}  // namespace ZR
