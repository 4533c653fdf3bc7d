#pragma once

#include "ZR_Image.h"
#include "ZR_Matrix.h"

// Least squares over `n` samples and `m` regressors, without an implied intercept. Regressor j of
// sample k is `regressors[j * n + k]`.

namespace ZR {

/// The explained over the total sum of squares, which can exceed 1; 0 for a flat response. Summed
/// in double, as float sums lose the spread of a response far from 0.
float computeR2(const float* regressors, const float* response, const float* parameters, int n,
                int m);

/// Writes the `m` least-squares parameters and returns their `computeR2`. The parameters are found
/// in double by a Householder factorisation of the regressors, each scaled by a power of two, and
/// then rounded to floats; the float normal equations would lose every digit of many fits in pixel
/// coordinates. Asserts, leaving `parameters` as they were:
/// - "matrix inversion failed" on regressors that are not finite, fewer samples than regressors,
///   or regressors dependent up to float rounding: taken at unit length, each the farthest from
///   the span of those taken before it, one that stands within a sine of the float epsilon of it;
/// - "not finite" on a response or parameters that are not finite;
/// - "the parameters rounded to floats lose the fit" where they move the fitted values by more
///   than 1 % of the response's span (of its magnitude where all its values are equal), or the fit
///   quality by more than 0.01, from those of the answer in double.
float regression(const float* regressors, const float* response, float* parameters, int n, int m);

/// The same fit with `m` rows of regressors and a response of one column, whose sizes are checked
/// before `parameters` is touched. Where `regression` would assert on the data, it gives zeros and
/// returns 0.
float linearRegressionMat(const Matrix& regressors, const Matrix& responce, Matrix& parameters);

/// Plots the response in red and the fit in green on a colour image, `hStep` columns a sample and
/// `vScale` rows a unit, with the first parameter on the middle row.
void drawRegression(Image& image, const float* regressors, const float* response, float* parameters,
                    int n, int m, float hStep, float vScale);

}  // namespace ZR
