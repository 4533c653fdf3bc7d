#pragma once

#include <vector>

#include "ZR_Image.h"

namespace ZR {

/// Bilinear scaling to the size of an existing target, corner on corner, with 7-bit weights. The
/// sources are never changed. An object keeps its scratch memory, and serves one thread at a time.
class Vectorize {
public:
    /// For MONO, BGR and RGB.
    void bilinearScale(const Image& source, Image& target);

    /// Scalar, for images of at least 2 x 2. Does nothing unless a pixel has one or three bytes.
    void bilinearScaleRGB_cStyle(Image& src, Image& dst);
    /// For three-byte pixels: two vertical passes around transposes.
    void scaleBilinearRGB8bit(Image& src, Image& dst);

private:
    std::vector<uchar> buffer_;
};

/// Scales the height only. The first (bytes mod 32) bytes of a row truncate, the others round.
void scaleBilinearV_N32(Image& src, Image& dst);

// Sobel derivatives of a one-byte image of at least 3 x 3, with a border of zeros.

/// Makes `dst` a GRADIENT image of two signed bytes: the x and the y derivative, each divided by 8.
void computeSobelGradient(const Image& src, Image& dst);
/// Makes `dx` and `dy` MONO16 images that hold signed values. They may be views of one buffer that
/// share no byte, but not one image.
void computeSobelGradient(const Image& src, Image& dx, Image& dy);

}  // namespace ZR
