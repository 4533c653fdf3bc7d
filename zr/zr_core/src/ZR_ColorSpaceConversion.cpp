/*
 * Converts images between color modes, reads NV21 camera frames into images and packs YUV images
 * into NV21 and YUY2 buffers. `toColorMode` chooses a function by the target mode, the function it
 * calls usually chooses again by the source mode, and the conversions defined here check the
 * region before running a small per-pixel rule over it through `mapPixels`. The NV21 readers first
 * check the frame's sides and its overlap with the target, then share two loops that create and
 * fill the target. A pair of modes without a case ends in an assertion.
 */
#include "ZR_ColorSpaceConversion.h"

#include <algorithm>
#include <array>

#include "ZR_Depth.h"
#include "ZR_Gradient.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"
#include "ZR_Math.h"
#include "ZR_PixelFormats.h"
#include "ZR_PixelMapping.h"
#include "ZR_RmctTransform.h"

/// A macro, so that the messages name the reader and its own words for the two sides.
#define ZR_CHECK_EVEN_SIDES(width, height)                             \
    do {                                                               \
        ZR_ASSERT(height % 2 == 0, "height must be even: " << height); \
        ZR_ASSERT(width % 2 == 0, "width must be even: " << width);    \
    } while (false)

/// After the sides: the reader makes `target` in `targetSize` and `targetMode`, which must neither
/// free a buffer that lies in it nor overwrite the buffer while it is read.
#define ZR_CHECK_CAMERA_BUFFER(nv21, size, planes, target, targetSize, targetMode)  \
    do {                                                                            \
        const Size viewed = cameraBufferSize(size, planes);                         \
        ZR_ASSERT(nv21 || viewed.area() == 0, "no buffer for a frame of " << size); \
        Image buffer;                                                               \
        buffer.createRef(const_cast<uchar*>(nv21), viewed, COLOR_MODE_MONO);        \
        ZR_CHECK_DISTINCT(buffer, target, targetSize, targetMode);                  \
    } while (false)

