#pragma once

#include "BaseDetector.h"
#include "ZR_History.h"

/// Makes a single-frame detector stable. It searches the whole image every few frames until a hit
/// (a result with a name) triggers tracking; then it searches around the last hit on every frame,
/// counts hits and misses as votes, and reports while enough recent votes are hits. Tracking ends
/// when none of them is.
///
/// `reset` reaches the inner detector only: the frame count and the tracking go on.
class MultiFrameVerification : public BaseDetectorWrapper {
public:
    struct Parameters {
        /// Frames from one whole-image search to the next; at least 1.
        int triggerPeriod;
        /// How many votes are kept; at least 1.
        int historySize = 5;
        /// The hits among them that a report needs; from 1 to `historySize`.
        int minVotes = 3;
        /// The side of the tracking region, in sides of the last hit.
        float trackingScale = 1.8f;
        /// The factor by which the width may differ from that of the last hit.
        float trackingWidthScale = 1.3f;
        bool spareFlag = true;
        /// The side of the trigger region, in sides of the image.
        float triggerScale = 1.0f;
        /// Each whole-image search looks at another 30 degrees instead of the caller's angles.
        bool sweepAngles = false;

        explicit Parameters(int triggerPeriod) : triggerPeriod(triggerPeriod) {}
    };

    /// Assert unless each count of the parameters is at least 1; a raw pointer is taken over only
    /// when they are accepted.
    MultiFrameVerification(BaseDetector* detector, const Parameters& parameters);
    MultiFrameVerification(const ZR::SharedPtr<BaseDetector>& detector,
                           const Parameters& parameters);

    /// Counts the frame: call it exactly once before each `detect`. Empty on an idle frame.
    ZR::Rect getDataRoi(const DetectorData& data, const ZR::DetectRegion& region) override;
    /// The hit that triggers tracking is never reported. A frame that misses may be, with the last
    /// hit's location. The side is that of most hits; a tie holds the report back.
    void detect(DetectorData& data, const ZR::DetectRegion& region,
                DetectorResult& result) override;
    std::string name() override;

    /// One search of the inner detector.
    void detectTriggerBase(DetectorData& data, const ZR::DetectRegion& region,
                           DetectorResult& result);
    /// `region` with its rectangle and widths replaced by those around the last hit.
    ZR::DetectRegion getTrackingDetectRegion(const ZR::DetectRegion& region) const;

    /// While this is true every frame needs its `detect`, even with an empty data region:
    /// only misses can end the tracking.
    bool isTracking() const { return votes_.size() > 0; }
    /// Ends the tracking as a run of misses does; the frame count goes on.
    void stopTracking() { votes_.reset(); }

protected:
    /// The number of the frame that `getDataRoi` counted last, from 0; -1 before the first. In 64
    /// bits, which no device's frames fill: every count keeps its place in both cycles. A subclass
    /// may set it, to go on with the count of another verifier.
    int64_t frameCounter_ = -1;

private:
    bool isTriggerFrame() const { return frameCounter_ % parameters_.triggerPeriod == 0; }
    ZR::DetectRegion getTriggerDetectRegion(const DetectorData& data,
                                            const ZR::DetectRegion& region) const;
    void trigger(DetectorData& data, const ZR::DetectRegion& region, DetectorResult& result);
    void track(DetectorData& data, const ZR::DetectRegion& region, DetectorResult& result);
    void recordHit(const DetectorResult& result);
    int sumVotes() const;

    Parameters parameters_;
    /// Hits on a right object less all others, since tracking began.
    int sideBalance_ = 0;
    ZR::LocationState lastLocation_;
    std::string lastName_;
    ZR::History<int> votes_;
};
