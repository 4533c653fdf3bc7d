/*
 * Finds a palm by searching a turned, shrunken copy of the frame. `detect` works out the sizes of
 * that copy, asks the verifier which part of it to search, draws it only if that is needed, and
 * maps a hit back into the frame. The drawing and the mapping share `angle_`, `scale_`,
 * `inputSize_` and `workSize_`, and match only while these belong to one frame, so `setSizes` must
 * come before both.
 */
#include "KetrelDetector.h"

#include <algorithm>
#include <cmath>

#include "DetectorSet.h"
#include "HoxResultData.h"
#include "NnTracker.h"
#include "PalmModels.h"
#include "PalmScan.h"
#include "StrongClassifier.h"
#include "ZR_GeometryUtilities2d.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_Utils.h"
#include "ZR_ZoomAndSmooth.h"

namespace {

constexpr float DEFAULT_MAX_HAND_SIZE = 1000;

/// Searches every third frame, and reports on two hits among three frames.
MultiFrameVerification::Parameters verificationParameters() {
    MultiFrameVerification::Parameters parameters(3);
    parameters.historySize = 3;
    parameters.minVotes = 2;
    parameters.trackingScale = 1.8f;
    parameters.trackingWidthScale = 1.3f;
    parameters.spareFlag = false;
    parameters.triggerScale = 1.0f;
    parameters.sweepAngles = false;
    return parameters;
}

/// It judges the candidate's own window, once.
BaseDetector* newVerifierStage(const ZR::SharedPtr<NnDetector>& network, float threshold) {
    return new NnTracker(NnTracker::Type::VERIFIER, network, ZR::RelativeLocation(), threshold,
                         /*adjustPatch=*/false, /*tryFlipped=*/false);
}

}  // namespace

ZR::SharedPtr<BaseDetector> palmTrackingDetector() {
    const ZR::SharedPtr<DetectorSet> chain(new DetectorSet("", /*stopOnFound=*/false));
    chain->addDetector(ada__ada_staticPalm_2014_12_05__17_40_12(palmScanParameters()));
    chain->addDetector(
        newVerifierStage(palm_verifier__iter_250000(), PALM_FIRST_VERIFIER_THRESHOLD));
    chain->addDetector(
        newVerifierStage(palm_verifier_iter_100000(), PALM_SECOND_VERIFIER_THRESHOLD));
    return chain;
}

KetrelDetector::KetrelDetector() {
    setDefaultHandSizes();
}

KetrelDetector::~KetrelDetector() {
    // The shared pattern detector outlives this one, and still points at its pyramid.
    if (verifier_) {
        verifier_->reset();
    }
}

void KetrelDetector::forgetPalm() {
    if (verifier_) {
        verifier_->stopTracking();
    }
}

void KetrelDetector::detect(DetectorData& data, const ZR::DetectRegion& region,
                            DetectorResult& result) {
    if (!verifier_) {
        // Built here, so a detector that exists from load leaves the models unbuilt until its
        // first search.
        verifier_ = new MultiFrameVerification(palmTrackingDetector(), verificationParameters());
    }
    // Before the early return, so that an idle frame does not hand back the caller's old palm.
    result.reset();
    setSizes(data.mono, angle_);

    ZR::DetectRegion workRegion = region;
    workRegion.rect = ZR::Rect(workSize_);
    const ZR::Rect roi = verifier_->getDataRoi(data, workRegion);
    // While tracking, a frame with nothing to search must still count as a miss.
    if (roi.isEmpty() && !verifier_->isTracking()) {
        return;
    }

    // Only now, so that an idle frame costs nothing.
    drawWorkImage(data.mono);
    workData_.compute(workImage_, roi.intersection(workRegion.rect));
    workData_.inputFramePart = data.inputFramePart;
    verifier_->detect(workData_, workRegion, result);

    if (result.location.isSet()) {
        mapToFrame(result.location);
        result.name = PALM_GESTURE;
    }
}

