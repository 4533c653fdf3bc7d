/*
 * Builds a series of ever smaller mono images from one source, each made only when asked for. The
 * init methods set up two lists: layers whose zooms grow by a constant step, and octaves whose
 * zooms double from 1. To compute a layer, the source becomes the first octave, is halved as often
 * as the layer's zoom allows, and the last octave reached is viewed, copied or resampled. Octaves
 * are shared between layers, and the computed flags keep both from being made twice until init or
 * freeMemory clears them.
 */
#include "ZR_ImagePyramid.h"

#include <cmath>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Halving.h"
#include "ZR_Resampling.h"
#include "ZR_SkipSampling.h"

namespace ZR {
namespace {

constexpr const char* OUT_OF_BOUNDS = "Layer out of bounds: ";

bool canShrink(const Image& image) {
    return image.width() >= 2 && image.height() >= 2;
}

// Multiplies step by step as init does, so that both round alike. Stopping at infinity spares a
// huge numLevels the rest of its loop.
float lastZoom(unsigned int numLevels, float start, float step) {
    float zoom = start;
    for (unsigned int i = 1; i < numLevels && std::isfinite(zoom); ++i) {
        zoom *= step;
    }
    return zoom;
}

/// The first layer pixel inside a rectangle lies up to a pixel before the rectangle's edge divided
/// by the layer's zoom, and samples the octave up to one more pixel before that.
constexpr int SAMPLING_MARGIN = 2;

/// The part of octave `k` whose pixels must hold the whole source's values for the layers to hold
/// them inside `rect`: what its own layers sample, and the blocks that the smaller octaves halve.
/// It may reach past the octave's right and bottom edges.
Rect neededPart(const std::vector<ImagePyramidLayer>& octaves, size_t k, const Rect& rect) {
    if (rect.isEmpty()) {
        return {};
    }
    Rect needed;
    // Runs from the smallest octave up to k, as each need builds on the next smaller one. Take
    // rect (40, 40, 80, 80) and zooms 1, 2, 4, with exact division: octave 2 needs (8, 8, 20, 20),
    // which doubles to (16, 16, 40, 40); octave 1 samples (18, 18, 40, 40) itself, so the hull is
    // (16, 16, 40, 40).
    for (size_t j = octaves.size(); j-- > k;) {
        const Rect sampled = detail::divided(rect, octaves[j].zoom);
        const Rect own(std::max(0, sampled.left - SAMPLING_MARGIN),
                       std::max(0, sampled.top - SAMPLING_MARGIN), sampled.right, sampled.bottom);
        const Rect halvedLater(2 * needed.left, 2 * needed.top, 2 * needed.right,
                               2 * needed.bottom);
        needed = j + 1 == octaves.size() ? own : own.hull(halvedLater);
    }
    return needed;
}

/// Halves `part` of the octave, in its own pixels; `rect` is in the source's.
void halveOctave(const ImagePyramidLayer& larger, Image& octave, const Rect& rect,
                 const Rect& part) {
    // A side of one pixel would halve to zero, so the image is handed on at its old size and the
    // further octaves repeat it.
    if (!canShrink(larger.image)) {
        octave = larger.image;
        return;
    }
    const Rect inLarger = detail::divided(rect, larger.zoom);
    ZR_ASSERT(larger.image.rect().contains(inLarger),
              "source.rect() = " << larger.image.rect() << ", roi = " << inLarger);
    const Size size(larger.image.width() / 2, larger.image.height() / 2);
    if (octave.size() != size) {
        // Later steps read the whole octave, not only the part that is about to be halved.
        octave.create(size, COLOR_MODE_MONO);
        zero(octave);
    }
    detail::halveAsWhole(larger.image, octave, part.intersection(octave.rect()));
}

}  // namespace

void ImagePyramid::init(unsigned int numLevels, float start, float step) {
    ZR_ASSERT((int)numLevels >= 1, "numlevels must be >= 1");
    ZR_ASSERT(start >= 1, "start must be >= 1");
    ZR_ASSERT(step > 1, "step must be > 1, " << step);
    const float limit = lastZoom(numLevels, start, step) + MAX_ZOOM_ERROR;
    ZR_ASSERT(std::isfinite(limit), "too many levels: " << numLevels);

    pyramid_ = std::vector<ImagePyramidLayer>(numLevels);
    pyramidHalfStep_.clear();
    // Start 1, step 1.5 and 4 levels end at zoom 3.375, so octaves 1 and 2 are made. The margin in
    // limit admits an octave that equals the last zoom.
    for (float zoom = 1; zoom < limit; zoom += zoom) {
        pyramidHalfStep_.emplace_back().zoom = zoom;
    }
    start_ = start;
    step_ = step;
    init();
}

void ImagePyramid::init() {
    float zoom = start_;
    for (ImagePyramidLayer& layer : pyramid_) {
        // Set anew on every run, because computeMonoLayer may have replaced a zoom with that of
        // its octave.
        layer.zoom = zoom;
        layer.computed = false;
        zoom *= step_;
    }
    for (ImagePyramidLayer& octave : pyramidHalfStep_) {
        octave.computed = false;
    }
}

// The zooms stay, so layers can be computed again without another init.
void ImagePyramid::freeMemory() {
    for (auto* layers : {&pyramidHalfStep_, &pyramid_}) {
        for (ImagePyramidLayer& layer : *layers) {
            layer.image.reset();
            layer.computed = false;
        }
    }
}

void ImagePyramid::swap(ImagePyramid& other) {
    std::swap(start_, other.start_);
    std::swap(step_, other.step_);
    std::swap(viewsSource_, other.viewsSource_);
    pyramid_.swap(other.pyramid_);
    pyramidHalfStep_.swap(other.pyramidHalfStep_);
}

void ImagePyramid::computeMonoLayer(const Image& image, int layer, const Rect& rect,
                                    bool asReference) {
    ZR_ASSERT(!pyramidHalfStep_.empty(), "Not inited pyramid");
    ZR_ASSERT(hasLayer(layer), "incorrect layer: " << layer);
    ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO);
    ImagePyramidLayer& target = pyramid_[layer];
    // A finished layer is kept even if the image or rectangle differs now, and so are the octaves.
    // A new source or another region needs init first.
    if (target.computed) {
        return;
    }
    setSource(image, asReference);

