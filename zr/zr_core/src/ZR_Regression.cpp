#include "ZR_Regression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Finite.h"
#include "ZR_OrderedSums.h"
#include "ZR_RegressionDetail.h"

namespace ZR {
namespace {

/// A regressor is dependent on the others when, at unit length, it stands from their span by less
/// than the float epsilon: twice what rounding each element to float, at most half an ulp, moves a
/// unit vector. Regressors that are combinations of others but for a rounded product and a rounded
/// sum, such as (1, x, 2 + 3x), stand at most 4.9e-8 from the span (measured on 360 of them).
/// Polynomial regressors in pixel coordinates stand as close where their degree is high for their
/// range; there the floats cannot tell them from those, and they are refused alike.
constexpr double MIN_SINE = std::numeric_limits<float>::epsilon();

/// How far the float parameters may move the fitted values from those of the answer in double, as
/// a share of the response's span (of its magnitude where it has no span), and the fit quality
/// from its own: a fit off by more than 1 % is wrong. Where a float answer holds it stands far
/// closer: 3e-4 for a quadratic on the 10 x 10 window at (600, 400) in pixel coordinates.
constexpr double FIT_TOLERANCE = 0.01;

/// `OVERFLOWS`: the answer in double is finite, but some parameter lies beyond the floats.
enum class Outcome { FITTED, DEPENDENT, NOT_FINITE, OVERFLOWS, LOST_IN_FLOAT };

struct Fit {
    Outcome outcome = Outcome::FITTED;
    std::vector<float> parameters;
    float quality = 0;
    /// How far the float parameters stand from the answer in double: the largest distance of their
    /// fitted values from its fitted values, beside the response's span, and its fit quality.
    double drift = 0;
    double span = 0;
    double answerQuality = 0;
};

Fit refusal(Outcome outcome) {
    Fit fit;
    fit.outcome = outcome;
    return fit;
}

float predict(const float* regressors, const float* parameters, int n, int m, int sample) {
    float sum = 0;
    for (ptrdiff_t j = 0; j < m; ++j) {
        sum += parameters[j] * regressors[j * n + sample];
    }
    return sum;
}

/// The least-squares parameters in double by a Householder factorisation, QR, of the regressors
/// with column pivoting, or none where the regressors are dependent. Each regressor is scaled by a
/// power of two to a length in [0.5, 1), which is exact, so that the answer and the decision do not
/// depend on the units of any one of them.
class LeastSquares {
public:
    LeastSquares(const float* regressors, const float* response, int n, int m)
        : n_(n), m_(m), columns_(static_cast<size_t>(n) * m), rhs_(response, response + n) {
        order_.resize(m);
        std::iota(order_.begin(), order_.end(), 0);
        lengths_.resize(m);
        scales_.resize(m);
        for (int j = 0; j < m; ++j) {
            const float* regressor = regressors + static_cast<ptrdiff_t>(j) * n;
            double* column = this->column(j);
            const double length = std::sqrt(sumOfSquares(regressor, 0, n));
            int exponent = 0;
            std::frexp(length, &exponent);
            scales_[j] = std::ldexp(1.0, -exponent);
            lengths_[j] = length * scales_[j];
            std::transform(regressor, regressor + n, column,
                           [&](float value) { return value * scales_[j]; });
        }
    }

    /// Empty where a regressor is zero, or stands from the span of the others by less than
    /// `MIN_SINE` of its length.
    std::vector<double> solve() {
        diagonal_.resize(m_);
        for (int step = 0; step < m_; ++step) {
            if (!(takeBestColumn(step) >= MIN_SINE)) {
                return {};
            }
            reflect(step);
        }
        return backSubstitute();
    }

private:
    double* column(int j) { return columns_.data() + static_cast<ptrdiff_t>(j) * n_; }

    template <typename T>
    static double sumOfSquares(const T* values, int begin, int end) {
        double sum = 0;
        for (ptrdiff_t k = begin; k < end; ++k) {
            sum += double{values[k]} * values[k];
        }
        return sum;
    }

    /// Moves to `step` the column that stands farthest from the span of those before it, relative
    /// to its length, and returns that sine.
    double takeBestColumn(int step) {
        int best = step;
        double bestSine = -1;
        for (int j = step; j < m_; ++j) {
            const double sine = std::sqrt(sumOfSquares(column(j), step, n_)) / lengths_[j];
            if (sine > bestSine) {
                bestSine = sine;
                best = j;
            }
        }
        if (best != step) {
            std::swap_ranges(column(step), column(step) + n_, column(best));
            std::swap(order_[step], order_[best]);
            std::swap(lengths_[step], lengths_[best]);
        }
        return bestSine;
    }

