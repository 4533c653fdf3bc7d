#include "BaseDetector.h"

#include "ZR_Reach.h"
#include "ZR_Utils.h"

namespace {

/// Whether `detector` is `root` or lies inside it, through wrappers and aggregators.
bool holds(const BaseDetector* root, const BaseDetector* detector) {
    return ZR::reaches(root, detector, [](const BaseDetector& current, const auto& visit) {
        if (const auto* wrapper = dynamic_cast<const BaseDetectorWrapper*>(&current)) {
            visit(wrapper->detector().get());
        }
        if (const auto* aggregator = dynamic_cast<const BaseDetectorAggregator*>(&current)) {
            for (const ZR::SharedPtr<BaseDetector>& member : aggregator->detectors()) {
                visit(member.get());
            }
        }
    });
}

const void* address(const BaseDetector* detector) {
    return detector;
}

}  // namespace

ZR::Rect BaseDetector::getDataRoi(const DetectorData&, const ZR::DetectRegion&) {
    return {};
}

std::string BaseDetector::name() {
    return ZR::toStr(static_cast<const void*>(this));
}

void BaseDetectorWrapper::setDetector(BaseDetector* detector) {
    // A second owner of the present detector, or of this wrapper, would delete it twice.
    if (detector == detector_.get()) {
        return;
    }
    ZR_ASSERT(detector != this, "the detector is the wrapper "
                                    << address(this) << ": it cannot be its inner detector");
    setDetector(ZR::SharedPtr<BaseDetector>(detector));
}

void BaseDetectorWrapper::setDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    ZR_ASSERT(!holds(detector.get(), this),
              "the detector " << address(detector.get()) << " holds the wrapper " << address(this)
                              << ": it cannot be its inner detector");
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
    // Before the pointer is taken over: this aggregator has an owner, which would delete it twice.
    ZR_ASSERT(detector != this, "the detector is the aggregator "
                                    << address(this) << ": it cannot be one of its members");
    addDetector(ZR::SharedPtr<BaseDetector>(detector));
}

void BaseDetectorAggregator::addDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    ZR_ASSERT_NOT_NULL(detector);
    ZR_ASSERT(!holds(detector.get(), this),
              "the detector " << address(detector.get()) << " holds the aggregator "
                              << address(this) << ": it cannot be one of its members");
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
