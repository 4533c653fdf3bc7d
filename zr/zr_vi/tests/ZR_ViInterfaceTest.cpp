#include "ZR_ViInterface.h"

#include "TestLog.h"

namespace ZR {
namespace {

TEST(ViInterface, ReadsTheLongestModeWordAtTheStartOfAName) {
    const std::pair<const char*, ColorMode> cases[] = {
        {"mono16_left", COLOR_MODE_MONO16},
        {"mono1", COLOR_MODE_MONO},
        {"rgba", COLOR_MODE_RGBA},
        {"rgb_a", COLOR_MODE_RGB},
        {"float2", COLOR_MODE_FLOAT2},
        {"float3", COLOR_MODE_FLOAT},
        {"bgr", COLOR_MODE_BGR},
        {"integral", COLOR_MODE_INTEGRAL},
    };
    for (const auto& [name, colorMode] : cases) {
        EXPECT_EQ(ViInterface::parseImageName(name), colorMode) << name;
    }
    for (const std::string name : {"", "BGR", "mon", "left_mono"}) {
        EXPECT_ASSERTION(ViInterface::parseImageName(name), "cannot parse color mode from " + name);
    }
}

}  // namespace
}  // namespace ZR
