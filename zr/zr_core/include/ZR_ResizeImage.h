#pragma once

#include "ZR_Image.h"

// These create `target` in the source's mode and write only `targetRect` of it, all of it for the
// all-zero rectangle. Nothing is rounded: sizes, positions and values truncate.

namespace ZR {

// A `zoom` above 1 enlarges.

/// For MONO, MONO16, DEPTH and the colour modes.
void resizeImageNn(const Image& source, Image& target, float zoom, Rect targetRect = Rect());
/// For MONO, DEPTH and the colour modes. Enlarging uses one step for both axes, so one of them may
/// stop short of the source's edge.
void resizeImageBilinear(const Image& source, Image& target, float zoom, Rect targetRect = Rect());
/// Block means below a zoom of 0.5, bilinear from there on.
void resizeImageAccurate(const Image& source, Image& target, float zoom, Rect targetRect = Rect());

// These shrink by `zoom`, which must be above 1, to the means of blocks of whole pixels.

/// For MONO and the colour modes.
void zoomImageAverage(const Image& source, Image& target, float zoom, Rect targetRect = Rect());
/// From an integral image to MONO.
void zoomImageIntegral(const Image& integral, Image& target, float zoom, Rect targetRect = Rect());

/// Scales a MONO image to the size of an existing MONO target. A shrinking axis aligns pixel
/// centres, a growing one the first and the last pixel.
void resizeBilinearGray(const Image& source, Image& target);

}  // namespace ZR
