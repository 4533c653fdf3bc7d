#pragma once

#include "ZR_Image.h"
#include "ZR_Matrix.h"

// Least squares over `n` samples and `m` regressors, without an implied intercept. Regressor j of
// sample k is `regressors[j * n + k]`.

namespace ZR {

/// The explained over the total sum of squares, which can exceed 1; 0 for a flat response.
float computeR2(const float* regressors, const float* response, const float* parameters, int n,
                int m);

/// Writes the `m` parameters and returns their `computeR2`. Asserts, leaving `parameters` as they
/// were, on a system that `Matrix::invert` refuses (singular or not finite), on regressors that are
/// dependent up to float rounding (one of them, at unit length, within a sine of the float epsilon
/// of the span of those before it) or a fit that is not finite.
float regression(const float* regressors, const float* response, float* parameters, int n, int m);

/// The same with `m` rows of regressors and a response of one column, whose sizes are checked
/// before `parameters` is touched. A system without a finite fit, or of dependent regressors, gives
/// zeros and 0.
float linearRegressionMat(const Matrix& regressors, const Matrix& responce, Matrix& parameters);

/// Plots the response in red and the fit in green on a colour image, `hStep` columns a sample and
/// `vScale` rows a unit, with the first parameter on the middle row.
void drawRegression(Image& image, const float* regressors, const float* response, float* parameters,
                    int n, int m, float hStep, float vScale);

}  // namespace ZR
