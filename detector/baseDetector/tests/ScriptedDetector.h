#pragma once

#include <vector>

#include "BaseDetector.h"

/// Answers what the test has put in, and records what it is asked.
struct ScriptedDetector : BaseDetector {
    ZR::Rect getDataRoi(const DetectorData&, const ZR::DetectRegion&) override { return roi; }

    void detect(DetectorData&, const ZR::DetectRegion& region, DetectorResult& result) override {
        searches.push_back(region);
        result = answer;
    }

    void reset() override { ++resets; }
    std::string name() override { return "scripted"; }

    ZR::Rect roi;
    DetectorResult answer;
    std::vector<ZR::DetectRegion> searches;
    int resets = 0;
};
