#include "ZR_Regression.h"

#include <algorithm>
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
    const bool status = Matrix::invert(normal, inverse);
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
    if (Matrix::invert(inverse, inverse)) {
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
