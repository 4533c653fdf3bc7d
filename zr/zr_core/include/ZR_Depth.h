#pragma once

#include "ZR_Image.h"

// Views of DEPTH images. `target` and `rect` are treated as in ZR_ColorSpaceConversion.h. All
// assert that `maxDepth` is above `minDepth`.

namespace ZR {

/// Spreads the window over 0 to 255, truncating, and clamps what lies outside it.
void depthToMono(const Image& source, Image& target, ushort minDepth, ushort maxDepth,
                 const Rect& rect = Rect());

/// The false colour of a depth: from red through yellow and cyan to magenta inside the window,
/// black at its ends and outside.
void pixelToRGB(ushort depthValue, uchar& red, uchar& green, uchar& blue, ushort minDepth,
                ushort maxDepth);

// `pixelToRGB` for each pixel; a bad window is noticed only after `target` has been created.

void depthToRgb(const Image& source, Image& target, ushort minDepth, ushort maxDepth,
                const Rect& rect = Rect());
void depthToBgr(const Image& source, Image& target, ushort minDepth, ushort maxDepth,
                const Rect& rect = Rect());

}  // namespace ZR
