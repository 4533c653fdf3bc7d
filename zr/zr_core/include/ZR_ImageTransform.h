#pragma once

#include <vector>

#include "ZR_Image.h"

namespace ZR {

/// Copies `rect` of `source` to `point` of `target`, clipped to both; they may share pixels. A
/// target that is not created gets the source's size and mode, zero outside the block; one that is
/// must have the source's mode.
void copyImage(const Image& source, Image& target, const Rect& rect, const Point& point);

/// Copies `rect` to the same place of a target of the source's size and mode; a target made anew
/// for it is zero outside `rect`. The all-zero rectangle means the whole image.
void copyImage(const Image& source, Image& target, const Rect& rect = Rect());

/// Cuts out `rect`, repeating the edge pixels where it reaches beyond `source`. Asserts that it
/// overlaps the source, once `target` has the rectangle's size (unless the rectangle is inverted).
void copyImageBorder(const Image& source, Image& target, const Rect& rect);

// These four move whole pixels of any mode. The two flips may work in place.

void transpose(const Image& source, Image& destination);
void flipTopBottom(const Image& source, Image& destination);
void flipLeftRight(const Image& source, Image& destination);
/// Turns counter-clockwise on screen by `quarterTurns` times 90 degrees.
void rotatePi4(const Image& source, Image& destination, int quarterTurns);

/// A pixel of three bytes.
struct __RGB {
    uchar bytes[3];
};
static_assert(sizeof(__RGB) == 3);

/// Transposes `w` columns by `h` rows without gaps. For `unsigned char` and `__RGB`.
template <typename T>
void transposeMatrixNxM(T* src, T* dst, int w, int h);
/// With strides in bytes.
template <typename T>
void transposeMatrixNxM(T* src, T* dst, int w, int h, int srcStride, int dstStride);

/// Makes one MONO image of each byte of a pixel; asserts that there are several, and that `source`
/// shares no pixels with any of `channels`.
void splitChannels(const Image& source, std::vector<Image>& channels);

/// Interleaves the pixels of two or more images of one size. Without a mode, two bytes make DEPTH,
/// three BGR and four RGBA. Asserts that none of them shares pixels with `target`.
void mergeChannels(const std::vector<Image>& images, Image& target,
                   ColorMode targetColorMode = COLOR_MODE_UNDEFINED);

}  // namespace ZR
