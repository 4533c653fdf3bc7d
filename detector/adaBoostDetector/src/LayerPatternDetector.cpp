#include "LayerPatternDetector.h"

#include <algorithm>
#include <cstdlib>

#include "WindowGeometry.h"

namespace {

/// The distance between motion blocks, in layer pixels.
constexpr int BLOCK_STEP = 32;
/// A block has moved when its pixels have changed by more than this on average.
constexpr float MOTION_THRESHOLD = 5;
/// The codes of a window's edge pixels are made from the layer pixels beyond them.
constexpr int LAYER_MARGIN = 1;

int motionScaleOf(const ZR::Image& integral, const ZR::Image& motionIntegral) {
    if (motionIntegral.width() == integral.width()) {
        return 1;
    }
    if (std::abs(integral.width() / 2 - motionIntegral.width()) > 1) {
        ZR_ASSERT(0, "integralImage.size() = " << integral.size() << "\nmotionIntegral.size() = "
                                               << motionIntegral.size());
    }
    return 2;
}

bool isComputed(const ZR::Image* image) {
    return image && image->isCreated();
}

/// Whether there are a mono layer and codes of its size. A pyramid that has taken a new zoom or
/// frame but not computed the layer yet still holds the codes of the last one, of another size.
bool hasCodesOfMonoSize(const ZR::Image* mono, const ZR::Image* rmct) {
    return isComputed(mono) && rmct && rmct->size() == mono->size();
}

const uint32_t* cellAt(const ZR::Image& integral, const ZR::Point& point) {
    return integral.row<uint32_t>(point.y) + point.x;
}

}  // namespace

LayerPatternDetector::LayerPatternDetector(const LayerPatternDetector& other)
    : motionStep_(other.motionStep_), motionRmctStep_(other.motionRmctStep_) {
    *this = other;
}

LayerPatternDetector& LayerPatternDetector::operator=(const LayerPatternDetector& other) {
    if (this == &other) {
        return *this;
    }
    pClassifiers_ = other.pClassifiers_;
    pMotionClassifier_ = other.pMotionClassifier_;
    absFeature_ = other.absFeature_;
    activeZoom_ = other.activeZoom_;
    pMono_ = pRmct_ = pRmctMotion_ = pIntegral_ = pMotionIntegral_ = nullptr;
    shiftsSize_ = other.shiftsSize_;
    shiftsZoom_ = other.shiftsZoom_;
    copySharedShifts(other.shifts_, shifts_);
    return *this;
}

void LayerPatternDetector::copySharedShifts(const ZR::SharedArray<int>& src,
                                            ZR::SharedArray<int>& dst) const {
    ZR::SharedArray<int> copy;
    if (src) {
        copy = new int[shiftsSize_];
        std::copy_n(src.get(), shiftsSize_, copy.get());
    }
    dst = copy;
}

void LayerPatternDetector::setClassifiers(std::vector<CascadedClassifier*> classifiers) {
    ZR_ASSERT(classifiers.size() > 0, "no static classifiers");
    for (const CascadedClassifier* classifier : classifiers) {
        ZR_ASSERT_NOT_NULL(classifier);
        classifier->checkPlacement();
    }
    pClassifiers_ = std::move(classifiers);
}

void LayerPatternDetector::setMotionClassifier(CascadedClassifier* classifier) {
    if (classifier) {
        classifier->checkPlacement();
    }
    pMotionClassifier_ = classifier;
}

void LayerPatternDetector::setData(const ZR::Image* integral, const ZR::RmctPyramid* pyramid,
                                   int layer, const ZR::Image* motionIntegral,
                                   const ZR::RmctPyramid* motionPyramid) {
    // Everything is checked before anything changes, so that refused data leaves the detector with
    // the images of the last frame.
    ZR_ASSERT_NOT_NULL(integral);
    ZR_ASSERT_NOT_NULL(pyramid);
    ZR_CHECK_COLOR_MODE(*integral, ZR::COLOR_MODE_INTEGRAL);
    if (isComputed(motionIntegral)) {
        ZR_CHECK_COLOR_MODE(*motionIntegral, ZR::COLOR_MODE_INTEGRAL);
    }
    const int motionScale =
        motionIntegral ? motionScaleOf(*integral, *motionIntegral) : motionScale_;
    const ZR::Image& mono = pyramid->getMono(layer);
    const ZR::Image& rmct = pyramid->getRmct(layer);
    const ZR::Image* rmctMotion =
        motionPyramid && motionIntegral ? &motionPyramid->getRmct(layer) : nullptr;

    pIntegral_ = integral;
    pMotionIntegral_ = motionIntegral;
    pMono_ = &mono;
    pRmct_ = &rmct;
    activeZoom_ = pyramid->zoomAtLayer(layer);
    pRmctMotion_ = rmctMotion;
    motionScale_ = motionScale;
}

