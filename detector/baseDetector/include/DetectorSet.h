#pragma once

#include "BaseDetector.h"

/// Runs its members in order on one result, so that later ones verify or refine what earlier ones
/// found. With `stopOnFound` it stops at the first that leaves the result found.
class DetectorSet : public BaseDetectorAggregator {
public:
    DetectorSet(const std::string& name, bool stopOnFound);

    /// Shares `detector` and lists it in the set's name.
    void addDetector(const ZR::SharedPtr<BaseDetector>& detector);
    /// Takes over `detector` without listing it; a refused one stays with the caller.
    void addDetector(BaseDetector* detector) { BaseDetectorAggregator::addDetector(detector); }

    void detect(DetectorData& data, const ZR::DetectRegion& region,
                DetectorResult& result) override;
    std::string name() override { return name_; }

private:
    std::string name_;
    bool stopOnFound_;
};
