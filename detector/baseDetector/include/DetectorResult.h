#pragma once

#include <string>

#include "ZR_LocationState.h"
#include "ZR_Math.h"
#include "ZR_SharedPtr.h"

/// What the detectors of a chain hand from one to the next.
struct DetectorResult {
    bool found = false;
    /// Of the object; empty when there is none.
    std::string name;
    ZR::LocationState location;
    int tag = 0;
    float score = ZR::maxValue<float>();
    ZR::SharedPtr<DetectorResult> subResult;

    DetectorResult() = default;
    explicit DetectorResult(bool found) : found(found) {}
    explicit DetectorResult(const std::string& name) : name(name) {}
    /// Without this one a literal would be taken for `found`.
    explicit DetectorResult(const char* name) : name(name) {}
    explicit DetectorResult(const ZR::LocationState& location) : location(location) {}
    DetectorResult(const std::string& name, const ZR::LocationState& location)
        : name(name), location(location) {}

    /// Everything but `subResult`.
    void reset() {
        found = false;
        name.clear();
        location.reset();
        tag = 0;
        score = ZR::maxValue<float>();
    }
};