bool LayerPatternDetector::inDetectRegion(const ZR::DetectRegion& region) const {
    ZR_ASSERT(!pClassifiers_.empty(), "LayerPatternDetector classifiers empty");
    const int width = zoomed(pClassifiers_.front()->getBaseSize().width, activeZoom_);
    return region.zoomRange.contains(activeZoom_) &&
           region.widthRange.contains(static_cast<float>(width));
}

ZR::Rect LayerPatternDetector::getDataRoi(const DetectorData&,
                                          const ZR::DetectRegion& region) const {
    // The scan's first window starts at a layer column, and reads the integral from where that
    // column lies in the frame, which can be left of the region's edge.
    const auto firstWindow = [&](int edge, int objectEdge) {
        const int64_t inLayer = ZR::saturateCast<int>(static_cast<float>(edge) / activeZoom_);
        const int64_t corner = inLayer - objectEdge - LAYER_MARGIN;
        return ZR::saturateCast<int>(activeZoom_ * static_cast<float>(corner));
    };
    const auto lastWindow = [&](int64_t edge, int margin) {
        return ZR::saturateCast<int>(edge + zoomed(margin + LAYER_MARGIN, activeZoom_));
    };
    ZR::Rect roi;
    for (const CascadedClassifier* cascade : pClassifiers_) {
        if (!inAngleSide(*cascade, region)) {
            continue;
        }
        const ZR::Size& window = cascade->getMonoSize();
        const ZR::Rect& object = cascade->getObjectRect();
        const ZR::Rect windows(firstWindow(region.rect.left, object.left),
                               firstWindow(region.rect.top, object.top),
                               lastWindow(region.rect.right, window.width - object.right),
                               lastWindow(region.rect.bottom, window.height - object.bottom));
        roi.extend(windows);
    }
    return roi;
}

void LayerPatternDetector::detect(std::vector<AdaObject>& objects, const ZR::DetectRegion& region,
                                  int step) {
    objects.clear();
    if (!inDetectRegion(region) || !hasCodesOfMonoSize(pMono_, pRmct_)) {
        return;
    }
    if (pMotionClassifier_ && pRmctMotion_) {
        activateMotionStatic();
    }
    ZR::DetectRegion layerRegion = region;
    layerRegion.rect = toLayer(region.rect);
    if (isComputed(pMotionIntegral_)) {
        detectWithMotionOptimization(objects, layerRegion, step);
    } else {
        detectBase(objects, layerRegion, step);
    }
}

void LayerPatternDetector::detectWithMotionOptimization(std::vector<AdaObject>& objects,
                                                        const ZR::DetectRegion& region, int step) {
    ZR_ASSERT_NOT_NULL(pMotionIntegral_);
    if (!hasCodesOfMonoSize(pMono_, pRmct_) || !isComputed(pMotionIntegral_)) {
        return;
    }
    const ZR::Rect& rect = region.rect;
    const ZR::Rect firstBlock = ZR::Rect(blockSize()).shifted(rect.left, rect.top);
    const float toMotion = activeZoom_ / static_cast<float>(motionScale_);
    const int motionBlockStep = zoomed(BLOCK_STEP, toMotion);
    const auto hasMoved = [&](const ZR::Rect& motionRect) {
        return ZR::integralMean(*pMotionIntegral_, motionRect) > MOTION_THRESHOLD;
    };

    const int xLimit = rect.width() - BLOCK_STEP;
    ZR::DetectRegion part = region;
    for (int y = 0; y <= rect.height() - BLOCK_STEP; y += BLOCK_STEP) {
        for (int x = 0; x <= xLimit; x += BLOCK_STEP) {
            part.rect = firstBlock.shifted(x, y);
            ZR::Rect motionRect = zoomed(part.rect, toMotion);
            if (!hasMoved(motionRect)) {
                continue;
            }
            // Blocks overlap, so a row of moving ones is cheaper to scan as one.
            for (; x + BLOCK_STEP < xLimit; x += BLOCK_STEP) {
                motionRect = motionRect.shifted(motionBlockStep, 0);
                if (!hasMoved(motionRect)) {
                    break;
                }
                part.rect.right += BLOCK_STEP;
            }
            // The frame's images are computed for the region only.
            part.rect.intersect(rect);
            detectBase(objects, part, step);
        }
    }
}

