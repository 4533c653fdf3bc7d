#pragma once

#include <iosfwd>
#include <vector>

#include "ZR_Image.h"
#include "ZR_ObjectLocation.h"
#include "ZR_RmctPyramid.h"

namespace training {

/// A piece of a working image, as the scripts render it.
struct Picture {
    ZR::Image mono;
    /// The window of its hand; not set when it has none.
    ZR::ObjectLocation hand;
};

/// Reads up to `count` pictures: each a width and a height, the hand's x, y, width and angle as
/// floats and 1 for a thumb on the right, then the pixels. Throws on a damaged record.
std::vector<Picture> readPictures(std::istream& stream, int count);

/// The images that the cascades read, made as the detector makes them with its default settings.
struct ScanImages {
    ZR::RmctPyramid pyramid;
    ZR::Image integral;

    /// Prepares the layers that can hold a window; none is computed yet.
    explicit ScanImages(const ZR::Image& mono);

    int layerCount() const { return static_cast<int>(pyramid.numLayers()); }
};

}  // namespace training