    /// Reflects the rows from `step` on so that column `step` is zero below its diagonal.
    void reflect(int step) {
        double* v = column(step);
        const double norm = std::sqrt(sumOfSquares(v, step, n_));
        const double alpha = v[step] > 0 ? -norm : norm;
        v[step] -= alpha;
        const double vv = norm * (norm + std::abs(v[step] + alpha)) * 2;
        const auto apply = [&](double* target) {
            double dot = 0;
            for (ptrdiff_t k = step; k < n_; ++k) {
                dot += v[k] * target[k];
            }
            const double factor = 2 * dot / vv;
            for (ptrdiff_t k = step; k < n_; ++k) {
                target[k] -= factor * v[k];
            }
        };
        for (int j = step + 1; j < m_; ++j) {
            apply(column(j));
        }
        apply(rhs_.data());
        diagonal_[step] = alpha;
    }

    /// Solves R q = Qᵀ y, then undoes the pivoting and the scaling.
    std::vector<double> backSubstitute() {
        std::vector<double> scaled(m_);
        for (int i = m_ - 1; i >= 0; --i) {
            double sum = rhs_[i];
            for (int j = i + 1; j < m_; ++j) {
                sum -= column(j)[i] * scaled[j];
            }
            scaled[i] = sum / diagonal_[i];
        }
        std::vector<double> parameters(m_);
        for (int i = 0; i < m_; ++i) {
            parameters[order_[i]] = scaled[i] * scales_[order_[i]];
        }
        return parameters;
    }