void LayerPatternDetector::detectBase(std::vector<AdaObject>& objects,
                                      const ZR::DetectRegion& region, int step) {
    if (pMotionClassifier_ && isComputed(pRmctMotion_) && step == motionStep_) {
        detectMotionStatic(objects, region);
    } else {
        detectStatic(objects, region, step);
    }
}

void LayerPatternDetector::detectStatic(std::vector<AdaObject>& objects,
                                        const ZR::DetectRegion& region, int step) {
    ZR_ASSERT_NOT_NULL(pRmct_);
    if (!hasCodesOfMonoSize(pMono_, pRmct_)) {
        return;
    }
    for (const CascadedClassifier* cascade : pClassifiers_) {
        if (inAngleSide(*cascade, region)) {
            cascade->addMatches(*pRmct_, *pMono_, *pIntegral_, objects, region.rect, activeZoom_,
                                step);
        }
    }
}

void LayerPatternDetector::detectMotionStatic(std::vector<AdaObject>& objects,
                                              const ZR::DetectRegion& region) {
    // A detector that was never given a layer is refused by the activation.
    if (pMono_ && !hasCodesOfMonoSize(pMono_, pRmct_)) {
        return;
    }
    // Other layers may share the cascades and the motion classifier, and have activated them for
    // their own images since.
    activateMotionStatic();
    const ZR::Rect rect = region.rect.intersection(pMono_->rect());
    const ZR::Size& window = pClassifiers_.front()->getMonoSize();
    if (rect.width() < window.width) {
        return;
    }
    const int xLast = (rect.right - window.width) / motionStep_ * motionStep_;
    for (int y = rect.top; y <= rect.bottom - window.height; y += motionStep_) {
        ZR::Point inMotionRmct(rect.left / motionStep_, y / motionStep_);
        const int motionRow = shifts_[y] / motionStep_;
        for (int x = rect.left; x <= xLast; x += motionStep_, inMotionRmct.x += motionRmctStep_) {
            if (hasMotion(inMotionRmct, {shifts_[x] / 2, motionRow})) {
                runCascades(objects, {x, y});
            }
        }
    }
}

void LayerPatternDetector::activateMotionStatic() {
    ZR_ASSERT(pMotionClassifier_, "MotionClassifier were not set.");
    ZR_ASSERT(pRmctMotion_, "No motion information for motion detect.");
    ZR_ASSERT(!pClassifiers_.empty(), "No classifiers set");
    const std::vector<StrongClassifier>& stages = pMotionClassifier_->stages();
    ZR_ASSERT(stages.size() >= 2 && !stages.front().haarClassifiers().empty(),
              "a motion classifier needs two stages, and a Haar feature in the first");
    // It is activated for the motion images, so it cannot be activated for the frame's as well.
    ZR_ASSERT(std::find(pClassifiers_.begin(), pClassifiers_.end(), pMotionClassifier_) ==
                  pClassifiers_.end(),
              "the motion classifier is also one of the cascades");

    // The scan reads through `detect`, which trusts its pointers; the host may have changed a
    // classifier since this detector took it.
    pMotionClassifier_->checkPlacement();
    for (const CascadedClassifier* cascade : pClassifiers_) {
        cascade->checkPlacement();
    }

    // The windows are mapped and bounded at this layer's zoom, so their features must be scaled
    // by it too, even where another zoom of the level reached a classifier first.
    pMotionClassifier_->activateExactly(pRmctMotion_->stripLength(), 0,
                                        pMotionIntegral_->stripLength(), activeZoom_,
                                        pMotionClassifier_->getMonoSize());
    // Each cascade's HOG features must lie inside its own window, which is the part of the layer
    // that `windowFits` keeps a window's reads to; the first cascade's window could be larger.
    for (const CascadedClassifier* cascade : pClassifiers_) {
        cascade->activateExactly(pRmct_->stripLength(), pMono_->stripLength(),
                                 pIntegral_->stripLength(), activeZoom_, cascade->getMonoSize());
    }
    prepareShifts();

    // Made anew each time: the zoom, the classifier or its threshold may have changed.
    WeakClassifierHaar haar;
    haar.resize(stages.front().haarClassifiers().front(), activeZoom_);
    if (!absFeature_) {
        absFeature_ = new AbsFeature;
    }
    *absFeature_ = AbsFeature(haar, stages.front().getThreshold());
    absFeature_->setStripLength(pMotionIntegral_->stripLength());
}

