#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DetectorData.h"
#include "DetectorResult.h"
#include "ZR_DetectRegion.h"
#include "ZR_SharedPtr.h"

/// Each frame the caller asks `getDataRoi`, computes the data inside that rectangle, resets the
/// result and calls `detect`.
class BaseDetector {
public:
    virtual ~BaseDetector() = default;

    /// Where the coming `detect` will read the integral image and the pyramid; nowhere by default.
    virtual ZR::Rect getDataRoi(const DetectorData& data, const ZR::DetectRegion& region);
    /// Fills, refines or clears `result`.
    virtual void detect(DetectorData& data, const ZR::DetectRegion& region,
                        DetectorResult& result) = 0;
    virtual void reset() {}
    /// A label for dot graphs; the detector's address by default.
    virtual std::string name();
    /// Calls `visit` with each detector that this one holds: the inner one of a wrapper, the
    /// members of an aggregator, none by default. The checks of a tree of detectors ask this and
    /// not the type, which a host built without RTTI does not give its classes.
    virtual void forEachHeld(const std::function<void(const BaseDetector*)>& visit) const;
};

/// Adds behaviour around one detector. A raw pointer is taken over once it is accepted; a refused
/// one stays with the caller.
class BaseDetectorWrapper : public BaseDetector {
public:
    BaseDetectorWrapper() = default;
    explicit BaseDetectorWrapper(BaseDetector* detector) : detector_(detector) {}
    explicit BaseDetectorWrapper(const ZR::SharedPtr<BaseDetector>& detector)
        : detector_(detector) {}

    /// Asserts on a detector that is this wrapper or holds it through wrappers and aggregators:
    /// every walk over the detectors would go round for ever, and they would keep each other alive.
    /// The wrapper keeps its detector then, and the caller keeps a refused raw pointer. Null is let
    /// in, and asserts when used. The present detector as a raw pointer changes nothing; one that
    /// it holds is refused, and stays with the detector that holds it.
    void setDetector(BaseDetector* detector);
    void setDetector(const ZR::SharedPtr<BaseDetector>& detector);

    /// The inner detector, or null.
    const ZR::SharedPtr<BaseDetector>& detector() const { return detector_; }

    ZR::Rect getDataRoi(const DetectorData& data, const ZR::DetectRegion& region) override;
    void reset() override;
    void forEachHeld(const std::function<void(const BaseDetector*)>& visit) const override;

protected:
    /// Asserts that there is one.
    BaseDetector& inner() const;

    ZR::SharedPtr<BaseDetector> detector_;
};

/// Holds several detectors in order. A raw pointer is taken over once it is accepted; a refused one
/// stays with the caller.
class BaseDetectorAggregator : public BaseDetector {
public:
    /// Asserts on null and on a detector that is this aggregator or holds it, as `setDetector` of
    /// a wrapper does, leaving the members as they were. A raw pointer that the aggregator holds
    /// already, as a member or inside one, is refused too, and stays with the detector that holds
    /// it; share it through its shared pointer to run it twice.
    void addDetector(BaseDetector* detector);
    void addDetector(const ZR::SharedPtr<BaseDetector>& detector);

    /// The members, in order.
    const std::vector<ZR::SharedPtr<BaseDetector>>& detectors() const { return detectors_; }

    /// The smallest rectangle around those of the members.
    ZR::Rect getDataRoi(const DetectorData& data, const ZR::DetectRegion& region) override;
    void reset() override;
    void forEachHeld(const std::function<void(const BaseDetector*)>& visit) const override;

protected:
    std::vector<ZR::SharedPtr<BaseDetector>> detectors_;
};