namespace ZR {
namespace {

// The window for depth images in `toMono`, `toRgb` and `toBgr`. In grey, 2750 lies halfway and
// gives about 127; in false color, values at or beyond either end come out black.
constexpr ushort MIN_SHOWN_DEPTH = 500;
constexpr ushort MAX_SHOWN_DEPTH = 5000;

// The rules that turn one pixel into another.

struct ColorToLuma {
    // Channels are read by name, so one rule serves BGR, RGB and RGBA pixels whatever their order
    // in memory. Alpha has no influence on the result.
    template <typename Pixel>
    uchar operator()(Pixel pixel) const {
        return lumaOf(pixel.red, pixel.green, pixel.blue);
    }
};

struct ColorToYuv {
    template <typename Pixel>
    YuvPixel operator()(Pixel pixel) const {
        return yuvOf(pixel.red, pixel.green, pixel.blue);
    }
};

/// Not the inverse of `yuvOf`: Y is not expanded, and the coefficients are others.
template <typename Target>
struct YuvToColor {
    // Neutral chroma leaves all three channels equal to Y. With Y = 100, U neutral and V 50 above
    // neutral, red is 100 + 68.5, green 100 - 34.9 and blue stays 100. With Y = 200 and V 100
    // above neutral, red would be about 337, so the saturating cast is needed to keep it from
    // wrapping.
    Target operator()(YuvPixel pixel) const {
        const float y = pixel.y;
        // Chroma is stored unsigned around a neutral value; after the subtraction it is signed,
        // and negative values pull blue down and green up.
        const float u = pixel.u - NEUTRAL_CHROMA;
        const float v = pixel.v - NEUTRAL_CHROMA;
        return makePixel<Target>(saturateCast<uchar>(y + 1.370705f * v),
                                 saturateCast<uchar>(y - 0.698001f * v - 0.337633f * u),
                                 saturateCast<uchar>(y + 1.732446f * u));
    }
};

// Moves channels by name, so the byte order follows from the two pixel types alone. Three channels
// are passed on even for RGBA: the alpha of an RGBA target is whatever `makePixel` gives it.
template <typename Target>
struct Reorder {
    template <typename Pixel>
    Target operator()(Pixel pixel) const {
        return makePixel<Target>(pixel.red, pixel.green, pixel.blue);
    }
};

template <typename Target>
struct Grey {
    Target operator()(uchar grey) const {
        // `if constexpr` is required here: the branch not taken is discarded, so `makePixel` is
        // never instantiated for a plain byte, which has no channels.
        if constexpr (std::is_same_v<Target, uchar>) {
            return grey;
        } else {
            return makePixel<Target>(grey, grey, grey);
        }
    }
};

// Builds the rule `offset + scale * value`, saturated to a byte and repeated in each channel. The
// lambda captures by value because it outlives the parameters. A 16-bit value converts to float
// exactly, so precision is lost only in the arithmetic and the final cast.
template <typename Target>
auto scaledGrey(float scale, float offset = 0) {
    return [=](float value) { return Grey<Target>()(saturateCast<uchar>(offset + scale * value)); };
}

// Camera buffers.

enum class Planes { LUMA, LUMA_AND_CHROMA };

/// The rows of bytes that a reader of a frame of `size` reads, as a MONO image.
Size cameraBufferSize(const Size& size, Planes planes) {
    // NV21 stores a full-size luma plane and then one chroma row for every two luma rows, each as
    // wide as the frame. A 640x480 frame thus has 720 rows, or 480 when only luma is read. The sum
    // is done in 64 bits, since height plus half of it can exceed an int.
    const int64_t chromaRows = planes == Planes::LUMA ? 0 : size.height / 2;
    // Only a frame too large for any target has more rows, and the view is only compared with one.
    const int64_t rows = std::min<int64_t>(size.height + chromaRows, maxValue<int>());
    return Size(size.width, static_cast<int>(rows));
}

enum class Columns { AS_THEY_ARE, MIRRORED };

// Must agree with the size that `readNv21<2>` creates, because the zooming readers pass it to the
// overlap check before the target exists in that size.
Size halved(const Size& size) {
    return Size(size.width / 2, size.height / 2);
}

/// Reads every `STEP`th pixel of every `STEP`th row.
template <int STEP>
void readNv21(const uchar* nv21, const Size& size, Image& target, Columns columns) {
    // The callers have already checked that both sides are even and that the buffer does not
    // overlap the target. An empty frame may come with a null buffer; the loops then have nothing
    // to read.
    target.create(Size(size.width / STEP, size.height / STEP), COLOR_MODE_YUV);
    const int width = target.width();
    // Kept as ptrdiff_t so that the products of rows and pitch below are computed in pointer width
    // rather than int.
    const ptrdiff_t pitch = size.width;
    const uchar* chromaPlane = nv21 + pitch * size.height;
    for (int y = 0; y < target.height(); ++y) {
        const uchar* luma = nv21 + y * STEP * pitch;
        // Evaluated from left to right, so the division drops the odd row first: with STEP 1, rows
        // 2 and 3 both use chroma row 1. With STEP 2, target row y uses chroma row y.
        const uchar* chroma = chromaPlane + y * STEP / 2 * pitch;
        uchar* row = target.row(y);
        for (int x = 0; x < width; ++x) {
            // Rounds the source column down to an even one, where a chroma pair starts. With STEP
            // 1, columns 4 and 5 both read the pair at bytes 4 and 5; with STEP 2, target column 3
            // reads luma column 6 and the pair at byte 6.
            const uchar* vu = chroma + x * STEP / 2 * 2;
            // Only the place of writing is mirrored. Luma and chroma are still read from the same
            // source column, so they stay matched; in a target of width 4, column 0 goes to column
            // 3.
            const int column = columns == Columns::MIRRORED ? width - 1 - x : x;
            // Within a pair V comes first and U second, hence the swapped indices.
            storePixel(row, column, YuvPixel{luma[x * STEP], vu[1], vu[0]});
        }
    }
}

void readLumaPlane(const uchar* nv21, const Size& size, Image& target, Columns columns) {
    target.create(size, COLOR_MODE_MONO);
    const auto copyRow = [&](int width, uchar* row) {
        if (columns == Columns::MIRRORED) {
            std::reverse_copy(nv21, nv21 + width, row);
        } else {
            std::copy_n(nv21, width, row);
        }
        // The callback keeps its own place in the buffer, so it relies on getting the rows one by
        // one from the top, each in its full width. Restricting the rectangle would shift every
        // later row.
        nv21 += width;
    };
    forEachRow(target.rect(), copyRow, target);
}

/// The whole image for a rectangle without area that lies inside it, as the conversions read
/// one. Any other rectangle is left to the transform's own check.
Rect wholeIfEmptyInside(const Rect& rect, const Image& image) {
    return image.rect().contains(rect) ? wholeIfNoArea(rect, image) : rect;
}

}  // namespace

// MONO16 is not accepted here; call `mono16ToMono` with a scale of your own instead.
void toMono(const Image& source, Image& target, const Rect& rect) {
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return copyImage(source, target, rect);
        case COLOR_MODE_DEPTH:
            return depthToMono(source, target, MIN_SHOWN_DEPTH, MAX_SHOWN_DEPTH, rect);
        case COLOR_MODE_BGR:
            return bgrToMono(source, target, rect);
        case COLOR_MODE_RGB:
            return rgbToMono(source, target, rect);
        case COLOR_MODE_YUV:
            return yuvToMono(source, target, rect);
        case COLOR_MODE_RGBA:
            return rgbaToMono(source, target, rect);
        case COLOR_MODE_FLOAT:
            // Floats are taken as grey levels as they stand, whereas `toBgr` multiplies them by
            // 100: a value of 2 gives grey 2 here and grey 200 there.
            return floatToMono(source, target, 0.0f, 1.0f, rect);
        default:
            ZR_ASSERT(0, "color mode not handled: " << source.colorMode());
    }
}

