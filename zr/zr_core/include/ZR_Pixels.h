#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ZR_Image.h"

// What whole-image operations are made of: check the arguments, walk the rows, call a row kernel.

namespace ZR {

/// Reads element `index` of a row of `T` at any address; foreign rows need not be aligned, and an
/// unaligned float load faults on ARM.
template <typename T>
T loadPixel(const uchar* row, ptrdiff_t index = 0) {
    T value;
    std::memcpy(&value, row + index * ptrdiff_t{sizeof(T)}, sizeof(T));
    return value;
}

template <typename T>
void storePixel(uchar* row, ptrdiff_t index, const T& value) {
    std::memcpy(row + index * ptrdiff_t{sizeof(T)}, &value, sizeof(T));
}

/// Calls `kernel(width, rows...)` for each row of `rect`, with the address of the row's first pixel
/// inside `rect` in each of the images. Does nothing for an empty `rect`, which must otherwise lie
/// inside all of them.
template <typename Kernel, typename... Images>
void forEachRow(const Rect& rect, Kernel&& kernel, Images&... images) {
    if (rect.isEmpty()) {
        return;
    }
    const Rect area = rect;  // A copy, which the kernel's byte stores cannot alias.
    for (int y = area.top; y < area.bottom; ++y) {
        kernel(area.width(), images.data(area.left, y)...);
    }
}

/// Copies `rows` rows of `bytes` from `from` to `to`, which may share memory: with one row length
/// no row is overwritten before it has been read, and with two the rows go through a copy.
inline void copyRows(const uchar* from, ptrdiff_t fromPitch, uchar* to, ptrdiff_t toPitch,
                     size_t bytes, int rows) {
    if (rows <= 0 || bytes == 0) {
        return;
    }
    const auto first = [](const uchar* pixels) { return reinterpret_cast<uintptr_t>(pixels); };
    const auto end = [&](const uchar* pixels, ptrdiff_t pitch) {
        return first(pixels) + static_cast<uintptr_t>(rows - 1) * pitch + bytes;
    };
    const bool meet = first(from) < end(to, toPitch) && first(to) < end(from, fromPitch);
    if (meet && fromPitch != toPitch) {
        std::vector<uchar> copy(bytes * static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y) {
            std::memcpy(copy.data() + y * bytes, from + y * fromPitch, bytes);
        }
        for (int y = 0; y < rows; ++y) {
            std::memcpy(to + y * toPitch, copy.data() + y * bytes, bytes);
        }
        return;
    }
    const bool bottomUp = first(from) < first(to);
    for (int i = 0; i < rows; ++i) {
        const int y = bottomUp ? rows - 1 - i : i;
        std::memmove(to + y * toPitch, from + y * fromPitch, bytes);
    }
}

/// Calls `block(x)` for blocks of `LANES` that cover `width` >= `LANES` elements. The last one
/// overlaps the one before it, so `block` must not read what it writes.
template <int LANES, typename Block>
void forEachBlock(int width, Block block) {
    for (int x = 0; x < width; x += LANES) {
        block(std::min(x, width - LANES));
    }
}

/// The whole image for the all-zero rectangle, otherwise `rect`.
inline Rect wholeIfDefault(const Rect& rect, const Image& image) {
    return rect == Rect() ? image.rect() : rect;
}

/// The whole image for a rectangle without width or height, otherwise `rect`, inverted or not.
inline Rect wholeIfNoArea(const Rect& rect, const Image& image) {
    return rect.left == rect.right || rect.top == rect.bottom ? image.rect() : rect;
}

/// A depth sensor reports 0, or 5000 and more, where it has measured nothing.
constexpr bool isValidDepth(int value) {
    return value >= 1 && value <= 4999;
}

}  // namespace ZR
