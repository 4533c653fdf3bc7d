#include "ZR_ViInterface.h"

#include <string_view>

namespace ZR {
namespace {

struct ModeWord {
    std::string_view word;
    ColorMode colorMode;
};

/// A word stands before the shorter ones that it begins with.
constexpr ModeWord MODE_WORDS[] = {
    {"mono16", COLOR_MODE_MONO16},     {"mono", COLOR_MODE_MONO},
    {"bgr", COLOR_MODE_BGR},           {"yuv", COLOR_MODE_YUV},
    {"rgba", COLOR_MODE_RGBA},         {"rgb", COLOR_MODE_RGB},
    {"depth", COLOR_MODE_DEPTH},       {"gradient", COLOR_MODE_GRADIENT},
    {"rmct", COLOR_MODE_RMCT},         {"float2", COLOR_MODE_FLOAT2},
    {"float", COLOR_MODE_FLOAT},       {"ushort2", COLOR_MODE_USHORT2},
    {"integral", COLOR_MODE_INTEGRAL},
};

}  // namespace

void ViFrameParameters::reset() {
    images.clear();
    parameters.clear();
}

int ViInterface::request(const std::string&, const void*) {
    return 0;
}

ColorMode ViInterface::parseImageName(const std::string& name) {
    for (const auto& [word, colorMode] : MODE_WORDS) {
        if (name.compare(0, word.size(), word) == 0) {
            return colorMode;
        }
    }
    ZR_ASSERT(0, "cannot parse color mode from " << name);
}

}  // namespace ZR
