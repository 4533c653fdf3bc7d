/*
 * Defines the named colors and packs a color into one 32-bit value laid out for the pixels of a
 * given color mode.
 */
#include "ZR_Color.h"

#include "ZR_Assert.h"
#include "ZR_PixelFormats.h"

namespace ZR {

// These constants read red, green, blue, alpha from the top byte down.
const Color Color::WHITE(0xFFFFFFFF);
const Color Color::BLACK(0x000000FF);
const Color Color::RED(0xFF0000FF);
const Color Color::GREEN(0x00FF00FF);
const Color Color::BLUE(0x0000FFFF);
const Color Color::YELLOW(0xFFFF00FF);
const Color Color::ORANGE(0xFFA500FF);
const Color Color::VIOLET(0xEE82EEFF);
const Color Color::GRAY(0x696969FF);
const Color Color::BROWN(0xA52A2AFF);
const Color Color::PINK(0xFFC0CBFF);
const Color Color::TRANSPARENT_(0x00000000);

unsigned int Color::prepareColor(ColorMode mode) const {
    const int r = red();
    const int g = green();
    const int b = blue();
    // The first channel lands in the lowest byte and alpha in the highest, so opaque red packed
    // for BGR gives 0xFFFF0000.
    const auto pack = [this](uint first, uint second, uint third) {
        return first | second << 8 | third << 16 | uint{alpha()} << 24;
    };
    switch (mode) {
        case COLOR_MODE_MONO: {
            // The weights add up to 32, so the shift by 5 keeps white at 255; pure red gives 2805
            // >> 5 = 87.
            const int grey = (11 * r + 16 * g + 5 * b) >> 5;
            return pack(grey, grey, grey);
        }
        case COLOR_MODE_BGR:
            return pack(b, g, r);
        case COLOR_MODE_RGB:
        case COLOR_MODE_RGBA:
            return pack(r, g, b);
        case COLOR_MODE_YUV: {
            const YuvPixel yuv = yuvOf(r, g, b);
            return pack(yuv.y, yuv.u, yuv.v);
        }
        default:
            ZR_ASSERT(0, "wrong color mode: " << mode);
    }
}

}  // namespace ZR
