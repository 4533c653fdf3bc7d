/*
 * Keeps an image at several zooms together with the RMCT codes of each layer. Calls go in order:
 * init or initRelative sets the layers, setMono supplies the image, and the compute functions fill
 * layers from it. The scaled images live in pyramid_ and the codes in rmct_, both indexed by
 * layer.
 */
#include "ZR_RmctPyramid.h"

#include <cmath>

#include "ZR_Assert.h"
#include "ZR_Resampling.h"
#include "ZR_RmctTransform.h"

namespace ZR {

void RmctPyramid::init(unsigned int numLevels, float start, float step) {
    ZR_ASSERT(step >= 0, "Value of step must be positive");
    pyramid_.init(numLevels, start, step);
    rmct_.resize(numLevels);
}

void RmctPyramid::initRelative(unsigned int numLevels, float middleZoom, float step,
                               float minStart) {
    // The exponent is halved as an integer: 5 levels with middleZoom 1 and step 2 start at 1 / 4 =
    // 0.25, unless minStart is larger.
    const auto start = static_cast<float>(middleZoom / std::pow(double{step}, numLevels / 2));
    init(numLevels, std::max(start, minStart), step);
}

void RmctPyramid::setMono(const Image& mono) {
    ZR_CHECK_FOR_CREATION(mono);
    ZR_CHECK_COLOR_MODE(mono, COLOR_MODE_MONO);
    mono_ = mono;
    // computeLayer skips layers marked as computed, so no mark from the former image may survive
    // this call.
    pyramid_.init();
}

void RmctPyramid::computeLayer(int layer, const Rect& rect) {
    ZR_ASSERT(layer >= 0 && layer < layerCount(),
              "Number of layer must be positive, layer = " << layer);
    // A computed layer is left alone even if `rect` differs from the one it was computed with.
    if (pyramid_.isComputedLayer(layer)) {
        return;
    }
    pyramid_.computeMonoLayer(mono_, layer, rect, true);
    // Needs the MONO layer made just before. `rect` is in pixels of the full image, so at zoom 2
    // the span 10 to 50 becomes 5 to 25.
    computeRmct(getMono(layer), rmct_[layer], detail::divided(rect, zoomAtLayer(layer)));
}

void RmctPyramid::computeLayer(int layer) {
    computeLayer(layer, mono_.rect());
}

void RmctPyramid::compute(const Rect& rect) {
    for (int layer = 0; layer < layerCount(); ++layer) {
        computeLayer(layer, rect);
    }
}

void RmctPyramid::compute() {
    compute(mono_.rect());
}

void RmctPyramid::freeMemory() {
    pyramid_.freeMemory();
    // The entries are emptied but not removed, so the layers can be computed again without another
    // init.
    for (Image& codes : rmct_) {
        codes.reset();
    }
}

float RmctPyramid::zoomAtLayer(int layer) const {
    ZR_ASSERT_GE(layer, 0);
    ZR_ASSERT_LT(layer, layerCount());
    return pyramid_.zoomAtLayer(layer);
}

const Image& RmctPyramid::getMono(int layer) const {
    ZR_ASSERT_GE(layer, 0);
    ZR_ASSERT_LT(layer, layerCount());
    return pyramid_.getMono(layer);
}

const Image& RmctPyramid::getRmct(int layer) const {
    ZR_ASSERT_GE(layer, 0);
    ZR_ASSERT_LT(layer, layerCount());
    return rmct_[layer];
}

void RmctPyramid::save(const std::string& dir, const std::string& ext) const {
    for (int layer = 0; layer < layerCount(); ++layer) {
        getMono(layer).save(dir + "/mono_" + std::to_string(layer) + ext);
        getRmct(layer).save(dir + "/rmct_" + std::to_string(layer) + ext);
    }
}

bool RmctPyramid::operator==(const RmctPyramid& other) const {
    // Comparing the vectors also compares their lengths, so pyramids with different layer counts
    // part here, before the loop indexes `other`.
    if (rmct_ != other.rmct_) {
        return false;
    }
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (getMono(layer) != other.getMono(layer)) {
            return false;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& stream, const RmctPyramid& pyramid) {
    return detail::writeLayers(stream, pyramid, &RmctPyramid::getRmct);
}

}  // namespace ZR
