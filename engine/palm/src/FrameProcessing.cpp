#include <korvex/hox.h>

#include "FrameReport.h"
#include "PalmEngine.h"

namespace {

/// The size of the frames in which the palm that is being followed was sought; empty while it is
/// forgotten.
ZR::Size searchedFrameSize;

/// Asserts that the region of interest has pixels and lies inside the frame.
void viewFrame(const unsigned char* frame) {
    // Nothing writes through these views.
    inputFrame.createRef(const_cast<unsigned char*>(frame), frameSize, ZR::COLOR_MODE_MONO);
    inputFrameRoi.createRef(inputFrame, roi);
    data.mono.createRef(inputFrameRoi);
    searchedFrameSize = frameSize;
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

void forgetPalmOfAnotherSize(const ZR::Size& size) {
    if (searchedFrameSize.isEmpty() || size == searchedFrameSize) {
        return;
    }
    ketrelDetector.forgetPalm();
    previousLocationState.reset();
    searchedFrameSize = ZR::Size();
}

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