    const Rect area = rect == Rect() ? image.rect() : rect;
    const ImagePyramidLayer& octave = computeOctavesBelow(target.zoom + MAX_ZOOM_ERROR, area);
    if (std::abs(target.zoom - octave.zoom) < MAX_ZOOM_ERROR) {
        // The layer shares the octave's memory, so writing to one changes the other. For the first
        // octave with asReference set, that memory is the caller's own image.
        target.image.createRef(octave.image);
        target.zoom = octave.zoom;
    } else if (!canShrink(octave.image)) {
        target.image = octave.image;
    } else {
        // The factor left over lies between about 1 and 2: a layer of zoom 3.375 is taken from the
        // octave of zoom 2 by a factor of 1.6875.
        zoomSkipImage(octave.image, target.image, target.zoom / octave.zoom,
                      detail::divided(area, octave.zoom));
    }
    target.computed = true;
}

void ImagePyramid::computeMonoLayer(const Image& image, int layer, bool asReference) {
    computeMonoLayer(image, layer, image.rect(), asReference);
}

void ImagePyramid::compute(const Image& image, bool asReference) {
    for (int layer = 0; hasLayer(layer); ++layer) {
        computeMonoLayer(image, layer, asReference);
    }
}

int ImagePyramid::layerAtZoom(float zoom) const {
    ZR_ASSERT(numLayers() >= 1, "pyramid is empty");
    if (numLayers() == 1) {
        return 0;
    }
    const double ratio = (zoom > 1 ? zoom : 1) / pyramid_[0].zoom;
    const double step = pyramid_[1].zoom / pyramid_[0].zoom;
    // Nearest on a logarithmic scale: with zooms 1, 1.5 and 2.25, a zoom of 1.85 gives 1.52 and so
    // layer 2, although 1.5 is closer by plain difference.
    const int nearest = saturateCast<int>(std::round(std::log(ratio) / std::log(step)));
    return std::min(nearest, static_cast<int>(numLayers()) - 1);
}

float ImagePyramid::zoomAtLayer(int layer) const {
    ZR_ASSERT(hasLayer(layer), OUT_OF_BOUNDS << layer);
    return pyramid_[layer].zoom;
}

const Image& ImagePyramid::getMono(int layer) const {
    ZR_ASSERT(hasLayer(layer), OUT_OF_BOUNDS << layer << ", num layers = " << numLayers());
    return pyramid_[layer].image;
}

Image& ImagePyramid::getMono(int layer) {
    ZR_ASSERT(hasLayer(layer), OUT_OF_BOUNDS << layer);
    return pyramid_[layer].image;
}

bool ImagePyramid::isComputedLayer(int layer) const {
    ZR_ASSERT(hasLayer(layer), OUT_OF_BOUNDS << layer);
    return pyramid_[layer].computed;
}

void ImagePyramid::setSource(const Image& image, bool asReference) {
    ImagePyramidLayer& first = pyramidHalfStep_.front();
    if (first.computed) {
        return;
    }
    if (asReference) {
        first.image.createRef(image);
    } else {
        // A view left from an earlier run is dropped first, so that the copy cannot land in that
        // caller's pixels.
        if (viewsSource_) {
            first.image.reset();
        }
        first.image = image;
    }
    viewsSource_ = asReference;
    first.computed = true;
}

/// Returns the smallest of them.
const ImagePyramidLayer& ImagePyramid::computeOctavesBelow(float limit, const Rect& rect) {
    // Octave 0 is the source itself, so setSource has to run before this. Each further octave is
    // halved from the one before it, hence the rising order.
    size_t k = 1;
    for (; k < pyramidHalfStep_.size() && pyramidHalfStep_[k].zoom < limit; ++k) {
        ImagePyramidLayer& octave = pyramidHalfStep_[k];
        if (!octave.computed) {
            halveOctave(pyramidHalfStep_[k - 1], octave.image, rect,
                        neededPart(pyramidHalfStep_, k, rect));
            octave.computed = true;
        }
    }
    return pyramidHalfStep_[k - 1];
}

std::ostream& operator<<(std::ostream& stream, const ImagePyramid& pyramid) {
    return detail::writeLayers(stream, pyramid, &ImagePyramid::getMono);
}

}  // namespace ZR
