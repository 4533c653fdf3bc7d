#pragma once

#include "ZR_Image.h"

// Argument checks for images. Each asserts, saying what the image has and what was needed.

namespace ZR {

void checkForCreation(const Image& image);
void checkColorMode(const Image& image, ColorMode colorMode);
void checkSize(const Image& image, const Size& size);

/// The mode first, then the size.
void checkImage(const Image& image, const Size& size, ColorMode colorMode);
/// `image` must have the mode and size of `other`.
void checkImages(const Image& image, const Image& other);

}  // namespace ZR
