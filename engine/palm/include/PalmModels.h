#pragma once

#include "ClassifierRing.h"
#include "NNDetector.h"
#include "PatternDetector.h"

// The trained models, defined in generated/ and described in MODEL_CARD.md. Each is built on its
// first use and lives until the library is unloaded. They serve one thread at a time.

/// The ring "palm": cascades for open palms with the thumb on the right, at -30, 0 and 30 degrees.
extern "C" ClassifierRing* ada__ada_staticPalm_2014_12_05__17_40_12();

/// A detector of that ring for both hands. Callers whose arguments print alike share one.
ZR::SharedPtr<BaseDetector> ada__ada_staticPalm_2014_12_05__17_40_12(
    const PatternDetector::Parameters& parameters, const ZR::AngleRange& angleRange);
/// The same for -30 to 30 degrees.
ZR::SharedPtr<BaseDetector> ada__ada_staticPalm_2014_12_05__17_40_12(
    const PatternDetector::Parameters& parameters);

// The verifiers give two scores, "other" and "palm", for an upright MONO patch with the thumb on
// the right. The pointers do not own them, and a copy shares their layers.

/// The first, for patches of 35 x 33 pixels.
ZR::SharedPtr<NnDetector> palm_verifier__iter_250000();
extern "C" void palm_verifier__iter_250000(NnDetector& detector);

/// The second, for patches of 50 x 60 pixels.
ZR::SharedPtr<NnDetector> palm_verifier_iter_100000();
extern "C" void palm_verifier_iter_100000(NnDetector& detector);
