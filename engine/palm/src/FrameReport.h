#pragma once

#include "DetectorResult.h"

/// Turns the detector's result, in pixels of the region of interest, into `hoxResultData`: holds it
/// back after a report, smooths it and maps it into the frame. Call it once for each searched
/// frame.
void reportResult(const DetectorResult& result);