void toYuv(const Image& source, Image& target, const Rect& rect) {
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return monoToYuv(source, target, rect);
        case COLOR_MODE_BGR:
            return bgrToYuv(source, target, rect);
        case COLOR_MODE_RGB:
            return rgbToYuv(source, target, rect);
        case COLOR_MODE_YUV:
            return copyImage(source, target, rect);
        case COLOR_MODE_RGBA:
            return rgbaToYuv(source, target, rect);
        default:
            ZR_ASSERT(0, "color mode not handled: " << source.colorMode());
    }
}

// RGBA and FLOAT sources have no case here and end in the assertion, although `toBgr` accepts
// both.
void toRgb(const Image& source, Image& target, const Rect& rect) {
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return monoToRgb(source, target, rect);
        case COLOR_MODE_MONO16:
            return mono16ToRgb(source, target, 1.0f, rect);
        case COLOR_MODE_DEPTH:
            return depthToRgb(source, target, MIN_SHOWN_DEPTH, MAX_SHOWN_DEPTH, rect);
        case COLOR_MODE_BGR:
            return bgrToRgb(source, target, rect);
        case COLOR_MODE_RGB:
            return copyImage(source, target, rect);
        case COLOR_MODE_YUV:
            return yuvToRgb(source, target, rect);
        default:
            ZR_ASSERT(0, "color mode not handled: " << source.colorMode());
    }
}

void toRgba(const Image& source, Image& target, const Rect& rect) {
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return monoToRgba(source, target, rect);
        case COLOR_MODE_MONO16:
            // The scale of 100 differs from the 1 used by `toRgb` and `toBgr`: a value of 2
            // becomes 200, and anything from 3 up saturates at 255.
            return mono16ToRgba(source, target, 100.0f, rect);
        case COLOR_MODE_BGR:
            return bgrToRgba(source, target, rect);
        case COLOR_MODE_RGB:
            return rgbToRgba(source, target, rect);
        case COLOR_MODE_YUV:
            return yuvToRgba(source, target, rect);
        case COLOR_MODE_RGBA:
            return copyImage(source, target, rect);
        default:
            ZR_ASSERT(0, "color mode not handled: " << source.colorMode());
    }
}