    int n_;
    int m_;
    std::vector<double> columns_;
    std::vector<double> rhs_;
    std::vector<int> order_;
    std::vector<double> lengths_;
    std::vector<double> scales_;
    std::vector<double> diagonal_;
};

std::vector<double> fittedValues(const float* regressors, const double* parameters, int n, int m) {
    std::vector<double> fitted(n);
    for (ptrdiff_t j = 0; j < m; ++j) {
        for (ptrdiff_t k = 0; k < n; ++k) {
            fitted[k] += parameters[j] * regressors[j * n + k];
        }
    }
    return fitted;
}

/// The explained over the total sum of squares, in double.
double quality(const float* response, const std::vector<double>& fitted) {
    const auto n = static_cast<ptrdiff_t>(fitted.size());
    double mean = 0;
    for (ptrdiff_t k = 0; k < n; ++k) {
        mean += response[k];
    }
    mean /= static_cast<double>(n);
    double total = 0;
    double explained = 0;
    for (ptrdiff_t k = 0; k < n; ++k) {
        total += (response[k] - mean) * (response[k] - mean);
        explained += (fitted[k] - mean) * (fitted[k] - mean);
    }
    return total == 0 ? 0 : explained / total;
}

/// Rounds the answer in double to floats and keeps them only where their fitted values stay
/// within `FIT_TOLERANCE` of the response's span (of its magnitude where all its values are equal)
/// of those of the answer, and their fit quality within `FIT_TOLERANCE` of its quality. Where the
/// regressors nearly cancel, the answer rounded keeps no digit of the fit; so too where floats keep
/// the response to a few steps, whose rounded fit reports a quality of 0.99 for one of 0.9.
Fit roundAnswer(const float* regressors, const float* response, const std::vector<double>& answer,
                int n, int m) {
    Fit fit;
    fit.parameters.assign(answer.begin(), answer.end());
    if (!detail::allFinite(fit.parameters.data(), m)) {
        return refusal(Outcome::OVERFLOWS);
    }
    const std::vector<double> rounded(fit.parameters.begin(), fit.parameters.end());
    const std::vector<double> fitted = fittedValues(regressors, answer.data(), n, m);
    const std::vector<double> roundedFitted = fittedValues(regressors, rounded.data(), n, m);
    for (int k = 0; k < n; ++k) {
        fit.drift = std::max(fit.drift, std::abs(roundedFitted[k] - fitted[k]));
    }
    fit.quality = static_cast<float>(quality(response, roundedFitted));
    fit.answerQuality = quality(response, fitted);
    const auto [lowest, highest] = std::minmax_element(response, response + n);
    fit.span = double{*highest} - *lowest;
    // Beside no span every drift is large: a constant response, or a single sample, is held to its
    // magnitude, which a rounded parameter moves by a few ulps where the answer is fine.
    const double yardstick =
        fit.span > 0 ? fit.span : std::max(std::abs(double{*lowest}), std::abs(double{*highest}));
    const bool holds = fit.drift <= FIT_TOLERANCE * yardstick &&
                       std::abs(fit.quality - fit.answerQuality) <= FIT_TOLERANCE;
    fit.outcome = holds ? Outcome::FITTED : Outcome::LOST_IN_FLOAT;
    return fit;
}

Fit fitLeastSquares(const float* regressors, const float* response, int n, int m) {
    if (n < 1 || !detail::allFinite(regressors, static_cast<int64_t>(n) * m)) {
        return refusal(Outcome::DEPENDENT);
    }
    if (!detail::allFinite(response, n)) {
        return refusal(Outcome::NOT_FINITE);
    }
    const std::vector<double> answer = LeastSquares(regressors, response, n, m).solve();
    if (answer.empty()) {
        return refusal(Outcome::DEPENDENT);
    }
    return roundAnswer(regressors, response, answer, n, m);
}

/// The float normal equations, which the messages of a refusal show.
std::pair<Matrix, Matrix> normalEquations(const float* regressors, const float* response, int n,
                                          int m) {
    Matrix normal(Size(m, m));
    Matrix moments(Size(1, m));
    for (ptrdiff_t i = 0; i < m; ++i) {
        for (ptrdiff_t j = i; j < m; ++j) {
            normal.row(i)[j] = normal.row(j)[i] =
                orderedDot(regressors + i * n, regressors + j * n, n);
        }
        moments[i] = orderedDot(regressors + i * n, response, n);
    }
    return {normal, moments};
}

/// Writes the parameters and returns their quality; where floats cannot hold the fit, because a
/// parameter lies beyond them or the rounded parameters lose it, asserts when `lossFails` and
/// otherwise returns none, leaving `parameters` as they were.
std::optional<float> writeFit(const float* regressors, const float* response, float* parameters,
                              int n, int m, bool lossFails) {
    ZR_ASSERT_GE(m, 1);
    n = std::max(n, 0);
    const Fit fit = fitLeastSquares(regressors, response, n, m);
    const bool floatsLoseIt =
        fit.outcome == Outcome::OVERFLOWS || fit.outcome == Outcome::LOST_IN_FLOAT;
    if (floatsLoseIt && !lossFails) {
        return std::nullopt;
    }
    if (fit.outcome != Outcome::FITTED) {
        const auto [normal, moments] = normalEquations(regressors, response, n, m);
        ZR_ASSERT(fit.outcome != Outcome::DEPENDENT, "matrix inversion failed: " << normal);
        ZR_ASSERT(fit.outcome != Outcome::NOT_FINITE && fit.outcome != Outcome::OVERFLOWS,
                  "the fitted parameters are not finite; the moments are " << moments);
        ZR_ASSERT(fit.outcome != Outcome::LOST_IN_FLOAT,
                  "the parameters rounded to floats lose the fit: their fitted values stand "
                      << fit.drift << " from the answer's, where the response spans " << fit.span
                      << ", and their fit quality is " << fit.quality << " for its "
                      << fit.answerQuality);
    }
    std::copy(fit.parameters.begin(), fit.parameters.end(), parameters);
    return fit.quality;
}

}  // namespace

float computeR2(const float* regressors, const float* response, const float* parameters, int n,
                int m) {
    if (n < 1) {
        return 0;
    }
    const std::vector<double> widened(parameters, parameters + std::max(m, 0));
    return static_cast<float>(quality(response, fittedValues(regressors, widened.data(), n, m)));
}

namespace detail {

std::optional<float> regressionHeldInFloats(const float* regressors, const float* response,
                                            float* parameters, int n, int m) {
    return writeFit(regressors, response, parameters, n, m, false);
}

}  // namespace detail

float regression(const float* regressors, const float* response, float* parameters, int n, int m) {
    return *writeFit(regressors, response, parameters, n, m, true);
}

float linearRegressionMat(const Matrix& regressors, const Matrix& responce, Matrix& parameters) {
    ZR_ASSERT(!regressors.isEmpty(), "Matrix doesn't exist");
    ZR_ASSERT(!responce.isEmpty(), "Matrix doesn't exist");
    ZR_CHECK_DISTINCT(regressors, parameters);
    ZR_CHECK_DISTINCT(responce, parameters);
    ZR_ASSERT(regressors.size().width == responce.size().height,
              "Nomber responce is not agreement to regressors size");
    ZR_ASSERT_EQ(responce.size().width, 1);
    const int m = regressors.size().height;
    parameters.create(Size(1, m));
    const Fit fit = fitLeastSquares(regressors.data(), responce.data(), responce.size().height, m);
    if (fit.outcome != Outcome::FITTED) {
        parameters.zero();
        return 0;
    }
    std::copy(fit.parameters.begin(), fit.parameters.end(), parameters.data());
    return fit.quality;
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
