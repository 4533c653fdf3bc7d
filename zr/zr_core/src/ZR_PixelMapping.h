#pragma once

#include "ZR_Assert.h"
#include "ZR_Pixels.h"

// The frame of every operation that turns pixels into pixels at the same place: check the region,
// create the target at the source's full size, apply a rule to each pixel of the region.

/// Checks that `region` lies inside `image`, then the image's mode and that it has pixels. A macro,
/// so that the messages name the operation and its arguments.
#define ZR_CHECK_REGION(image, mode, region)      \
    do {                                          \
        ZR_ASSERT_CONTAINS(image.rect(), region); \
        ZR_CHECK_COLOR_MODE(image, mode);         \
        ZR_CHECK_PIXELS(image);                   \
    } while (false)

/// The same for `first`, and then that `second` has its mode and size.
#define ZR_CHECK_REGION_OF_PAIR(first, second, mode, region) \
    do {                                                     \
        ZR_CHECK_REGION(first, mode, region);                \
        ZR_CHECK_COLOR_MODE(second, mode);                   \
        ZR_CHECK_PIXELS(second);                             \
        ZR_CHECK_SIZE(first, second.size());                 \
    } while (false)

namespace ZR {

/// Each pixel is read before it is written, so the target may hold the very pixels of the source;
/// any other overlap, or a change of mode that replaces the buffer of the source, is refused. A
/// source without pixels is refused first: two headers have the same null pixels, and a header
/// given as its own target would be made and then read.
inline void checkTarget(const Image& source, const Image& target, ColorMode targetMode) {
    ZR_CHECK_PIXELS(source);
    const bool samePixels = source.colorMode() == targetMode && target.colorMode() == targetMode &&
                            source.size() == target.size() && source.data() == target.data() &&
                            source.pitch() == target.pitch();
    if (!samePixels) {
        ZR_CHECK_DISTINCT(source, target, source.size(), targetMode);
    }
}

inline void createTarget(const Image& source, Image& target, ColorMode targetMode) {
    checkTarget(source, target, targetMode);
    target.create(source.size(), targetMode);
}

/// Writes `rule(pixel)` for each pixel of `rect`, or of the whole image if `rect` has no area.
/// `Source` and `Target` have the size of a pixel of their image.
template <typename Source, typename Target, typename Rule>
void mapPixels(const Image& source, Image& target, ColorMode targetMode, const Rect& rect,
               Rule rule) {
    createTarget(source, target, targetMode);
    const auto mapRow = [&rule](int width, const uchar* sourceRow, uchar* targetRow) {
        const Rule rowRule = rule;  // A copy, which the byte stores cannot alias.
        for (int x = 0; x < width; ++x) {
            storePixel<Target>(targetRow, x, rowRule(loadPixel<Source>(sourceRow, x)));
        }
    };
    forEachRow(wholeIfNoArea(rect, source), mapRow, source, target);
}

/// The same with `rule(pixel1, pixel2)`, for two sources of one mode and size.
template <typename Source, typename Target, typename Rule>
void combinePixels(const Image& source1, const Image& source2, Image& target, ColorMode targetMode,
                   const Rect& rect, Rule rule) {
    checkTarget(source2, target, targetMode);
    createTarget(source1, target, targetMode);
    const auto combineRow = [&rule](int width, const uchar* row1, const uchar* row2,
                                    uchar* targetRow) {
        for (int x = 0; x < width; ++x) {
            storePixel<Target>(targetRow, x,
                               rule(loadPixel<Source>(row1, x), loadPixel<Source>(row2, x)));
        }
    };
    forEachRow(wholeIfNoArea(rect, source1), combineRow, source1, source2, target);
}

}  // namespace ZR
