/*
 * Runs an inner detector on trigger frames until it hits, then follows that hit and reports it
 * once enough recent searches agree. For each frame getDataRoi comes first and advances the
 * counter; detect then chooses its branch by the same state. A trigger hit opens a track with its
 * first vote, later frames search around the last hit and vote one or zero, and a history without
 * hits ends the track.
 */
#include "MultiFrameVerification.h"

namespace {

constexpr int SWEEP_STEP = 60;
constexpr int SWEEP_WINDOW = 30;

// Goes by the name, not by `found`, which track sets as the verdict on the votes.
bool isHit(const DetectorResult& result) {
    return !result.name.empty();
}

/// `rect` made `scale` times as wide and high about its centre.
ZR::Rect grown(const ZR::Rect& rect, float scale) {
    // Each edge moves out by half the growth: a scale of 1.8 on a width of 27 gives a margin of
    // 0.4, so 10.8 per side.
    const float margin = (scale - 1) * 0.5f;
    return ZR::truncated(ZR::toFloat(rect).resize(margin * rect.width(), margin * rect.height()));
}

void checkParameters(const MultiFrameVerification::Parameters& parameters) {
    ZR_ASSERT_GE(parameters.triggerPeriod, 1);
    ZR_ASSERT_GE(parameters.historySize, 1);
    // Without a hit to ask for, misses alone would go on reporting the last one; with more hits
    // than the votes kept, nothing would ever be reported.
    ZR_ASSERT_GE(parameters.minVotes, 1);
    ZR_ASSERT_LE(parameters.minVotes, parameters.historySize);
}

/// Takes over `detector` only once `parameters` are accepted: a refused one stays with the caller.
ZR::SharedPtr<BaseDetector> takeOver(BaseDetector* detector,
                                     const MultiFrameVerification::Parameters& parameters) {
    checkParameters(parameters);
    return ZR::SharedPtr<BaseDetector>(detector);
}

}  // namespace

MultiFrameVerification::MultiFrameVerification(BaseDetector* detector, const Parameters& parameters)
    : MultiFrameVerification(takeOver(detector, parameters), parameters) {}

MultiFrameVerification::MultiFrameVerification(const ZR::SharedPtr<BaseDetector>& detector,
                                               const Parameters& parameters)
    : BaseDetectorWrapper(detector), parameters_(parameters) {
    checkParameters(parameters);
    votes_.init(parameters.historySize);
}

ZR::Rect MultiFrameVerification::getDataRoi(const DetectorData& data,
                                            const ZR::DetectRegion& region) {
    // Call this once per frame and before detect: a second call would shift both the trigger
    // period and the sweep.
    ++frameCounter_;
    if (isTracking()) {
        return inner().getDataRoi(data, getTrackingDetectRegion(region));
    }
    return isTriggerFrame() ? inner().getDataRoi(data, region) : ZR::Rect();
}

void MultiFrameVerification::detect(DetectorData& data, const ZR::DetectRegion& region,
                                    DetectorResult& result) {
    if (isTracking()) {
        track(data, region, result);
        return;
    }
    if (isTriggerFrame()) {
        trigger(data, region, result);
    }
    // A trigger hit is only remembered as the first vote, never reported.
    result.reset();
}

std::string MultiFrameVerification::name() {
    return "MFV of " + inner().name();
}

void MultiFrameVerification::detectTriggerBase(DetectorData& data, const ZR::DetectRegion& region,
                                               DetectorResult& result) {
    inner().detect(data, region, result);
}

ZR::DetectRegion MultiFrameVerification::getTrackingDetectRegion(
    const ZR::DetectRegion& region) const {
    const float width = std::trunc(lastLocation_.size.width);
    const float widthScale = parameters_.trackingWidthScale;

    ZR::DetectRegion tracking = region;
    tracking.rect = grown(ZR::truncated(lastLocation_.getRect()), parameters_.trackingScale);
    // A last width of 26.5 counts as 26; with a scale of 1.3 the search takes widths from 20 to
    // 33.8.
    tracking.widthRange = ZR::RangeF(width / widthScale, width * widthScale);
    return tracking;
}

ZR::DetectRegion MultiFrameVerification::getTriggerDetectRegion(
    const DetectorData& data, const ZR::DetectRegion& region) const {
    ZR::DetectRegion trigger = region;
    trigger.rect = grown(data.mono.rect(), parameters_.triggerScale);
    if (parameters_.sweepAngles) {
        // The remainder is taken before the cast, so a count beyond the range of int still works.
        // Frame 5 gives 5 * 60 - 180 = 120, a window from 120 to 150.
        const int first = static_cast<int>(frameCounter_ % (360 / SWEEP_STEP)) * SWEEP_STEP - 180;
        trigger.angleRange = ZR::AngleRange(first, first + SWEEP_WINDOW);
    }
    return trigger;
}

void MultiFrameVerification::trigger(DetectorData& data, const ZR::DetectRegion& region,
                                     DetectorResult& result) {
    detectTriggerBase(data, getTriggerDetectRegion(data, region), result);
    if (isHit(result)) {
        // Must come before recordHit, or the sides of the previous track would count in this one.
        sideBalance_ = 0;
        recordHit(result);
    }
}

void MultiFrameVerification::track(DetectorData& data, const ZR::DetectRegion& region,
                                   DetectorResult& result) {
    detectTriggerBase(data, getTrackingDetectRegion(region), result);
    if (isHit(result)) {
        recordHit(result);
    } else {
        votes_.add(0);
    }

    const int hits = sumVotes();
    // The balance covers the whole track, not just the votes kept. With two votes needed, R then L
    // makes two hits but a balance of 0, so the report waits.
    if (sideBalance_ != 0 && hits >= parameters_.minVotes) {
        result.found = true;
        // The last hit is reported even if this frame missed.
        result.name = lastName_;
        result.location = lastLocation_;
        result.location.side = sideBalance_ > 0 ? ZR::Side::RIGHT : ZR::Side::LEFT;
        return;
    }
    if (hits == 0) {
        // With three votes kept, the third miss in a row gets here, and a trigger frame must find
        // the object anew.
        votes_.reset();
    }
    result.reset();
}

void MultiFrameVerification::recordHit(const DetectorResult& result) {
    lastLocation_ = result.location;
    lastName_ = result.name;
    sideBalance_ += result.location.side == ZR::Side::RIGHT ? 1 : -1;
    votes_.add(1);
}

int MultiFrameVerification::sumVotes() const {
    int sum = 0;
    for (uint32_t age = 0; age < votes_.size(); ++age) {
        sum += votes_.element(age);
    }
    return sum;
}
