#pragma once

#include "ZR_StateAggregator.h"

namespace ZR {

/// A detector that takes its input from states and leaves its output in them. Not to be confused
/// with `::BaseDetector`, which works on a frame's `DetectorData`.
class BaseDetector {
public:
    virtual ~BaseDetector() = default;

    virtual void detect(SharedPtr<StateAggregator>& states) = 0;
};

}  // namespace ZR
