#include "BaseDetector.h"

#include "ZR_Utils.h"

ZR::Rect BaseDetector::getDataRoi(const DetectorData&, const ZR::DetectRegion&) {
    return {};
}

std::string BaseDetector::name() {
    return ZR::toStr(static_cast<const void*>(this));
}

void BaseDetectorWrapper::setDetector(BaseDetector* detector) {
    // A second owner of the present detector would delete it twice.
    if (detector != detector_.get()) {
        detector_ = detector;
    }
}

void BaseDetectorWrapper::setDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    detector_ = detector;
}

ZR::Rect BaseDetectorWrapper::getDataRoi(const DetectorData& data, const ZR::DetectRegion& region) {
    return inner().getDataRoi(data, region);
}

void BaseDetectorWrapper::reset() {
    inner().reset();
}

BaseDetector& BaseDetectorWrapper::inner() const {
    ZR_ASSERT_NOT_NULL(detector_);
    return *detector_;
}

void BaseDetectorAggregator::addDetector(BaseDetector* detector) {
    addDetector(ZR::SharedPtr<BaseDetector>(detector));
}

void BaseDetectorAggregator::addDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    ZR_ASSERT_NOT_NULL(detector);
    detectors_.push_back(detector);
}

ZR::Rect BaseDetectorAggregator::getDataRoi(const DetectorData& data,
                                            const ZR::DetectRegion& region) {
    ZR::Rect bounds;
    for (const ZR::SharedPtr<BaseDetector>& detector : detectors_) {
        const ZR::Rect roi = detector->getDataRoi(data, region);
        if (!roi.isEmpty()) {
            bounds.extend(roi);
        }
    }
    return bounds;
}

void BaseDetectorAggregator::reset() {
    for (const ZR::SharedPtr<BaseDetector>& detector : detectors_) {
        detector->reset();
    }
}
