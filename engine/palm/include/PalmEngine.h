#pragma once

#include "HoxResultData.h"
#include "KetrelDetector.h"
#include "ZR_History.h"

// The state behind the `HOX_` functions. It is exported under these plain names, for `dlsym`; they
// are too common for a public header.
extern "C" {

extern KetrelDetector ketrelDetector;

/// The recent roll angles that the accelerometer gave, in radians.
extern ZR::History<float> angleHist;
/// The last sample, and the one that the last motion test saw.
extern ZR::Point3dF cameraAccel;
extern ZR::Point3dF cameraLastAccel;
/// The running mean of the distance between those two.
extern float averageSpeed;
/// The roll in radians.
extern float cameraAngle;

/// In degrees.
extern int fovAngle;
extern int minDistance;
extern int maxDistance;

/// Empty until `HOX_Init`, and after `HOX_Release`.
extern ZR::Size frameSize;
extern ZR::Rect roi;
extern bool isFlip;

/// Views of the host's frame; they are read only during `HOX_ProcessFrame`.
extern ZR::Image inputFrame;
extern ZR::Image inputFrameRoi;
extern DetectorData data;

/// Steadies a report's rectangle against `previousLocationState`. Only a host can turn it on.
extern bool useSmoothing;
extern ZR::LocationState previousLocationState;

}  // extern "C"

/// Takes one frame's step of the motion test; true while the camera moves.
bool checkIsMoving();

/// Asserts on a value of the parameter text that `HOX_SetParameters` would refuse whatever the
/// other values are; the pair of distances is checked only there.
void checkCameraParameters(const char* parameters);
