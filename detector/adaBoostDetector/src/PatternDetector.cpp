#include "PatternDetector.h"

#include <algorithm>
#include <cmath>

#include "ClassifierRing.h"
#include "WindowGeometry.h"
#include "ZR_ArithmeticOperations.h"
#include "ZR_Check.h"
#include "ZR_IntegralImage.h"

namespace {

/// The zoom that a layer of this zoom reports once computed: one within the pyramid's tolerance of
/// an octave becomes the octave's.
float computedZoom(float zoom) {
    constexpr float tolerance = ZR::ImagePyramid::MAX_ZOOM_ERROR;
    float octave = 1;
    while (octave + octave < zoom + tolerance) {
        octave += octave;
    }
    return std::abs(zoom - octave) < tolerance ? octave : zoom;
}

}  // namespace

PatternDetector::PatternDetector(ClassifierRing* ring, const ZR::AngleRange& angleRange,
                                 const ZR::Side::Value& side, const Parameters& parameters)
    : parameters_(parameters) {
    ZR_ASSERT_NOT_NULL(ring);
    pClassifiers_ = ring->getClassifiers(angleRange, side);
    // A base cascade may have changed since the ring took it.
    for (const CascadedClassifier* classifier : pClassifiers_) {
        classifier->checkPlacement();
    }
}

ZR::Rect PatternDetector::getDataRoi(const DetectorData& data,
                                     const ZR::DetectRegion& detectRegion) {
    if (!pRmctPyramid_) {
        setPyramid(data.rmctPyramid, nullptr);
    }
    ZR_ASSERT_NE(layerPatternDetectors_.size(), 0);
    ZR::Rect roi;
    for (const LayerPatternDetector& layer : layerPatternDetectors_) {
        if (layer.inDetectRegion(detectRegion)) {
            roi.extend(layer.getDataRoi(data, detectRegion));
        }
    }
    return roi;
}

void PatternDetector::detect(DetectorData& data, const ZR::DetectRegion& detectRegion,
                             DetectorResult& result) {
    if (!data.integral.isCreated()) {
        ZR_LOG_DEBUG("Integral image was not created");
        return;
    }
    if (parameters_.useMotion) {
        ZR::absDiff(data.mono, data.prevMono, motionImage_);
        ZR::computeIntegral(motionImage_, motionIntegralImage_);
    }
    setData(data.rmctPyramid, data.integral,
            parameters_.useMotion ? &motionIntegralImage_ : nullptr, nullptr);

    std::vector<AdaObject> groups;
    detect(groups, detectRegion);
    if (groups.empty()) {
        result.reset();
        return;
    }
    result.location = groups.front().toLocationState();
    result.name = groups.front().name;
    result.found = true;
}

void PatternDetector::reset() {
    pRmctPyramid_ = nullptr;
    startZoom_.reset();
    pMotionPyramid_ = nullptr;
    pIntegral_ = nullptr;
    pMotionClassifier_ = nullptr;
}

std::string PatternDetector::name() {
    return "PatternDetector " + (pClassifiers_.empty() ? "" : pClassifiers_.front()->getName());
}

void PatternDetector::addClassifier(CascadedClassifier* classifier) {
    ZR_ASSERT_NOT_NULL(classifier);
    classifier->checkPlacement();
    pClassifiers_.push_back(classifier);
}

void PatternDetector::setMotionOptimization(CascadedClassifier* motionClassifier) {
    if (motionClassifier) {
        motionClassifier->checkPlacement();
    }
    pMotionClassifier_ = motionClassifier;
}

int PatternDetector::getClassifierThreshold() const {
    return pClassifiers_.empty() ? 0 : pClassifiers_.front()->getLastThreshold();
}

void PatternDetector::setClassifierThreshold(int threshold) {
    for (CascadedClassifier* cascade : pClassifiers_) {
        cascade->setLastThreshold(threshold);
    }
}

