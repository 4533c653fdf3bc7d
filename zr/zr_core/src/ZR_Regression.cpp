#include "ZR_Regression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Finite.h"
#include "ZR_OrderedSums.h"

namespace ZR {
namespace {

float predict(const float* regressors, const float* parameters, int n, int m, int sample) {
    float sum = 0;
    for (ptrdiff_t j = 0; j < m; ++j) {
        sum += parameters[j] * regressors[j * n + sample];
    }
    return sum;
}

/// Whether each regressor stands out of the span of those before it by more than the rounding of
/// floats: scaled to unit length, its distance from that span, the sine of its angle with it, is at
/// least the float epsilon. Found in double by a Cholesky factorisation of their Gram matrix, whose
/// products of floats are exact there. Regressors that floats make dependent give normal equations
/// whose inverse exists only through the rounding of their sums, and a fit of no meaning.
bool areIndependent(const float* regressors, int n, int m) {
    constexpr double MIN_SINE = std::numeric_limits<float>::epsilon();
    std::vector<double> gram(static_cast<size_t>(m) * m);
    for (ptrdiff_t i = 0; i < m; ++i) {
        for (ptrdiff_t j = 0; j <= i; ++j) {
            double sum = 0;
            for (ptrdiff_t k = 0; k < n; ++k) {
                sum += double{regressors[i * n + k]} * regressors[j * n + k];
            }
            gram[i * m + j] = sum;
        }
    }
    std::vector<double> lengths(m);
    for (ptrdiff_t i = 0; i < m; ++i) {
        lengths[i] = std::sqrt(gram[i * m + i]);
        if (!(lengths[i] > 0 && std::isfinite(lengths[i]))) {
            return false;
        }
    }
    // The lower triangle of the factor of the Gram matrix of the unit regressors, in place.
    for (ptrdiff_t k = 0; k < m; ++k) {
        for (ptrdiff_t i = k; i < m; ++i) {
            double value = gram[i * m + k] / (lengths[i] * lengths[k]);
            for (ptrdiff_t l = 0; l < k; ++l) {
                value -= gram[i * m + l] * gram[k * m + l];
            }
            if (i == k) {
                if (!(value >= MIN_SINE * MIN_SINE)) {
                    return false;
                }
                value = std::sqrt(value);
            } else {
                value /= gram[k * m + k];
            }
            gram[i * m + k] = value;
        }
    }
    return true;
}

}  // namespace

float computeR2(const float* regressors, const float* response, const float* parameters, int n,
                int m) {
    if (n < 1) {
        return 0;
    }
    const float mean = orderedSum(response, n) / static_cast<float>(n);
    float total = 0;
    float explained = 0;
    for (int k = 0; k < n; ++k) {
        const float fitted = predict(regressors, parameters, n, m, k);
        total += (response[k] - mean) * (response[k] - mean);
        explained += (fitted - mean) * (fitted - mean);
    }
    return total == 0 ? 0 : explained / total;
}

float regression(const float* regressors, const float* response, float* parameters, int n, int m) {
    ZR_ASSERT_GE(m, 1);
    n = std::max(n, 0);
    Matrix normal(Size(m, m));
    Matrix moments(Size(1, m));
    for (ptrdiff_t i = 0; i < m; ++i) {
        for (ptrdiff_t j = i; j < m; ++j) {
            normal.row(i)[j] = normal.row(j)[i] =
                orderedDot(regressors + i * n, regressors + j * n, n);
        }
        moments[i] = orderedDot(regressors + i * n, response, n);
    }
    Matrix inverse;
    const bool status = Matrix::invert(normal, inverse) && areIndependent(regressors, n, m);
    ZR_ASSERT(status, "matrix inversion failed: " << normal);
    std::vector<float> solution(m);
    for (int i = 0; i < m; ++i) {
        solution[i] = orderedDot(inverse.row(i), moments.data(), m);
    }
    ZR_ASSERT(detail::allFinite(solution.data(), m),
              "the fitted parameters are not finite; the moments are " << moments);
    std::copy(solution.begin(), solution.end(), parameters);
    return computeR2(regressors, response, parameters, n, m);
}

float linearRegressionMat(const Matrix& regressors, const Matrix& responce, Matrix& parameters) {
    ZR_ASSERT(!regressors.isEmpty(), "Matrix doesn't exist");
    ZR_ASSERT(!responce.isEmpty(), "Matrix doesn't exist");
    ZR_CHECK_DISTINCT(regressors, parameters);
    ZR_CHECK_DISTINCT(responce, parameters);
    ZR_ASSERT(regressors.size().width == responce.size().height,
              "Nomber responce is not agreement to regressors size");
    ZR_ASSERT_EQ(responce.size().width, 1);
    parameters.create(Size(1, regressors.size().height));

    Matrix inverse;
    XXT(regressors, inverse);
    Matrix solution;
    if (Matrix::invert(inverse, inverse) &&
        areIndependent(regressors.data(), regressors.size().width, regressors.size().height)) {
        solution = inverse * regressors * responce;
    }
    if (solution.isEmpty() || !detail::allFinite(solution.data(), solution.size().height)) {
        parameters.zero();
        return 0;
    }
    parameters = solution;
    return computeR2(regressors.data(), responce.data(), parameters.data(), responce.size().height,
                     parameters.size().height);
}

void drawRegression(Image& image, const float* regressors, const float* response, float* parameters,
                    int n, int m, float hStep, float vScale) {
    constexpr int DOT_SIZE = 2;
    ZR_ASSERT(isColor(image.colorMode()), "image must be color");
    ZR_ASSERT_GE(n, 0);
    const auto height = static_cast<float>(image.height());
    const float offset = vScale * parameters[0] - height / 2;
    const auto plot = [&](const Color& color, auto valueAt) {
        Point previous;
        for (int k = 0; k < n; ++k) {
            const Point point = truncated(
                PointF(hStep * static_cast<float>(k), offset + (height - vScale * valueAt(k))));
            if (k > 0) {
                drawLine(image, previous, point, color);
            }
            drawPoint(image, point, color, DOT_SIZE);
            previous = point;
        }
    };
    plot(Color::RED, [&](int k) { return response[k]; });
    plot(Color::GREEN, [&](int k) { return predict(regressors, parameters, n, m, k); });
}

}  // namespace ZR