void toBgr(const Image& source, Image& target, const Rect& rect) {
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return monoToBgr(source, target, rect);
        case COLOR_MODE_MONO16:
            return mono16ToBgr(source, target, 1.0f, rect);
        case COLOR_MODE_DEPTH:
            return depthToBgr(source, target, MIN_SHOWN_DEPTH, MAX_SHOWN_DEPTH, rect);
        case COLOR_MODE_BGR:
            return copyImage(source, target, rect);
        case COLOR_MODE_RGB:
            return rgbToBgr(source, target, rect);
        case COLOR_MODE_YUV:
            return yuvToBgr(source, target, rect);
        case COLOR_MODE_RGBA:
            return rgbaToBgr(source, target, rect);
        case COLOR_MODE_FLOAT:
            return floatToBgr(source, target, 0.0f, 100.0f, rect);
        default:
            ZR_ASSERT(0, "color mode not handled: " << source.colorMode());
    }
}

// Chooses by the target mode only. For the five display modes the second choice, by source mode,
// happens in the function called, so a supported target can still fail for a particular source.
void toColorMode(const Image& source, Image& target, ColorMode colorMode, const Rect& rect) {
    switch (colorMode) {
        case COLOR_MODE_MONO:
            return toMono(source, target, rect);
        case COLOR_MODE_BGR:
            return toBgr(source, target, rect);
        case COLOR_MODE_RGB:
            return toRgb(source, target, rect);
        case COLOR_MODE_YUV:
            return toYuv(source, target, rect);
        case COLOR_MODE_RGBA:
            return toRgba(source, target, rect);
        case COLOR_MODE_DEPTH:
            return copyImage(source, target, rect);
        case COLOR_MODE_GRADIENT:
            // The filter reads one byte a pixel, whatever the mode, so a wider source would come
            // back as the gradient of its interleaved channel bytes.
            if (source.depth() > 1) {
                // A MONO pixel is one byte, so the check is certain to fail inside this branch and
                // serves to report the actual mode. Other one-byte modes such as RMCT pass the
                // guard and are filtered.
                ZR_CHECK_COLOR_MODE(source, COLOR_MODE_MONO);
            }
            // The rectangle plays no part in this case.
            return SobelGradient(source, target);
        case COLOR_MODE_RMCT:
            return computeRmct(source, target, wholeIfEmptyInside(rect, source));
        case COLOR_MODE_INTEGRAL:
            return computeIntegral(source, target, wholeIfEmptyInside(rect, source));
        default:
            ZR_ASSERT(0, "color mode not handled: " << colorMode);
    }
}

void bgrToMono(const Image& source, Image& target, const Rect& rect) {
    // The check has to come first: the template arguments below decide how the bytes of a row are
    // read, and a source in another mode would be read with the wrong pixel width or channel
    // order. The same pairing of mode and pixel type must hold in each conversion below.
    ZR_CHECK_REGION(source, COLOR_MODE_BGR, rect);
    mapPixels<BgrPixel, uchar>(source, target, COLOR_MODE_MONO, rect, ColorToLuma());
}

void rgbToMono(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGB, rect);
    mapPixels<RgbPixel, uchar>(source, target, COLOR_MODE_MONO, rect, ColorToLuma());
}

void rgbaToMono(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGBA, rect);
    mapPixels<RgbaPixel, uchar>(source, target, COLOR_MODE_MONO, rect, ColorToLuma());
}

// Takes Y unchanged and ignores chroma. The grey is therefore the luma that `yuvOf` or the camera
// stored, which need not equal what `lumaOf` gives for the original color.
void yuvToMono(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_YUV, rect);
    mapPixels<YuvPixel, uchar>(source, target, COLOR_MODE_MONO, rect,
                               [](YuvPixel pixel) { return pixel.y; });
}

