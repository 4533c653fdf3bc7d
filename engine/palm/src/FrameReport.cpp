#include "FrameReport.h"

#include <cmath>

#include "PalmEngine.h"

namespace {

/// The frames that report nothing after a report.
constexpr int HOLD_FRAMES = 5;

// A palm stands still while it changes by no more than these shares of its width.
constexpr float STILL_SHIFT = 0.1f;
constexpr float STILL_GROWTH = 0.15f;

int reportHoldCounter = 0;

bool hasMoved(const ZR::ObjectLocation& from, const ZR::ObjectLocation& to) {
    const ZR::PointF shift = to.center - from.center;
    const float distance = std::sqrt(shift.x * shift.x + shift.y * shift.y);
    const float growth = std::abs(to.size.width - from.size.width) / from.size.width;
    return distance > STILL_SHIFT * from.size.width || !(growth <= STILL_GROWTH);
}

ZR::BaseRect<float> halfway(const ZR::BaseRect<float>& a, const ZR::BaseRect<float>& b) {
    return {(a.left + b.left) * 0.5f, (a.top + b.top) * 0.5f, (a.right + b.right) * 0.5f,
            (a.bottom + b.bottom) * 0.5f};
}

ZR::BaseRect<float> smoothedRect(const ZR::ObjectLocation& location) {
    const ZR::ObjectLocation previous = previousLocationState;
    if (previous.isSet() && !hasMoved(previous, location)) {
        return previous.getRect();
    }
    previousLocationState = location;
    return previous.isSet() ? halfway(previous.getRect(), location.getRect()) : location.getRect();
}

void report(const DetectorResult& result) {
    const ZR::ObjectLocation& location = result.location;
    reportHoldCounter = HOLD_FRAMES;
    hoxResultData.gesture = result.name;
    hoxResultData.angle = ZR::saturateCast<int>(location.angle);
    hoxResultData.rect = ZR::truncated(useSmoothing ? smoothedRect(location) : location.getRect());
    hoxResultData.score = 1;
}

void hold() {
    // Held frames follow every report, so smoothing only ever sees a reference that a host has set.
    if (useSmoothing) {
        previousLocationState.reset();
    }
    hoxResultData.clear();
    if (reportHoldCounter > 0) {
        --reportHoldCounter;
    }
}

ZR::Rect inFrame(const ZR::Rect& rect) {
    const int width = roi.width();
    const ZR::Rect mirrored(width - rect.right, rect.top, width - rect.left, rect.bottom);
    return (isFlip ? mirrored : rect).shifted(roi.left, roi.top);
}

}  // namespace

void reportResult(const DetectorResult& result) {
    if (result.location.isSet() && reportHoldCounter == 0) {
        report(result);
    } else {
        hold();
    }
    // The cleared rectangle too: hosts see it at the region's corner.
    hoxResultData.rect = inFrame(hoxResultData.rect);
}
