#include "DetectorSet.h"

#include "ZR_Utils.h"

DetectorSet::DetectorSet(const std::string& name, bool stopOnFound)
    : name_(name + " of "), stopOnFound_(stopOnFound) {}

void DetectorSet::addDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    BaseDetectorAggregator::addDetector(detector);
    // "\l" ends a line in the dot language, so nested sets show as an indented list.
    name_ += "\\l * " + ZR::replaceString(detector->name(), "\\l", "\\l |");
}

void DetectorSet::detect(DetectorData& data, const ZR::DetectRegion& region,
                         DetectorResult& result) {
    for (const ZR::SharedPtr<BaseDetector>& detector : detectors_) {
        detector->detect(data, region, result);
        if (stopOnFound_ && result.found) {
            break;
        }
    }
}
