#pragma once

#include "ZR_ObjectLocation.h"
#include "ZR_States.h"

namespace ZR {

ZR_STATE_TAG(LocationState);
/// Where an object is: what detectors report and trackers refine.
using LocationState = InheritedState<ObjectLocation, _LocationState>;

}  // namespace ZR
