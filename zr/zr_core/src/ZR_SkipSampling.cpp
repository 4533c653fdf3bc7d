/*
 * Resizes images by picking single source pixels, with no averaging: a target index times the zoom
 * gives the source index. zoomSkipImage and zoomSkipImageColor derive the target's size from the
 * zoom and create it, while zoom_skip and scale_some_cpp_usage_sl fill a target whose size is
 * already settled. The picking itself is left to sampleNearest, which gets one index function for
 * columns and one for rows.
 */
#include "ZR_SkipSampling.h"

#include <vector>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Resampling.h"

namespace ZR {

using namespace detail;

namespace {

// With zoom 2 the target columns 0, 1 and 2 read the source columns 0, 2 and 4, and rows follow
// the same rule.
void sampleAtMultiples(const Image& source, Image& target, float zoom) {
    const auto shiftOf = [zoom](int index) { return multiplied(index, zoom); };
    sampleNearest(source, target, target.rect(), shiftOf, shiftOf);
}

}  // namespace

void zoomSkipImage(const Image& source, Image& target, float zoom, Rect roi) {
    ZR_ASSERT(zoom > 0, POSITIVE_ZOOM);
    ZR_ASSERT(source.rect().contains(roi),
              "source.rect() = " << source.rect() << ", roi = " << roi);
    const Size size = divided(source.size(), zoom);
    // Stands before create, which could otherwise change pixels that are still to be read.
    ZR_CHECK_DISTINCT(source, target, size, source.colorMode());
    target.create(size, source.colorMode());
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return zoom_skip<unsigned char>(source, target, zoom);
        case COLOR_MODE_DEPTH:
            return zoom_skip<unsigned short>(source, target, zoom);
        default:
            // Cleared before the assertion fires, so the new target does not keep arbitrary
            // pixels.
            zero(target);
            ZR_ASSERT(0, "have " << source.colorMode() << NEED_MONO_OR_DEPTH);
    }
}

template <typename T>
void zoom_skip(const Image& source, Image& target, float zoom) {
    // Has to come first, because the last index of an empty target would be -1.
    if (target.size().isEmpty()) {
        return;
    }
    ZR_CHECK_PIXELS(source);
    ZR_CHECK_PIXELS(target);
    // The indices grow with the target column, so checking the last one covers the rest: 5 columns
    // at zoom 2 read up to column 8 and need a source at least 9 wide.
    const int lastColumn = multiplied(target.width() - 1, zoom);
    const int lastRow = multiplied(target.height() - 1, zoom);
    ZR_ASSERT_AS(lastColumn < source.width(), "shifts[targetWidth - 1] < (int)source.size().width",
                 lastColumn << " >= " << source.width());
    ZR_ASSERT_AS(lastRow < source.height(), "shifts[targetHeight - 1] < (int)source.size().height",
                 lastRow << " >= " << source.height());
    ZR_ASSERT(zoom >= 0, POSITIVE_ZOOM);
    ZR_ASSERT_EQ(source.depth(), int{sizeof(T)});
    ZR_ASSERT_EQ(target.depth(), int{sizeof(T)});
    // Declared outside the call so that whatever apartFrom stores in it lasts until the sampling
    // is done.
    Image copy;
    sampleAtMultiples(apartFrom(source, target, copy), target, zoom);
}

// Callers in other translation units link against these instantiations, so a further pixel type
// needs its own line here.
template void zoom_skip<unsigned char>(const Image&, Image&, float);
template void zoom_skip<unsigned short>(const Image&, Image&, float);

void zoomSkipImageColor(const Image& source, Image& target, float zoom) {
    ZR_CHECK_FOR_CREATION(source);
    ZR_ASSERT(zoom > 0, POSITIVE_ZOOM);
    const Size size = divided(source.size(), zoom);
    ZR_CHECK_DISTINCT(source, target, size == Size() ? Size(1, 1) : size, source.colorMode());
    // With a zoom this large no size is left, and the target becomes a single pixel. The check
    // above already reckons with 1 x 1.
    if (size == Size()) {
        keepFirstPixel(source, target);
        return;
    }
    target.create(size, source.colorMode());
    sampleAtMultiples(source, target, zoom);
}

void scale_some_cpp_usage_sl(int sourceWidth, int sourceHeight, int sourceStride, int targetWidth,
                             int targetHeight, int targetStride, uchar* source, uchar* target) {
    Image from;
    Image to;
    from.createRef(source, Size(sourceWidth, sourceHeight), COLOR_MODE_MONO, sourceStride);
    to.createRef(target, Size(targetWidth, targetHeight), COLOR_MODE_MONO, targetStride);

    // Columns add the ratio up, rows multiply by it; the two round differently.
    const float ratio = static_cast<float>(sourceWidth) / static_cast<float>(targetWidth);
    // The ratio of the widths also sets the row step, so targetHeight decides just how many rows
    // are taken. For 10 columns shrunk to 4 the ratio is 2.5, and the positions are 0, 2.5, 5 and
    // 7.5 before conversion.
    std::vector<int> columns(targetWidth);
    float position = 0;
    for (int& column : columns) {
        column = saturateCast<int>(position);
        position += ratio;
    }
    Image copy;
    sampleNearest(
        apartFrom(from, to, copy), to, to.rect(), [&](int x) { return columns[x]; },
        [&](int y) { return multiplied(y, ratio); });
}

}  // namespace ZR
