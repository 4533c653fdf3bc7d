#include "BaseDetector.h"

#include "ZR_Reach.h"
#include "ZR_Utils.h"

namespace {

/// Whether `detector` is `root` or lies inside it, through wrappers and aggregators.
bool holds(const BaseDetector* root, const BaseDetector* detector) {
    return ZR::reaches(root, detector, [](const BaseDetector& current, const auto& visit) {
        current.forEachHeld(visit);
    });
}

const void* address(const BaseDetector* detector) {
    return detector;
}

/// A wrapper's inner detector that is the wrapper or holds it would make a circle.
void checkInner(const BaseDetectorWrapper* wrapper, const BaseDetector* detector) {
    ZR_ASSERT(detector != wrapper, "the detector is the wrapper "
                                       << address(wrapper) << ": it cannot be its inner detector");
    ZR_ASSERT(!holds(detector, wrapper),
              "the detector " << address(detector) << " holds the wrapper " << address(wrapper)
                              << ": it cannot be its inner detector");
}

/// A raw pointer that `owner` already holds has an owner: a second one would delete it twice.
void checkNotHeld(const BaseDetector* owner, const BaseDetector* detector) {
    ZR_ASSERT(!holds(owner, detector), "the detector " << address(detector) << " is held by "
                                                       << address(owner)
                                                       << " already: it cannot be taken over");
}

void checkMember(const BaseDetectorAggregator* aggregator, const BaseDetector* detector) {
    ZR_ASSERT_NOT_NULL(detector);
    ZR_ASSERT(detector != aggregator, "the detector is the aggregator "
                                          << address(aggregator)
                                          << ": it cannot be one of its members");
    ZR_ASSERT(!holds(detector, aggregator),
              "the detector " << address(detector) << " holds the aggregator "
                              << address(aggregator) << ": it cannot be one of its members");
}

}  // namespace

ZR::Rect BaseDetector::getDataRoi(const DetectorData&, const ZR::DetectRegion&) {
    return {};
}

std::string BaseDetector::name() {
    return ZR::toStr(static_cast<const void*>(this));
}

void BaseDetector::forEachHeld(const std::function<void(const BaseDetector*)>&) const {}

void BaseDetectorWrapper::setDetector(BaseDetector* detector) {
    // A second owner of the present detector would delete it twice.
    if (detector == detector_.get()) {
        return;
    }
    // Before the pointer is taken over: a refused one stays with the caller, and may be this
    // wrapper's owner, or this wrapper.
    checkInner(this, detector);
    checkNotHeld(this, detector);
    detector_ = ZR::SharedPtr<BaseDetector>(detector);
}

void BaseDetectorWrapper::setDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    checkInner(this, detector.get());
    detector_ = detector;
}

ZR::Rect BaseDetectorWrapper::getDataRoi(const DetectorData& data, const ZR::DetectRegion& region) {
    return inner().getDataRoi(data, region);
}

void BaseDetectorWrapper::reset() {
    inner().reset();
}

void BaseDetectorWrapper::forEachHeld(const std::function<void(const BaseDetector*)>& visit) const {
    visit(detector_.get());
}

BaseDetector& BaseDetectorWrapper::inner() const {
    ZR_ASSERT_NOT_NULL(detector_);
    return *detector_;
}

void BaseDetectorAggregator::addDetector(BaseDetector* detector) {
    // Before the pointer is taken over: a refused one stays with the caller, and may be this
    // aggregator's owner, or this aggregator.
    checkMember(this, detector);
    checkNotHeld(this, detector);
    detectors_.push_back(ZR::SharedPtr<BaseDetector>(detector));
}

void BaseDetectorAggregator::addDetector(const ZR::SharedPtr<BaseDetector>& detector) {
    checkMember(this, detector.get());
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

void BaseDetectorAggregator::forEachHeld(
    const std::function<void(const BaseDetector*)>& visit) const {
    for (const ZR::SharedPtr<BaseDetector>& member : detectors_) {
        visit(member.get());
    }
}

void BaseDetectorAggregator::reset() {
    for (const ZR::SharedPtr<BaseDetector>& detector : detectors_) {
        detector->reset();
    }
}
