#pragma once

#include "ZR_Image.h"

// The RMCT census code of a pixel has one bit for each of its eight neighbours, row by row from bit
// 7 (top left) to bit 0 (bottom right). A bit is set when that neighbour is greater than
// (sum of the eight + 20) >> 3. The trained cascades depend on exactly this layout.

namespace ZR {

/// Makes `rmct` the codes of all inner pixels of a MONO image. The outermost rows and columns
/// repeat their inner neighbours where `rect` reaches them, and are 0 elsewhere.
void computeRmct(const Image& image, Image& rmct, Rect rect);
void computeRmct(const Image& image, Image& rmct);

/// The code of the eight bytes at `pixel + offsets[i]`, the first of which gives bit 7.
uchar computeRmctPixel(const uchar* pixel, const int* offsets);

/// The number of set bits of each byte value.
const uchar* getNumbits256();

/// Writes the number of differing bits of each byte inside `rect`, all of `source1` for one without
/// area, into the same byte of an existing `destination`, which may hold the very pixels of a
/// source but share no other byte with it. Asserts that the three have as many bytes a pixel.
void bitDiff(const Image& source1, const Image& source2, Image& destination,
             const Rect& rect = Rect());

/// The number of differing bits in two windows, `width` bytes wide, with the given corners. Asserts
/// on a window outside an image, on an image without pixels, and on a window of more than
/// `INT_MAX / 8` bytes, whose count could pass the range of the `int` it returns.
int bitDiffSum(const Image& source1, const Image& source2, int x1, int y1, int x2, int y2,
               int width, int height);
/// For two whole images of one mode and size, every byte of a pixel counted. Asserts as above, so
/// on images of more than `INT_MAX / 8` bytes: RGBA of 8192 x 8192 holds one byte too many.
int bitDiffSum(const Image& source1, const Image& source2);

}  // namespace ZR