void KetrelDetector::setHandSizes(float minHandSize, float maxHandSize) {
    ZR_ASSERT(std::isfinite(minHandSize) && std::isfinite(maxHandSize) && minHandSize > 0 &&
                  maxHandSize > 0,
              "bad hand sizes " << minHandSize << ", " << maxHandSize);
    if (minHandSize < BASE_HAND_SIZE) {
        ZR_LOG_ERROR("Warning: minHandSize < " << BASE_HAND_SIZE << ": " << minHandSize << "\n");
    }
    // A smallest hand of 30 pixels gives 2 and so measures 15 in the working image. Below 15 the
    // scale stays 1, so nothing is enlarged.
    const float scale = std::max(minHandSize / BASE_HAND_SIZE, 1.0f);

    // The span left for the pyramid once the smallest hand is at its base size: 30 and 120 pixels
    // leave 120 / 15 / 2 = 4. A maximum below the minimum counts as 1.
    const int layers = zoomLevel(std::max(maxHandSize / BASE_HAND_SIZE / scale, 1.0f));
    ZR_ASSERT_GE(layers, 1, "no layer for hand sizes " << minHandSize << ", " << maxHandSize);
    // Stored only after the asserts, so that the pyramid and the scale come from one pair of
    // sizes.
    workData_.setPyramidParameters(1.0f, layers);
    scale_ = scale;
}

void KetrelDetector::setDefaultHandSizes() {
    setHandSizes(BASE_HAND_SIZE, DEFAULT_MAX_HAND_SIZE);
}

void KetrelDetector::setData(const ZR::Image& frame, float angle) {
    setSizes(frame, angle);
    // `drawWorkImage` turns by `angle_`, so it must be stored first.
    angle_ = angle;
    drawWorkImage(frame);
}

void KetrelDetector::setSizes(const ZR::Image& currentFrame, float angle) {
    inputSize_ = currentFrame.size();
    ZR_CHECK_COLOR_MODE(currentFrame, ZR::COLOR_MODE_MONO);

    // At scale 2 and angle 0, a frame of 320 x 240 becomes 160 x 120 here, and its working image
    // 224 x 120. The lower limit keeps one pixel of a side that is shorter than the zoom.
    const ZR::Size zoomed(std::max(inputSize_.width / wholeZoom(), 1),
                          std::max(inputSize_.height / wholeZoom(), 1));
    const ZR::Size turned = ZR::getRotatedFrameSize(zoomed, -angle);
    workSize_.width =
        ZR::saturateCast<int>(std::trunc(turned.width / restZoom()) * PALM_WORK_WIDTH_FACTOR);
    workSize_.height = ZR::saturateCast<int>(turned.height / restZoom());
}

void KetrelDetector::drawWorkImage(const ZR::Image& frame) {
    const ZR::Image* source = &frame;
    if (wholeZoom() > 1) {
        ZR::zoomImage(frame, zoomedFrame_, wholeZoom());
        source = &zoomedFrame_;
    }
    workImage_.create(workSize_, ZR::COLOR_MODE_MONO);
    ZR::rotateAndZoomImage(*source, workImage_, -angle_, restZoom(), restZoom(),
                           ZR::middlePixel(source->size()));
}

void KetrelDetector::mapToFrame(ZR::ObjectLocation& location) const {
    // The offset is taken from the middle, so the extra width of the working image cancels out. At
    // scale 2 and angle 0, a palm 10 pixels right of the middle lands 20 pixels right of the
    // frame's.
    const ZR::PointF offset = ZR::rotate(location.center - ZR::middlePixel(workSize_), -angle_);
    location.center = ZR::middlePixel(inputSize_) + offset * scale_;
    location.size = {location.size.width * scale_, location.size.height * scale_};
    // Locations hold degrees, `angle_` radians.
    location.angle += ZR::radianToDegree(angle_);
}
