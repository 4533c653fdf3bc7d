/*
 * Asserts what image code needs of its arguments: creation, mode, size and pixels. The larger
 * checks are built from the smaller ones, and all but `checkSize` also require that the pixels are
 * there.
 */
#include "ZR_Check.h"

#include "ZR_Assert.h"

namespace ZR {

void checkForCreation(const Image& image) {
    ZR_ASSERT(image.isCreated(), "image is not created");
    checkPixels(image);
}

void checkColorMode(const Image& image, ColorMode colorMode) {
    ZR_ASSERT(image.colorMode() == colorMode,
              "have " << image.colorMode() << ", but need " << colorMode);
    checkPixels(image);
}

void checkPixels(const Image& image) {
    ZR_ASSERT(!image.lacksPixels(), "image has no pixels: " << image.size());
}

void checkSize(const Image& image, const Size& size) {
    ZR_ASSERT(image.size() == size, "have " << image.size() << ", but need " << size);
}

void checkImage(const Image& image, const Size& size, ColorMode colorMode) {
    // The mode and pixels come first, so they are reported before a wrong size.
    checkColorMode(image, colorMode);
    checkSize(image, size);
}

void checkImages(const Image& image, const Image& other) {
    // `other` only supplies the size and mode to match; its own pixels are not checked.
    checkImage(image, other.size(), other.colorMode());
}

}  // namespace ZR