void bgrToYuv(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_BGR, rect);
    mapPixels<BgrPixel, YuvPixel>(source, target, COLOR_MODE_YUV, rect, ColorToYuv());
}

void rgbToYuv(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGB, rect);
    mapPixels<RgbPixel, YuvPixel>(source, target, COLOR_MODE_YUV, rect, ColorToYuv());
}

void rgbaToYuv(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGBA, rect);
    mapPixels<RgbaPixel, YuvPixel>(source, target, COLOR_MODE_YUV, rect, ColorToYuv());
}

// Grey goes through the same formula as a color with three equal channels instead of being copied
// into Y, so grey images and color images end up on the same scale. Converting back with
// `yuvToMono` returns that Y, not necessarily the first grey.
void monoToYuv(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapPixels<uchar, YuvPixel>(source, target, COLOR_MODE_YUV, rect,
                               [](int grey) { return yuvOf(grey, grey, grey); });
}

// Because `YuvToColor` does not invert `yuvOf`, a trip from BGR to YUV and back changes the
// colors; do not use it where pixels must survive.
void yuvToBgr(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_YUV, rect);
    mapPixels<YuvPixel, BgrPixel>(source, target, COLOR_MODE_BGR, rect, YuvToColor<BgrPixel>());
}

void yuvToRgb(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_YUV, rect);
    mapPixels<YuvPixel, RgbPixel>(source, target, COLOR_MODE_RGB, rect, YuvToColor<RgbPixel>());
}

void yuvToRgba(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_YUV, rect);
    mapPixels<YuvPixel, RgbaPixel>(source, target, COLOR_MODE_RGBA, rect, YuvToColor<RgbaPixel>());
}

void bgrToRgb(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_BGR, rect);
    mapPixels<BgrPixel, RgbPixel>(source, target, COLOR_MODE_RGB, rect, Reorder<RgbPixel>());
}

void rgbToBgr(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGB, rect);
    mapPixels<RgbPixel, BgrPixel>(source, target, COLOR_MODE_BGR, rect, Reorder<BgrPixel>());
}

void bgrToRgba(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_BGR, rect);
    mapPixels<BgrPixel, RgbaPixel>(source, target, COLOR_MODE_RGBA, rect, Reorder<RgbaPixel>());
}

void rgbToRgba(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGB, rect);
    mapPixels<RgbPixel, RgbaPixel>(source, target, COLOR_MODE_RGBA, rect, Reorder<RgbaPixel>());
}

void rgbaToBgr(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_RGBA, rect);
    mapPixels<RgbaPixel, BgrPixel>(source, target, COLOR_MODE_BGR, rect, Reorder<BgrPixel>());
}

void monoToBgr(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapPixels<uchar, BgrPixel>(source, target, COLOR_MODE_BGR, rect, Grey<BgrPixel>());
}

void monoToRgb(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapPixels<uchar, RgbPixel>(source, target, COLOR_MODE_RGB, rect, Grey<RgbPixel>());
}

void monoToRgba(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapPixels<uchar, RgbaPixel>(source, target, COLOR_MODE_RGBA, rect, Grey<RgbaPixel>());
}

// The scale has to bring the 16-bit range down to a byte, as larger results saturate. With 0.25, a
// value of 1000 gives 250, while 2000 would give 500 and ends at 255.
void mono16ToMono(const Image& source, Image& target, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO16, rect);
    mapPixels<ushort, uchar>(source, target, COLOR_MODE_MONO, rect, scaledGrey<uchar>(scale));
}

void mono16ToBgr(const Image& source, Image& target, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO16, rect);
    mapPixels<ushort, BgrPixel>(source, target, COLOR_MODE_BGR, rect, scaledGrey<BgrPixel>(scale));
}

void mono16ToRgb(const Image& source, Image& target, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO16, rect);
    mapPixels<ushort, RgbPixel>(source, target, COLOR_MODE_RGB, rect, scaledGrey<RgbPixel>(scale));
}

