#include <cstring>
#include <functional>

#include "ZR_Assert.h"
#include "ZR_BlockPlacement.h"
#include "ZR_Draw.h"
#include "ZR_ImageTransform.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

/// Fills `image` around `inner` with the nearest pixel of `inner`.
void replicateBorder(Image& image, const Rect& inner) {
    for (int y = inner.top; y < inner.bottom; ++y) {
        for (int x = 0; x < inner.left; ++x) {
            std::memcpy(image.data(x, y), image.data(inner.left, y), image.depth());
        }
        for (int x = inner.right; x < image.width(); ++x) {
            std::memcpy(image.data(x, y), image.data(inner.right - 1, y), image.depth());
        }
    }
    for (int y = 0; y < inner.top; ++y) {
        std::memcpy(image.row(y), image.row(inner.top), image.rowBytes());
    }
    for (int y = inner.bottom; y < image.height(); ++y) {
        std::memcpy(image.row(y), image.row(inner.bottom - 1), image.rowBytes());
    }
}

}  // namespace

void copyImage(const Image& source, Image& target, const Rect& rect, const Point& point) {
    if (!target.isCreated()) {
        // Only the block is copied: the rest of a new target must not be left as it was allocated.
        target.create(source.size(), source.colorMode());
        zero(target);
    }
    ZR_CHECK_COLOR_MODE(target, source.colorMode());

    const detail::BlockPlacement block(source, target, rect, point);
    if (block.size.isEmpty() || !source.isCreated()) {
        return;
    }
    ZR_CHECK_PIXELS(source);
    ZR_CHECK_PIXELS(target);
    const size_t bytes = static_cast<size_t>(block.size.width) * source.depth();
    copyRows(source.data(block.from.x, block.from.y), source.pitch(),
             target.data(block.to.x, block.to.y), target.pitch(), bytes, block.size.height);
}

void copyImage(const Image& source, Image& target, const Rect& rect) {
    if (rect == Rect() && !source.isCreated()) {
        target.reset();
        return;
    }
    if (target.size() != source.size() || target.colorMode() != source.colorMode()) {
        ZR_CHECK_DISTINCT(source, target, source.size(), source.colorMode());
        target.create(source.size(), source.colorMode());
        zero(target);
    }
    const Rect area = wholeIfDefault(rect, source);
    copyImage(source, target, area, Point(area.left, area.top));
}

void copyImageBorder(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_PIXELS(source);
    const Rect innerRect = rect.intersection(source.rect());
    const ColorMode colorMode = source.colorMode();
    Image original;  // Keeps the pixels, should `target` be `source` itself.
    if (!innerRect.isEmpty()) {
        original.createRef(source);
    }
    // The target takes the rectangle's size even when nothing of the source lies in it, or there
    // is no source at all; an inverted rectangle has no size to give and is refused first.
    if (!rect.isInverted()) {
        // A target that keeps its pixels is written after they are all read; one made anew must
        // not free pixels that the source refers to without holding them.
        if (&source != &target &&
            (target.size() != rect.size() || target.colorMode() != colorMode)) {
            ZR_CHECK_DISTINCT(source, target, rect.size(), colorMode);
        }
        target.create(rect.size(), colorMode);
    }
    ZR_ASSERT(innerRect.area() != 0, "");
    const Point corner(innerRect.left - rect.left, innerRect.top - rect.top);
    copyImage(original, target, innerRect, corner);
    replicateBorder(target, Rect(innerRect.size()).shifted(corner.x, corner.y));
}

}  // namespace ZR
