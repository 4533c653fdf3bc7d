#pragma once

#include "ZR_Image.h"

namespace ZR {

/// Copies `rect` of `source` to `point` of `target`, clipped to both; they may share pixels. A
/// target that is not created gets the source's size; one that is must have the source's mode.
void copyImage(const Image& source, Image& target, const Rect& rect, const Point& point);

/// Copies `rect` to the same place of a target of the source's size and mode. The all-zero
/// rectangle means the whole image.
void copyImage(const Image& source, Image& target, const Rect& rect = Rect());

/// Cuts out `rect`, repeating the edge pixels where it reaches beyond `source`. Asserts that it
/// overlaps the source.
void copyImageBorder(const Image& source, Image& target, const Rect& rect);

}  // namespace ZR
