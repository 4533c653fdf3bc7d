#pragma once

#include "PatternDetector.h"

/// How the engine scans with the ring. The trainer scans alike: retrain after a change.
inline PatternDetector::Parameters palmScanParameters() {
    constexpr int STEP = 2;
    constexpr int MIN_NEIGHBOURS = 1;
    constexpr float GROUPING_EPS = 0.2f;
    return {STEP, MIN_NEIGHBOURS, GROUPING_EPS, ZR::RangeF()};
}
