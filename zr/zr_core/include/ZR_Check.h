#pragma once

#include "ZR_Image.h"

// Argument checks for images that an operation reads. Each asserts, saying what the image has and
// what was needed. Those that take a mode or ask for creation also refuse an image that has an area
// but no pixels (a header); an image of no area passes.

namespace ZR {

void checkForCreation(const Image& image);
void checkColorMode(const Image& image, ColorMode colorMode);
/// Refuses only an image with an area and no pixels.
void checkPixels(const Image& image);
void checkSize(const Image& image, const Size& size);

/// The mode first, then the size.
void checkImage(const Image& image, const Size& size, ColorMode colorMode);
/// `image` must have the mode and size of `other`.
void checkImages(const Image& image, const Image& other);

}  // namespace ZR