void PatternDetector::setPyramid(const ZR::RmctPyramid& rmctPyramid,
                                 const ZR::RmctPyramid* motionPyramid) {
    const std::optional<float> startZoom = checkedStartZoom(rmctPyramid);
    const size_t count = rmctPyramid.numLayers();
    const bool resize = layerPatternDetectors_.size() != count;
    if (resize && count > 0) {
        // Checked before anything changes, so that a refused pyramid leaves the detector as it was.
        ZR_ASSERT(pClassifiers_.size() > 0, "no static classifiers");
    }
    startZoom_ = startZoom;
    pRmctPyramid_ = &rmctPyramid;
    pMotionPyramid_ = motionPyramid;
    // Layers keep the zoom that came with their images from the last frame, so a search before
    // the next frame scans those images as they were made. A new count keeps the first layers
    // and hands every layer the current list and the pyramid's zoom.
    if (!resize) {
        return;
    }
    layerPatternDetectors_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        layerPatternDetectors_[i].setClassifiers(pClassifiers_);
        layerPatternDetectors_[i].setActiveZoom(rmctPyramid.zoomAtLayer(i));
    }
}

void PatternDetector::setData(const ZR::RmctPyramid& rmctPyramid, const ZR::Image& integral,
                              const ZR::Image* motionIntegral,
                              const ZR::RmctPyramid* motionPyramid) {
    ZR::checkColorMode(integral, ZR::COLOR_MODE_INTEGRAL);
    // Before anything changes; the layers check it again, if there are any.
    if (motionIntegral) {
        ZR_CHECK_PIXELS(*motionIntegral);
    }
    setPyramid(rmctPyramid, motionPyramid);
    if (motionIntegral) {
        ZR_ASSERT(motionIntegral->rect().area() > 0, "");
    }
    for (size_t i = 0; i < layerPatternDetectors_.size(); ++i) {
        LayerPatternDetector& layer = layerPatternDetectors_[i];
        layer.setData(&integral, pRmctPyramid_, i, motionIntegral, pMotionPyramid_);
        layer.setMotionClassifier(pMotionClassifier_);
    }
    pIntegral_ = &integral;
}

void PatternDetector::detect(std::vector<AdaObject>& objects, ZR::DetectRegion detectRegion) {
    ZR_ASSERT(detectRegion.zoomRange == ZR::RangeF() || parameters_.widthRange == ZR::RangeF(),
              "detectRegion.zoomRange and parameters_.widthRange are set. This is not supported. "
              "Values: "
                  << detectRegion.zoomRange << ", " << parameters_.widthRange);
    objects.clear();
    if (!pRmctPyramid_) {
        return;
    }
    detectRegion.rect.intersect(ZR::Rect(pRmctPyramid_->monoSize()));
    ZR::RangeF& widths = detectRegion.widthRange;
    widths.min = std::max(widths.min, parameters_.widthRange.min);
    widths.max = std::min(widths.max, parameters_.widthRange.max);

    for (size_t i = 0; i < layerPatternDetectors_.size(); ++i) {
        addLayerHits(i, detectRegion, objects);
    }
    objects = groupAdaObjects(objects, parameters_.minNeighbours, parameters_.eps);
}

std::optional<float> PatternDetector::checkedStartZoom(const ZR::RmctPyramid& rmctPyramid) const {
    if (rmctPyramid.numLayers() == 0) {
        return std::nullopt;
    }
    // A frame's pyramid is handed over before it is computed (to `getDataRoi`) and after, so the
    // zooms are compared as computing leaves them.
    const float zoom = computedZoom(rmctPyramid.zoomAtLayer(0));
    ZR_ASSERT(!startZoom_ || ZR::equal(*startZoom_, zoom),
              "your can't change start zoom, possible hash colizion for haar");
    return zoom;
}

void PatternDetector::addLayerHits(int layer, const ZR::DetectRegion& region,
                                   std::vector<AdaObject>& objects) {
    std::vector<AdaObject> hits;
    layerPatternDetectors_[layer].detect(hits, region, parameters_.step);
    if (parameters_.minNeighbours > 0) {
        hits = groupAdaObjects(hits, 1, parameters_.eps);
    }
    const float zoom = pRmctPyramid_->zoomAtLayer(layer);
    for (AdaObject& hit : hits) {
        hit.zoom = zoom;
        hit.x = zoomed(hit.x, zoom);
        hit.y = zoomed(hit.y, zoom);
        objects.push_back(hit);
    }
}

std::ostream& operator<<(std::ostream& stream, const PatternDetector::Parameters& parameters) {
    return ZR::writeFields(stream, "PatternDetector::Parameters", parameters.step,
                           parameters.minNeighbours, parameters.eps, parameters.widthRange);
}
