#pragma once

#include "PatternDetector.h"

// How the engine looks at a frame. The trainer takes these values from here (palm_trainer
// constants) and renders and calibrates alike: retrain after a change.

/// The working image is this much wider than the turned frame.
constexpr float PALM_WORK_WIDTH_FACTOR = 1.4f;
/// Frame pixels per working-image pixel for a 320 x 240 frame with the default camera settings.
constexpr float PALM_DEFAULT_FRAME_SCALE = 1.1519f;
/// The palm probabilities above which the two verifier networks accept a candidate.
constexpr float PALM_FIRST_VERIFIER_THRESHOLD = 0.2f;
constexpr float PALM_SECOND_VERIFIER_THRESHOLD = 0.4f;

/// How the engine scans with the ring.
inline PatternDetector::Parameters palmScanParameters() {
    constexpr int STEP = 2;
    constexpr int MIN_NEIGHBOURS = 1;
    constexpr float GROUPING_EPS = 0.2f;
    return {STEP, MIN_NEIGHBOURS, GROUPING_EPS, ZR::RangeF()};
}
