#pragma once

#include <algorithm>
#include <cstdint>

#include "ZR_Image.h"

namespace ZR::detail {

/// What is left of a block of one image placed on another, once it is clipped to both.
struct BlockPlacement {
    Point from;
    Point to;
    Size size;

    /// Places the corner of `rect` of `source` at `point` of `target`.
    BlockPlacement(const Image& source, const Image& target, const Rect& rect, const Point& point) {
        const Rect inSource = rect.intersection(source.rect());
        size.width = clip(inSource.left, inSource.right, int64_t{point.x} - rect.left,
                          target.width(), from.x, to.x);
        size.height = clip(inSource.top, inSource.bottom, int64_t{point.y} - rect.top,
                           target.height(), from.y, to.y);
    }

private:
    static int clip(int begin, int end, int64_t shift, int targetLength, int& from, int& to) {
        const int64_t first = std::max<int64_t>(begin + shift, 0);
        const int64_t last = std::min<int64_t>(end + shift, targetLength);
        if (first >= last) {
            return 0;
        }
        from = static_cast<int>(first - shift);
        to = static_cast<int>(first);
        return static_cast<int>(last - first);
    }
};

}  // namespace ZR::detail
