#pragma once

#include "ZR_Image.h"

// Conversions between colour modes. One that takes a `rect` asserts that it lies inside `source`
// and that `source` has the mode in its name. It then creates `target`, which must be another
// image, at the full size of `source`, and writes the pixels inside `rect` only; a `rect` without
// area means the whole image. A failed check leaves `target` as it was.
// A float becomes a byte by truncation, clamped to 0 to 255; NaN becomes 0.

namespace ZR {

// These choose a conversion by the source's mode and assert when there is none. A source that
// already has the wanted mode goes to `copyImage`, which clips `rect` and reads only the all-zero
// one as the whole image. Depths are shown from 500 to 5000.

/// From the colour modes, DEPTH and FLOAT (unscaled).
void toMono(const Image& source, Image& target, const Rect& rect = Rect());
/// From MONO and the colour modes.
void toYuv(const Image& source, Image& target, const Rect& rect = Rect());
/// From MONO, MONO16 (unscaled), DEPTH, BGR and YUV; not from RGBA.
void toRgb(const Image& source, Image& target, const Rect& rect = Rect());
/// From MONO, MONO16 (times 100) and the colour modes.
void toRgba(const Image& source, Image& target, const Rect& rect = Rect());
/// From MONO, MONO16 (unscaled), DEPTH, FLOAT (times 100) and the colour modes.
void toBgr(const Image& source, Image& target, const Rect& rect = Rect());

/// One of the five above, or from MONO the GRADIENT (always of the whole image), RMCT or INTEGRAL
/// image. For DEPTH it copies `source` in its own mode. Asserts on any other `colorMode`. As in
/// the conversions, a `rect` without area that lies inside the source stands for all of it.
void toColorMode(const Image& source, Image& target, ColorMode colorMode,
                 const Rect& rect = Rect());

// The luma, from 16 for black to 235 for white.

void bgrToMono(const Image& source, Image& target, const Rect& rect = Rect());
void rgbToMono(const Image& source, Image& target, const Rect& rect = Rect());
void rgbaToMono(const Image& source, Image& target, const Rect& rect = Rect());
void yuvToMono(const Image& source, Image& target, const Rect& rect = Rect());

// Into studio-range YUV.

void bgrToYuv(const Image& source, Image& target, const Rect& rect = Rect());
void rgbToYuv(const Image& source, Image& target, const Rect& rect = Rect());
void rgbaToYuv(const Image& source, Image& target, const Rect& rect = Rect());
void monoToYuv(const Image& source, Image& target, const Rect& rect = Rect());

// Out of YUV. These take Y as full range, so they do not undo the four above.

void yuvToBgr(const Image& source, Image& target, const Rect& rect = Rect());
void yuvToRgb(const Image& source, Image& target, const Rect& rect = Rect());
void yuvToRgba(const Image& source, Image& target, const Rect& rect = Rect());

// These only move bytes. Alpha is written as 255 and never read.

void bgrToRgb(const Image& source, Image& target, const Rect& rect = Rect());
void rgbToBgr(const Image& source, Image& target, const Rect& rect = Rect());
void bgrToRgba(const Image& source, Image& target, const Rect& rect = Rect());
void rgbToRgba(const Image& source, Image& target, const Rect& rect = Rect());
void rgbaToBgr(const Image& source, Image& target, const Rect& rect = Rect());
void monoToBgr(const Image& source, Image& target, const Rect& rect = Rect());
void monoToRgb(const Image& source, Image& target, const Rect& rect = Rect());
void monoToRgba(const Image& source, Image& target, const Rect& rect = Rect());

// The value times `scale`, as a grey or as a float.

void mono16ToMono(const Image& source, Image& target, float scale, const Rect& rect = Rect());
void mono16ToBgr(const Image& source, Image& target, float scale, const Rect& rect = Rect());
void mono16ToRgb(const Image& source, Image& target, float scale, const Rect& rect = Rect());
void mono16ToRgba(const Image& source, Image& target, float scale, const Rect& rect = Rect());
void mono16ToFloat(const Image& source, Image& target, float scale, const Rect& rect = Rect());
void monoToFloat(const Image& source, Image& target, float scale, const Rect& rect = Rect());

// `offset` + `scale` times the value, as a grey.

void floatToMono(const Image& source, Image& target, float offset, float scale,
                 const Rect& rect = Rect());
void floatToBgr(const Image& source, Image& target, float offset, float scale,
                const Rect& rect = Rect());

/// The value, bit for bit, and 0.
void floatToFloat2(const Image& source, Image& target, const Rect& rect = Rect());

// Readers of an NV21 frame: the luma plane, then one pair V, U for each block of 2 x 2 pixels, all
// without gaps. `nv21` must hold 3 / 2 bytes a pixel, or 1 for the mono readers. They assert that
// both sides are even and not negative, that `nv21` is not null unless there is nothing to read,
// and that it shares no byte with `target`. "Flip" mirrors left to right; "Zoom2" halves the size
// by taking the top-left pixel of each block.

void nv21ToYuv(const uchar* nv21, const Size& size, Image& target);
void nv21ToYuvFlip(const uchar* nv21, const Size& size, Image& target);
void nv21ToYuvZoom2(const uchar* nv21, const Size& size, Image& target);
void nv21ToYuvZoom2Flip(const uchar* nv21, const Size& size, Image& target);
void nv21ToMono(const uchar* nv21, const Size& size, Image& target);
void nv21ToMonoFlip(const uchar* nv21, const Size& size, Image& target);

/// Gives `nv21` a new array. Drops an odd last row or column; a block gets the chroma of its
/// top-left pixel.
void yuvToNv21(const Image& source, SharedArray<uchar>& nv21);
/// Gives `yuy2` a new array with Y, mean U, Y, mean V for each two pixels. Asserts an even width.
void yuvToYuy2(const Image& source, SharedArray<uchar>& yuy2);

}  // namespace ZR
