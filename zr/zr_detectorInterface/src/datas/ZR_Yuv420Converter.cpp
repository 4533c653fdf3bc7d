/*
 * Converts NV21 buffers, a luma plane with a half-height plane of interleaved V and U bytes below
 * it, to BGR or RGB, at full or half size. yuv420toBgr() checks the buffer and picks a row
 * function, which works pixel by pixel or, for half size, in NEON blocks with a scalar rest. The
 * converter node runs this when its image is asked for. For mono it copies nothing and hands out a
 * view of the luma rows, so it has to keep the source's buffer alive through heldBuffer_.
 */
#include "ZR_Yuv420Converter.h"

#include <algorithm>
#include <sstream>

#include "ZR_Neon.h"

namespace ZR {
namespace {

// The conversion in fixed point.
constexpr int SHIFT = 10;
// The factors are scaled by 1 << SHIFT, so 1192 means about 1.16. With neutral chroma, luma 100
// gives 119200 >> 10 = 116, and luma from 220 on is clamped to 255.
constexpr int16_t LUMA_GAIN = 1192;
constexpr int16_t RED_FROM_V = 1634;
constexpr int16_t GREEN_FROM_V = -833;
constexpr int16_t GREEN_FROM_U = -400;
constexpr int16_t BLUE_FROM_U = 2066;
constexpr int CHROMA_ZERO = 128;

constexpr int LANES = 8;

uchar toByte(int value) {
    // Clamped before the shift: negative sums become 0, and the upper bound 262143 >> 10 is 255.
    return static_cast<uchar>(std::clamp(value, 0, (256 << SHIFT) - 1) >> SHIFT);
}

void convertPixel(uchar luma, const uchar* pair, uchar*& out, bool swapRedBlue) {
    // V comes first in a pair. The call moves `out` on by three bytes.
    computeBgr(luma, pair[1] - CHROMA_ZERO, pair[0] - CHROMA_ZERO, out, swapRedBlue);
}

/// Eight fixed-point values.
struct Sums {
    int32x4_t low;
    int32x4_t high;

    Sums plus(int16x8_t values, int16_t factor) const {
        // Widens to 32 bits while multiplying, as 255 * 1192 = 303960 does not fit into 16.
        return {vmlal_n_s16(low, vget_low_s16(values), factor),
                vmlal_n_s16(high, vget_high_s16(values), factor)};
    }

