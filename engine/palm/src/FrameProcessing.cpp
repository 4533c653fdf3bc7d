#include <korvex/hox.h>

#include "FrameReport.h"
#include "PalmEngine.h"

namespace {

/// The frame size and region of interest of the last frame searched; empty before the first.
ZR::Size searchedFrameSize;
ZR::Rect searchedRoi;

/// The palm being followed and the reference of the smoothing lie in the region's coordinates, so
/// a frame of another size or region forgets them before it is searched.
void forgetPalmOfOtherFrames() {
    const bool sameFrames = searchedFrameSize == frameSize && searchedRoi == roi;
    if (!searchedFrameSize.isEmpty() && !sameFrames) {
        ketrelDetector.forgetPalm();
        previousLocationState.reset();
    }
    searchedFrameSize = frameSize;
    searchedRoi = roi;
}

/// Asserts that the region of interest has pixels and lies inside the frame.
void viewFrame(const unsigned char* frame) {
    // Nothing writes through these views.
    inputFrame.createRef(const_cast<unsigned char*>(frame), frameSize, ZR::COLOR_MODE_MONO);
    inputFrameRoi.createRef(inputFrame, roi);
    data.mono.createRef(inputFrameRoi);
    forgetPalmOfOtherFrames();
}

DetectorResult findPalm() {
    const ZR::DetectRegion detectRegion(inputFrameRoi.rect(), ZR::RangeF(), ZR::AngleRange(),
                                        ZR::Side::BOTH);
    DetectorResult result;
    const auto recover = [&] {
        ketrelDetector.reset();
        // It may hold a candidate that was neither verified nor mapped into the frame.
        result.reset();
    };
    ketrelDetector.setAngle(cameraAngle);
    ZR_TRY({ ketrelDetector.detect(data, detectRegion, result); }, recover());
    return result;
}

}  // namespace

int HOX_ProcessFrame(const unsigned char* frame) {
    ZR_ASSERT_NOT_NULL(frame);
    if (checkIsMoving()) {
        HOX_Reset();
        hoxResultData.gesture = MOVING_GESTURE;
    } else {
        viewFrame(frame);
        reportResult(findPalm());
    }
    return 1;
}
