#pragma once

#include <iosfwd>
#include <vector>

#include "ZR_Image.h"

namespace ZR {

struct ImagePyramidLayer {
    /// Pixel (x, y) stands for source position (x * zoom, y * zoom).
    float zoom = 0;
    Image image;
    /// Whether `image` belongs to the present source.
    bool computed = false;
};

/// A MONO image at a geometric series of zooms, each computed on demand: skip-sampled from the
/// nearest octave below it, or a view of an octave of nearly its own zoom. Buffers are kept from
/// one source to the next.
class ImagePyramid {
public:
    /// A layer this close to an octave becomes that octave, and takes its zoom until `init()`.
    static constexpr float MAX_ZOOM_ERROR = 0.03f;

    /// Sets the zooms `start`, `start * step` and so on. A refused call changes nothing.
    void init(unsigned int numLevels, float start, float step);
    /// Prepares for a new source.
    void init();
    void freeMemory();
    void swap(ImagePyramid& other);

    /// Computes a layer unless it is computed already. Octaves are halved only around `rect` (in
    /// source pixels; all zeros for the whole source), so that inside `rect` divided by its zoom
    /// the layer holds the whole source's layer, provided that the source's layers are all
    /// computed with this `rect`. Elsewhere octaves show an earlier source, or zeros. With
    /// `asReference` the pyramid views `image`, which must then stay unchanged while the layers are
    /// used.
    void computeMonoLayer(const Image& image, int layer, const Rect& rect, bool asReference);
    void computeMonoLayer(const Image& image, int layer, bool asReference);
    void compute(const Image& image, bool asReference);

    /// The nearest layer, at most the last; negative for a zoom well below the first.
    int layerAtZoom(float zoom) const;

    unsigned int numLayers() const { return static_cast<unsigned int>(pyramid_.size()); }
    float zoomAtLayer(int layer) const;
    const Image& getMono(int layer) const;
    Image& getMono(int layer);
    bool isComputedLayer(int layer) const;

private:
    bool hasLayer(int layer) const { return static_cast<unsigned int>(layer) < numLayers(); }
    void setSource(const Image& image, bool asReference);
    const ImagePyramidLayer& computeOctavesBelow(float limit, const Rect& rect);

    float start_ = 0;
    float step_ = 0;
    std::vector<ImagePyramidLayer> pyramid_;
    /// The octaves: zooms 1, 2, 4 and so on.
    std::vector<ImagePyramidLayer> pyramidHalfStep_;
    /// Whether the first octave shows the caller's pixels, which must never be written.
    bool viewsSource_ = false;
};

std::ostream& operator<<(std::ostream& stream, const ImagePyramid& pyramid);

}  // namespace ZR
