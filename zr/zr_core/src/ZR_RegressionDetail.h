#pragma once

#include <optional>

namespace ZR {
namespace detail {

/// `regression`, but where floats cannot hold the fit, because a parameter lies beyond them or the
/// parameters rounded to floats would lose it, it returns none and leaves `parameters` as they
/// were, for a caller to whom such a fit is only a poor one. It asserts on all else that
/// `regression` asserts on, such as dependent regressors or a response that is not finite.
std::optional<float> regressionHeldInFloats(const float* regressors, const float* response,
                                            float* parameters, int n, int m);

}  // namespace detail
}  // namespace ZR
