#pragma once

#include <string>
#include <vector>

#include "ZR_BasePoint.h"
#include "ZR_BaseRect.h"

constexpr const char* PALM_GESTURE = "palm";
constexpr const char* MOVING_GESTURE = "MOVING";

/// The outcome of one frame, as the `HOX_Get` functions hand it out. The palm engine leaves
/// `points`, `flipState` and `clickEvent` cleared.
struct HoxResultData {
    std::string gesture;
    /// In pixels of the whole frame.
    ZR::Rect rect;
    std::vector<ZR::Point3dF> points;
    int flipState = 0;
    float score = 0;
    bool clickEvent = false;
    /// Degrees.
    int angle = 0;

    void clear();
};

// Exported under these plain names, which are too common for a public header.
extern "C" {

extern HoxResultData hoxResultData;

/// The same as `HOX_GetGestureInt`.
int GetGesture();

}  // extern "C"