void LayerPatternDetector::prepareShifts() {
    const int count = std::max(pMono_->width(), pMono_->height());
    if (shiftsSize_ >= count && shiftsZoom_ == activeZoom_) {
        return;
    }
    shifts_ = new int[count];
    shiftsSize_ = count;
    shiftsZoom_ = activeZoom_;
    for (int i = 0; i < count; ++i) {
        shifts_[i] = zoomed(i, activeZoom_);
    }
}

ZR::Rect LayerPatternDetector::toLayer(const ZR::Rect& rect) const {
    const auto shrunk = [&](int edge) {
        return ZR::saturateCast<int>(static_cast<float>(edge) / activeZoom_);
    };
    const ZR::Rect inLayer(shrunk(rect.left), shrunk(rect.top), shrunk(rect.right),
                           shrunk(rect.bottom));
    return inLayer.intersection(pMono_->rect());
}

/// Neighbouring blocks overlap by the largest object, so that each object lies whole in one.
ZR::Size LayerPatternDetector::blockSize() const {
    ZR::Size largest;
    for (const CascadedClassifier* cascade : pClassifiers_) {
        largest.width = std::max(largest.width, cascade->getBaseSize().width);
        largest.height = std::max(largest.height, cascade->getBaseSize().height);
    }
    return {largest.width + BLOCK_STEP, largest.height + BLOCK_STEP};
}

/// Whether a window of `size` lies inside a layer's codes and, zoomed, inside the integral.
bool LayerPatternDetector::windowFits(const ZR::Size& size, const ZR::Image& codes,
                                      const ZR::Point& inCodes, const ZR::Image& integral,
                                      const ZR::Point& inIntegral) const {
    return inCodes.x <= codes.width() - size.width && inCodes.y <= codes.height() - size.height &&
           inIntegral.x < integral.width() - zoomed(size.width, activeZoom_) &&
           inIntegral.y < integral.height() - zoomed(size.height, activeZoom_);
}

/// Runs the first two stages of the motion classifier.
bool LayerPatternDetector::hasMotion(const ZR::Point& inRmct, const ZR::Point& inIntegral) const {
    if (!windowFits(pMotionClassifier_->getMonoSize(), *pRmctMotion_, inRmct, *pMotionIntegral_,
                    inIntegral)) {
        return false;
    }
    const uint32_t* const cell = cellAt(*pMotionIntegral_, inIntegral);
    const StrongClassifier& second = pMotionClassifier_->stages()[1];
    return absFeature_->accepts(cell) &&
           second.scoreRmct(pRmctMotion_->data(inRmct.x, inRmct.y)) + second.scoreHaar(cell) >=
               second.getThreshold();
}

void LayerPatternDetector::runCascades(std::vector<AdaObject>& objects,
                                       const ZR::Point& window) const {
    const ZR::Point inFrame(shifts_[window.x], shifts_[window.y]);
    for (const CascadedClassifier* cascade : pClassifiers_) {
        int score = 0;
        if (windowFits(cascade->getMonoSize(), *pRmct_, window, *pIntegral_, inFrame) &&
            cascade->detect(pRmct_->data(window.x, window.y), pMono_->data(window.x, window.y),
                            cellAt(*pIntegral_, inFrame), 0, score)) {
            objects.push_back(cascade->makeObject(window, score));
        }
    }
}
