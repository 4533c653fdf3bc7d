#pragma once

#include "ZR_Image.h"

// Pixel-by-pixel arithmetic, on MONO images unless a name or comment says otherwise. Each operation
// asserts that `rect` lies inside its first image, and that its sources have the right mode and one
// size. It then creates `target` at that full size and writes the pixels inside `rect` only; a
// `rect` without area means the whole image. `target` may be a source when their modes are the
// same. Integer results are truncated and clamped to the pixel's range; floats are not clamped.

namespace ZR {

// Two images.

void minImage(const Image& source1, const Image& source2, Image& target, const Rect& rect = Rect());

/// |source1 - source2|. BGR sources give a MONO target too: the mean over the three channels.
void absDiff(const Image& source1, const Image& source2, Image& target, const Rect& rect = Rect());

/// One of the next three, by the mode of `source1`.
void addImages(const Image& source1, const Image& source2, Image& target,
               const Rect& rect = Rect());
void addImagesMono(const Image& source1, const Image& source2, Image& target,
                   const Rect& rect = Rect());
void addImagesMono16(const Image& source1, const Image& source2, Image& target,
                     const Rect& rect = Rect());
void addImagesFloat(const Image& source1, const Image& source2, Image& target,
                    const Rect& rect = Rect());
/// The same as `addImagesFloat`.
void addImagesF(const Image& source1, const Image& source2, Image& target,
                const Rect& rect = Rect());

/// The product divided by 16.
void multiplyImages(const Image& source1, const Image& source2, Image& target,
                    const Rect& rect = Rect());

/// `source2` - `source1`, in that order.
void subtractImages(const Image& source1, const Image& source2, Image& target,
                    const Rect& rect = Rect());
/// The same for FLOAT.
void subtractImagesF(const Image& source1, const Image& source2, Image& target,
                     const Rect& rect = Rect());

/// (`weight` * source1 + (255 - `weight`) * source2) / 256, so at most 254.
void interpolateImages(const Image& source1, const Image& source2, Image& target, uchar weight,
                       const Rect& rect = Rect());
/// Blends `target` over `background` in the same way, with `mask` as its weights. Asserts that
/// `target` already is a MONO image of their size; `background` and `mask` may share its pixels.
void interpolateImages(const Image& background, const Image& mask, Image& target,
                       const Rect& rect = Rect());

// An image and a value.

void addValue(const Image& source, Image& target, uchar value, const Rect& rect = Rect());
void addValue(const Image& source, Image& target, int value, const Rect& rect = Rect());
void subtractValue(const Image& source, Image& target, uchar value, const Rect& rect = Rect());
void multiplyValue(const Image& source, Image& target, float value, const Rect& rect = Rect());
void minImage(const Image& source, Image& target, uchar value, const Rect& rect = Rect());
/// `offset` + `scale` times the pixel.
void linearTransform(const Image& source, Image& target, float offset, float scale,
                     const Rect& rect = Rect());

/// For FLOAT.
void addValueF(const Image& source, Image& target, float value, const Rect& rect = Rect());
/// For FLOAT.
void multiplyValueF(const Image& source, Image& target, float value, const Rect& rect = Rect());
/// For each byte of any mode of three bytes. Asserts that `value` is above zero.
void multiplyValueColor(const Image& source, Image& target, float value, const Rect& rect = Rect());
/// For any mode of two bytes, read as one unsigned value.
void multiplyValueS(const Image& source, Image& target, float value, const Rect& rect = Rect());

// Thresholds give 255 from `threshold` up, or from `low` up to but not including `high`, else 0.

void threshold(Image& sourceTarget, unsigned int threshold, const Rect& rect = Rect());
void threshold(Image& sourceTarget, unsigned int low, unsigned int high, const Rect& rect = Rect());
void threshold(const Image& source, Image& target, unsigned int threshold,
               const Rect& rect = Rect());
void threshold(const Image& source, Image& target, unsigned int low, unsigned int high,
               const Rect& rect = Rect());
/// From DEPTH to MONO.
void depthThreshold(const Image& source, Image& target, unsigned int low, unsigned int high,
                    const Rect& rect = Rect());

/// 255 - the pixel.
void invertMono(const Image& source, Image& target, const Rect& rect = Rect());

}  // namespace ZR