    uint8x8_t toBytes() const {
        // Saturates twice, at 0 when narrowing to 16 bits and at 255 when narrowing to bytes. The
        // shift cuts off without rounding, so the result equals that of toByte().
        return vqmovn_u16(vcombine_u16(vqshrun_n_s32(low, SHIFT), vqshrun_n_s32(high, SHIFT)));
    }
};

int16x8_t widen(uint8x8_t bytes, int zero) {
    // The unsigned difference may wrap, but its bits read as signed are right: 100 - 128 gives
    // 65508, which is -28.
    return vreinterpretq_s16_u16(vsubl_u8(bytes, vdup_n_u8(zero)));
}

/// `computeBgr` for `LANES` pixels: every other luma byte, and a chroma pair for each.
void convertHalfBlock(const uchar* luma, const uchar* chroma, uchar* out, bool swapRedBlue) {
    const uint8x8x2_t pairs = vld2_u8(chroma);
    const int16x8_t v = widen(pairs.val[0], CHROMA_ZERO);
    const int16x8_t u = widen(pairs.val[1], CHROMA_ZERO);
    const Sums none = {vdupq_n_s32(0), vdupq_n_s32(0)};
    // Loading in pairs splits even and odd bytes; only the even ones are used.
    const Sums grey = none.plus(widen(vld2_u8(luma).val[0], 0), LUMA_GAIN);

    const uint8x8_t red = grey.plus(v, RED_FROM_V).toBytes();
    const uint8x8_t green = grey.plus(v, GREEN_FROM_V).plus(u, GREEN_FROM_U).toBytes();
    const uint8x8_t blue = grey.plus(u, BLUE_FROM_U).toBytes();
    const uint8x8x3_t pixels = {{swapRedBlue ? red : blue, green, swapRedBlue ? blue : red}};
    vst3_u8(out, pixels);
}

void convertHalfRow(const uchar* luma, const uchar* chroma, uchar* out, int width,
                    bool swapRedBlue) {
    int x = 0;
    // A block reads 16 bytes of each plane and writes 24. For width 20, two blocks run and the
    // loop below does the last 4 pixels.
    for (; x + LANES <= width; x += LANES, out += 3 * LANES) {
        convertHalfBlock(luma + 2 * x, chroma + 2 * x, out, swapRedBlue);
    }
    for (; x < width; ++x) {
        convertPixel(luma[2 * x], chroma + 2 * x, out, swapRedBlue);
    }
}

void convertFullRow(const uchar* luma, const uchar* chroma, uchar* out, int width,
                    bool swapRedBlue) {
    for (int x = 0; x + 1 < width; x += 2) {
        // Two neighbours share one chroma pair, and as x is even it is also the pair's byte
        // offset.
        convertPixel(luma[x], chroma + x, out, swapRedBlue);
        convertPixel(luma[x + 1], chroma + x, out, swapRedBlue);
    }
}

// Two luma rows and the one chroma row that belongs to them.
constexpr int BUFFER_ROWS_PER_BLOCK_ROW = 3;

void checkNv21Buffer(const Image& buffer) {
    ZR_ASSERT(buffer.data() || buffer.size().area() == 0,
              "not an NV21 buffer: " << buffer.size() << " has no pixels");
    ZR_ASSERT(buffer.depth() == 1, "not an NV21 buffer: " << buffer.colorMode() << " has "
                                                          << buffer.depth() << " bytes a pixel");
    ZR_ASSERT(buffer.width() % 2 == 0,
              "not an NV21 buffer: " << buffer.size() << " has an odd width");
    ZR_ASSERT(buffer.height() % BUFFER_ROWS_PER_BLOCK_ROW == 0,
              "not an NV21 buffer: " << buffer.size() << " has a height that is no multiple of "
                                     << BUFFER_ROWS_PER_BLOCK_ROW);
}

}  // namespace

Size getOutputSize(const Size& size, bool zoomTwice) {
    const int zoom = zoomTwice ? 2 : 1;
    // A 640 x 720 buffer holds a 640 x 480 frame, or 320 x 240 when zoomed.
    return {size.width / zoom, size.height / 3 * 2 / zoom};
}

void computeBgr(int y, int u, int v, uchar*& out, bool swapRedBlue) {
    const int grey = LUMA_GAIN * y;
    const uchar red = toByte(grey + RED_FROM_V * v);
    const uchar green = toByte(grey + GREEN_FROM_V * v + GREEN_FROM_U * u);
    const uchar blue = toByte(grey + BLUE_FROM_U * u);
    *out++ = swapRedBlue ? red : blue;
    *out++ = green;
    *out++ = swapRedBlue ? blue : red;
}

void yuv420toBgr(const Image& source, Image& target, bool zoomTwice, bool swapRedBlue) {
    checkNv21Buffer(source);
    const Size size = getOutputSize(source.size(), zoomTwice);
    ZR_CHECK_DISTINCT(source, target, size, COLOR_MODE_BGR);
    target.create(size, COLOR_MODE_BGR);

    const int zoom = zoomTwice ? 2 : 1;
    const auto convertRow = zoomTwice ? convertHalfRow : convertFullRow;
    const int chromaStart = getOutputSize(source.size(), false).height;
    for (int y = 0; y < target.height(); ++y) {
        // Zoomed, target row 5 of that frame reads luma row 10 and chroma row 480 + 5.
        const int frameY = y * zoom;
        convertRow(source.row(frameY), source.row(chromaStart + frameY / 2), target.row(y),
                   target.width(), swapRedBlue);
    }
}

Yuv420Converter::Yuv420Converter(const SharedPtr<ImageData>& source, ColorMode colorMode,
                                 bool zoomTwice, bool swapRedBlue)
    : source_(source), colorMode_(colorMode), zoomTwice_(zoomTwice), swapRedBlue_(swapRedBlue) {
    addParent(source);
    fitToSource();
}

std::string Yuv420Converter::name() const {
    const std::string arguments = this->arguments();
    std::string text = "Yuv420Converter" + (arguments.empty() ? "" : " " + arguments) + " of (";
    const char* separator = "";
    for (const SharedPtr<BaseData>& parent : parents_) {
        text += separator + parent->name();
        separator = ", ";
    }
    return text + ")";
}

std::string Yuv420Converter::arguments() const {
    std::ostringstream text;
    text << colorMode_ << " zoomTwice_ = " << zoomTwice_ << " swapRedBlue_ " << swapRedBlue_;
    return text.str();
}

void Yuv420Converter::update() {
    // Before the base class, which records the size and color mode of image_.
    fitToSource();
    ImageData::update();
}

// Ignores the rectangle and handles the whole frame.
void Yuv420Converter::compute(const Rect&) {
    if (colorMode_ == COLOR_MODE_MONO) {
        ZR_ASSERT_EQ(zoomTwice_, false, "for mono only zoom 1 is supported");
        referToLuma(source_->get());
    } else {
        ZR_ASSERT_EQ(colorMode_, COLOR_MODE_BGR, "Only mono and bgr are supported " << colorMode_);
        yuv420toBgr(source_->get(), image_, zoomTwice_, swapRedBlue_);
    }
}

void Yuv420Converter::fitToSource() {
    image_.create(getOutputSize(source_->size(), zoomTwice_), colorMode_);
    // While image_ still points at the held pixels, they must stay alive. Once it has other
    // memory, the reference can go.
    if (image_.data() != heldBuffer_.data()) {
        heldBuffer_.reset();
    }
}

void Yuv420Converter::referToLuma(const Image& buffer) {
    checkNv21Buffer(buffer);
    // The source may have been given another frame since the last update, and may drop this one
    // before the next computation, while the view is still handed out.
    if (buffer.size().area() > 0) {
        heldBuffer_.createRef(buffer);
    } else {
        heldBuffer_.reset();
    }
    // Luma comes first in the buffer, so the view starts at its first byte. It takes over the
    // buffer's strip length, as rows may lie further apart than their width.
    image_.createRef(heldBuffer_.data(), getOutputSize(buffer.size(), false), COLOR_MODE_MONO,
                     buffer.stripLength());
}

}  // namespace ZR
