/*
 * Maps each color mode to its name and its bytes per pixel through one table indexed by the enum
 * value.
 */
#include "ZR_ColorMode.h"

#include <iterator>

#include "ZR_Assert.h"
#include "ZR_Stream.h"

namespace ZR {
namespace {

struct Format {
    const char* name;
    int depth;
};

// The rows must stand in the order of the enum; the assertion below catches a wrong count but not
// two swapped rows.
constexpr Format FORMATS[] = {
    {"COLOR_MODE_UNDEFINED", 0},
    {"COLOR_MODE_MONO", 1},
    {"COLOR_MODE_MONO16", 2},
    {"COLOR_MODE_DEPTH", 2},
    {"COLOR_MODE_GRADIENT", 2},
    {"COLOR_MODE_RMCT", 1},
    {"COLOR_MODE_BGR", 3},
    {"COLOR_MODE_RGB", 3},
    {"COLOR_MODE_YUV", 3},
    {"COLOR_MODE_RGBA", 4},
    {"COLOR_MODE_INTEGRAL", 4},
    {"COLOR_MODE_FLOAT", 4},
    {"COLOR_MODE_INTEGRAL_HOG_UNSIGNED6", 28},
    {"COLOR_MODE_INTEGRAL_HOG_SIGNED12", 52},
    {"COLOR_MODE_FLOAT2", 8},
    {"COLOR_MODE_USHORT2", 4},
    {"COLOR_MODE_END", 0},
};
static_assert(std::size(FORMATS) == COLOR_MODE_END + 1);

}  // namespace

int depth(ColorMode colorMode) {
    if (colorMode < 0 || colorMode >= COLOR_MODE_END) {
        ZR_ASSERT(false, "Invalid color mode: " << colorMode);
    }
    return FORMATS[colorMode].depth;
}

std::ostream& operator<<(std::ostream& stream, ColorMode colorMode) {
    // Unlike `depth`, this accepts COLOR_MODE_END and prints other bad values as numbers; `depth`
    // needs that for its own message.
    if (colorMode < 0 || colorMode > COLOR_MODE_END) {
        return writeFields(stream, "ColorMode", int32_t{colorMode});
    }
    return stream << FORMATS[colorMode].name;
}

}  // namespace ZR