void mono16ToRgba(const Image& source, Image& target, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO16, rect);
    mapPixels<ushort, RgbaPixel>(source, target, COLOR_MODE_RGBA, rect,
                                 scaledGrey<RgbaPixel>(scale));
}

// Nothing is clamped or rounded to an integer here: with a scale of 0.5, the value 301 becomes
// 150.5.
void mono16ToFloat(const Image& source, Image& target, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO16, rect);
    mapPixels<ushort, float>(source, target, COLOR_MODE_FLOAT, rect,
                             [scale](float value) { return value * scale; });
}

// The range of the result is set by the scale alone; 1/255 brings the greys to about 0 to 1.
void monoToFloat(const Image& source, Image& target, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_MONO, rect);
    mapPixels<uchar, float>(source, target, COLOR_MODE_FLOAT, rect,
                            [scale](float value) { return value * scale; });
}

void floatToMono(const Image& source, Image& target, float offset, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_FLOAT, rect);
    // `scaledGrey` takes the scale first and the offset second, the reverse of this function's
    // parameters. Both are floats, so a swap would compile without notice. With offset 128 and
    // scale 2, the value -10 gives 108.
    mapPixels<float, uchar>(source, target, COLOR_MODE_MONO, rect,
                            scaledGrey<uchar>(scale, offset));
}

void floatToBgr(const Image& source, Image& target, float offset, float scale, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_FLOAT, rect);
    mapPixels<float, BgrPixel>(source, target, COLOR_MODE_BGR, rect,
                               scaledGrey<BgrPixel>(scale, offset));
}

void floatToFloat2(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_REGION(source, COLOR_MODE_FLOAT, rect);
    // As integers, which keeps the bits of every NaN.
    using Pair = std::array<uint32_t, 2>;
    mapPixels<uint32_t, Pair>(source, target, COLOR_MODE_FLOAT2, rect, [](uint32_t bits) {
        // The value becomes the first component. An integer 0 has the same bits as 0.0f, so the
        // second component reads as zero.
        return Pair{bits, 0};
    });
}

// Produces a target of the frame's own size, with each chroma pair repeated over a block of 2x2
// pixels. A 640x480 frame takes 460800 bytes from the buffer: 307200 of luma and 153600 of chroma.
void nv21ToYuv(const uchar* nv21, const Size& size, Image& target) {
    const auto [width, height] = size;
    ZR_CHECK_EVEN_SIDES(width, height);
    ZR_CHECK_CAMERA_BUFFER(nv21, size, Planes::LUMA_AND_CHROMA, target, size, COLOR_MODE_YUV);
    readNv21<1>(nv21, size, target, Columns::AS_THEY_ARE);
}

void nv21ToYuvFlip(const uchar* nv21, const Size& size, Image& target) {
    const auto [width, height] = size;
    ZR_CHECK_EVEN_SIDES(width, height);
    ZR_CHECK_CAMERA_BUFFER(nv21, size, Planes::LUMA_AND_CHROMA, target, size, COLOR_MODE_YUV);
    readNv21<1>(nv21, size, target, Columns::MIRRORED);
}

// Halves both sides by keeping the top left pixel of each 2x2 block, without averaging, so fine
// detail can alias. Every target pixel then has a chroma pair to itself. A 6x6 frame is accepted
// and gives a 3x3 target.
void nv21ToYuvZoom2(const uchar* nv21, const Size& size, Image& target) {
    ZR_CHECK_EVEN_SIDES(size.width, size.height);
    ZR_CHECK_CAMERA_BUFFER(nv21, size, Planes::LUMA_AND_CHROMA, target, halved(size),
                           COLOR_MODE_YUV);
    readNv21<2>(nv21, size, target, Columns::AS_THEY_ARE);
}

