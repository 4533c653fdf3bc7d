#pragma once

#include <vector>

#include "ZR_BasePoint.h"
#include "ZR_States.h"

namespace ZR {

ZR_STATE_TAG(ScoreState);
/// How sure the last tracker was, on the scale of its mode.
using ScoreState = NumericState<float, _ScoreState>;

ZR_STATE_TAG(SkeletonState);
/// The joints of a hand in image coordinates.
using SkeletonState = InheritedState<std::vector<PointF>, _SkeletonState>;

ZR_STATE_TAG(ScoresState);
/// A score for each joint.
using ScoresState = InheritedState<std::vector<float>, _ScoresState>;

}  // namespace ZR