void nv21ToYuvZoom2Flip(const uchar* nv21, const Size& size, Image& target) {
    ZR_CHECK_EVEN_SIDES(size.width, size.height);
    ZR_CHECK_CAMERA_BUFFER(nv21, size, Planes::LUMA_AND_CHROMA, target, halved(size),
                           COLOR_MODE_YUV);
    readNv21<2>(nv21, size, target, Columns::MIRRORED);
}

// Reads the luma plane only, so width times height bytes are enough and the chroma rows need not
// be present. The sides must be even all the same.
void nv21ToMono(const uchar* nv21, const Size& size, Image& target) {
    ZR_CHECK_EVEN_SIDES(size.width, size.height);
    ZR_CHECK_CAMERA_BUFFER(nv21, size, Planes::LUMA, target, size, COLOR_MODE_MONO);
    readLumaPlane(nv21, size, target, Columns::AS_THEY_ARE);
}

void nv21ToMonoFlip(const uchar* nv21, const Size& size, Image& target) {
    ZR_CHECK_EVEN_SIDES(size.width, size.height);
    ZR_CHECK_CAMERA_BUFFER(nv21, size, Planes::LUMA, target, size, COLOR_MODE_MONO);
    readLumaPlane(nv21, size, target, Columns::MIRRORED);
}

void yuvToNv21(const Image& source, SharedArray<uchar>& nv21) {
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_YUV);
    // Chroma covers blocks of 2x2 pixels, so an odd last column or row is dropped: a 641x481 image
    // is written as 640x480. The caller gets no size back and has to round in the same way.
    const int width = source.width() / 2 * 2;
    const int height = source.height() / 2 * 2;
    const size_t lumaBytes = static_cast<size_t>(width) * height;
    // One V and one U byte for each 2x2 block add half the luma size. The product is taken in
    // size_t so that a large image does not overflow an int.
    const SharedArray<uchar> buffer(new uchar[lumaBytes + lumaBytes / 2]);

    uchar* luma = buffer.get();
    // Both planes are filled in a single pass through two pointers; luma ends exactly where chroma
    // began.
    uchar* chroma = luma + lumaBytes;
    for (int y = 0; y < height; ++y) {
        const uchar* row = source.row(y);
        for (int x = 0; x < width; ++x) {
            const auto pixel = loadPixel<YuvPixel>(row, x);
            *luma++ = pixel.y;
            // The chroma of a block is that of its top left pixel; the other three are not
            // averaged in.
            if (x % 2 == 0 && y % 2 == 0) {
                *chroma++ = pixel.v;
                *chroma++ = pixel.u;
            }
        }
    }
    // Assigned only once the buffer is full, so a failed allocation leaves the caller's array as
    // it was.
    nv21 = buffer;
}

void yuvToYuy2(const Image& source, SharedArray<uchar>& yuy2) {
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_YUV);
    const int width = source.width();
    // The packing loop reads pixels in pairs; with an odd width the last pair would reach past the
    // end of the row. The height may be odd, since chroma is shared only along a row.
    ZR_ASSERT(width % 2 == 0, "width must be even: " << width);
    const SharedArray<uchar> buffer(new uchar[static_cast<size_t>(width) * source.height() * 2]);

    // The pointer runs on from row to row, so the output has no padding and depends on the rows
    // arriving from top to bottom.
    uchar* next = buffer.get();
    const auto packRow = [&](int, const uchar* row) {
        for (int x = 0; x < width; x += 2) {
            // Two pixels become four bytes, with chroma averaged and rounded down. The YUV pixels
            // (10, 101, 50) and (20, 104, 53) give 10, 102, 20, 51. The sums are formed as int, so
            // they cannot wrap in a byte.
            const auto left = loadPixel<YuvPixel>(row, x);
            const auto right = loadPixel<YuvPixel>(row, x + 1);
            *next++ = left.y;
            *next++ = (left.u + right.u) >> 1;
            *next++ = right.y;
            *next++ = (left.v + right.v) >> 1;
        }
    };
    forEachRow(source.rect(), packRow, source);
    yuy2 = buffer;
}

}  // namespace ZR
