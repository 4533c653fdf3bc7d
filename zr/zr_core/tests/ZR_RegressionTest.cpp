#include "ZR_Regression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Draw.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

const float ONES_AND_X[] = {1, 1, 1, 1, 0, 1, 2, 3};
const float RESPONSE[] = {5, 8, 8, 11};

struct Samples {
    std::string name;
    int n = 0;
    int m = 0;
    std::vector<float> regressors;
    std::vector<float> response;
};

/// The regressors `terms(x, y)` and the response `value(x, y)` at each point, rounded to floats.
template <typename Terms, typename Value>
Samples sampleAt(std::string name, const std::vector<std::pair<double, double>>& points,
                 Terms terms, Value value) {
    Samples samples;
    samples.name = std::move(name);
    samples.n = static_cast<int>(points.size());
    samples.m = static_cast<int>(terms(0.0, 0.0).size());
    samples.regressors.resize(static_cast<size_t>(samples.n) * samples.m);
    for (int k = 0; k < samples.n; ++k) {
        const auto [x, y] = points[k];
        const std::vector<double> values = terms(x, y);
        for (int j = 0; j < samples.m; ++j) {
            samples.regressors[static_cast<size_t>(j) * samples.n + k] =
                static_cast<float>(values[j]);
        }
        samples.response.push_back(static_cast<float>(value(x, y)));
    }
    return samples;
}

std::vector<std::pair<double, double>> columns(int first, int last, int step) {
    std::vector<std::pair<double, double>> points;
    for (int x = first; x <= last; x += step) {
        points.emplace_back(x, 0);
    }
    return points;
}

/// The largest distance of the fitted values of `parameters`, found in double, from the response,
/// as a share of the response's span, or of its magnitude where all its values are equal.
double misfit(const Samples& samples, const float* parameters) {
    const auto [lowest, highest] =
        std::minmax_element(samples.response.begin(), samples.response.end());
    const double span = *highest - *lowest;
    double largest = 0;
    for (int k = 0; k < samples.n; ++k) {
        double fitted = 0;
        for (int j = 0; j < samples.m; ++j) {
            fitted +=
                double{parameters[j]} * samples.regressors[static_cast<size_t>(j) * samples.n + k];
        }
        largest = std::max(largest, std::abs(fitted - samples.response[k]));
    }
    return largest / (span > 0 ? span : std::abs(*highest));
}

TEST(Regression, BothFormsFitALine) {
    float line[2];
    EXPECT_NEAR(regression(ONES_AND_X, RESPONSE, line, 4, 2), 0.9f, 1e-5);
    EXPECT_TRUE(isNear({line[0], line[1]}, {5.3f, 1.8f}));

    Matrix parameters;
    EXPECT_NEAR(linearRegressionMat({Size(4, 2), ONES_AND_X}, {Size(1, 4), RESPONSE}, parameters),
                0.9f, 1e-5);
    EXPECT_TRUE(isNear(parameters, {5.3f, 1.8f}));
    EXPECT_EQ(computeR2(ONES_AND_X, ONES_AND_X, line, 4, 2), 0);
}

TEST(Regression, ASingularSystemIsNoPerfectFit) {
    float line[2];
    Matrix parameters;
    EXPECT_ASSERTION(regression(ONES_AND_X, RESPONSE, line, 2, 2),
                     "matrix inversion failed: Matrix(");
    EXPECT_ASSERTION(regression(ONES_AND_X, RESPONSE, line, 4, 0), "(m) >= (1)");
    EXPECT_EQ(linearRegressionMat({Size(2, 2), ONES_AND_X}, {Size(1, 2), RESPONSE}, parameters), 0);
    EXPECT_EQ(PointF(parameters), PointF(0, 0));
    parameters = Matrix(7.f);
    EXPECT_ASSERTION(
        linearRegressionMat({Size(4, 2), ONES_AND_X}, {Size(1, 3), RESPONSE}, parameters),
        "Nomber responce");
    EXPECT_EQ(toStr(parameters), toStr(Matrix(7.f)));
    EXPECT_ASSERTION(
        linearRegressionMat({Size(2, 2), ONES_AND_X}, {Size(2, 2), RESPONSE}, parameters),
        "2 != 1");
}

TEST(Regression, RefusesWhatIsNotFiniteAndFitsTinyValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float withInfinity[] = {1, std::numeric_limits<float>::infinity(), 3};
    const float withNan[] = {1, nan, 3};
    const float line[] = {1, 2, 3};
    const float tinyLine[] = {1e-30f, 2e-30f, 3e-30f};
    const float hugeLine[] = {1e30f, 2e30f, 3e30f};
    struct Case {
        const float* regressors;
        const float* response;
        const char* message;
    };
    const Case cases[] = {
        {withInfinity, line, "matrix inversion failed: "},
        {withNan, line, "matrix inversion failed: "},
        {line, withNan, "the fitted parameters are not finite"},
        // The answer, 1e60, lies beyond floats.
        {tinyLine, hugeLine, "the fitted parameters are not finite"},
    };
    for (const Case& c : cases) {
        float parameter = 7;
        EXPECT_ASSERTION(regression(c.regressors, c.response, &parameter, 3, 1), c.message);
        EXPECT_EQ(parameter, 7);
        Matrix parameters;
        EXPECT_EQ(
            linearRegressionMat({Size(3, 1), c.regressors}, {Size(1, 3), c.response}, parameters),
            0);
        EXPECT_EQ(parameters[0], 0);
    }

    // The scale of the data is no reason to refuse them.
    float tiny[8];
    std::transform(ONES_AND_X, ONES_AND_X + 8, tiny, [](float value) { return value * 1e-3f; });
    float fit[2];
    EXPECT_NEAR(regression(tiny, RESPONSE, fit, 4, 2), 0.9f, 1e-5);
    EXPECT_TRUE(isNear({fit[0] * 1e-3f, fit[1] * 1e-3f}, {5.3f, 1.8f}));
    const float huge[] = {1e20f, 2e20f, 3e20f};
    EXPECT_NEAR(regression(huge, line, fit, 3, 1), 1, 1e-6);
    EXPECT_NEAR(fit[0], 1e-20f, 1e-26f);
}

TEST(Regression, TakesTheQualityOfParametersThatCancelInPixelColumns) {
    // 1 + 2t + 3t² - 4t³ with t = (x - middle) / half over the columns, in powers of x rounded to
    // floats: their terms reach 1e4 times the response, and float sums of them lose the quality.
    for (const auto& [first, width] : {std::pair(200, 8), std::pair(400, 16), std::pair(600, 16)}) {
        const double middle = first + (width - 1) / 2.0;
        const double half = (width - 1) / 2.0;
        const double cubic[] = {1, 2, 3, -4};
        std::vector<double> inX = {cubic[3]};
        for (int j = 2; j >= 0; --j) {
            std::vector<double> product(inX.size() + 1);
            for (size_t i = 0; i < inX.size(); ++i) {
                product[i + 1] += inX[i] / half;
                product[i] -= inX[i] * middle / half;
            }
            product[0] += cubic[j];
            inX = product;
        }
        const std::vector<float> parameters(inX.begin(), inX.end());
        const Samples c = sampleAt(
            "", columns(first, first + width - 1, 1),
            [](double x, double) {
                return std::vector<double>{1, x, x * x, x * x * x};
            },
            [&](double x, double) {
                const double t = (x - middle) / half;
                return 1 + 2 * t + 3 * t * t - 4 * t * t * t;
            });
        double mean = 0;
        for (const float value : c.response) {
            mean += value;
        }
        mean /= c.n;
        double total = 0;
        double explained = 0;
        for (int k = 0; k < c.n; ++k) {
            double fitted = 0;
            for (int j = 0; j < c.m; ++j) {
                fitted += double{parameters[j]} * c.regressors[static_cast<size_t>(j) * c.n + k];
            }
            total += (c.response[k] - mean) * (c.response[k] - mean);
            explained += (fitted - mean) * (fitted - mean);
        }
        EXPECT_NEAR(computeR2(c.regressors.data(), c.response.data(), parameters.data(), c.n, c.m),
                    explained / total, 1e-5)
            << first << " + " << width;
    }
}

TEST(Regression, FitsPolynomialsInPixelColumns) {
    // y = 3 + 0.5 x + 0.001 x² at x = 0, 80, ..., 640: normal equations of entries 9 to 3e11.
    std::vector<float> powers;
    std::vector<float> response;
    for (int power = 0; power < 3; ++power) {
        for (int k = 0; k <= 8; ++k) {
            powers.push_back(std::pow(80.f * static_cast<float>(k), static_cast<float>(power)));
        }
    }
    for (int k = 0; k <= 8; ++k) {
        const float x = 80.f * static_cast<float>(k);
        response.push_back(3 + 0.5f * x + 0.001f * x * x);
    }
    float fit[3];
    EXPECT_NEAR(regression(powers.data(), response.data(), fit, 9, 3), 1, 1e-3);
    EXPECT_NEAR(fit[0], 3, 0.01);
    EXPECT_NEAR(fit[1], 0.5, 1e-4);
    EXPECT_NEAR(fit[2], 0.001, 1e-7);
    Matrix parameters;
    EXPECT_NEAR(
        linearRegressionMat({Size(9, 3), powers.data()}, {Size(1, 9), response.data()}, parameters),
        1, 1e-3);
    EXPECT_NEAR(parameters[0], 3, 0.01);
    EXPECT_NEAR(parameters[1], 0.5, 1e-4);
    EXPECT_NEAR(parameters[2], 0.001, 1e-7);

    // Quadratics and cubics over 9 to 641 columns of 0 to 640.
    for (const int terms : {3, 4}) {
        for (const int n : {9, 12, 33, 100, 321, 641}) {
            std::vector<float> regressors(static_cast<size_t>(terms) * n);
            std::vector<float> values(n);
            for (int k = 0; k < n; ++k) {
                const double x = std::round(640.0 * k / (n - 1));
                const double cubic = terms == 4 ? -2e-6 * x * x * x : 0;
                values[k] = static_cast<float>(10 - 0.3 * x + 2e-3 * x * x + cubic);
                for (int power = 0; power < terms; ++power) {
                    regressors[power * n + k] = static_cast<float>(std::pow(x, power));
                }
            }
            std::vector<float> polynomial(terms);
            const std::string where = std::to_string(terms) + " terms over " + std::to_string(n);
            EXPECT_NEAR(regression(regressors.data(), values.data(), polynomial.data(), n, terms),
                        1, 1e-3)
                << where;
            EXPECT_NEAR(linearRegressionMat({Size(n, terms), regressors.data()},
                                            {Size(1, n), values.data()}, parameters),
                        1, 1e-3)
                << where;
        }
    }
}

TEST(Regression, FitsWhatTheFloatNormalEquationsLose) {
    // Exact data in pixel coordinates, whose float answers fit to 3e-4 of the response's span.
    const Samples cases[] = {
        sampleAt(
            "a quadratic at x = 600 to 630", columns(600, 630, 1),
            [](double x, double) {
                return std::vector<double>{1, x, x * x};
            },
            [](double x, double) {
                const double t = (x - 615) / 15;
                return 1 + 2 * t + 3 * t * t;
            }),
        sampleAt(
            "a sextic at x = 0, 64, ..., 640", columns(0, 640, 64),
            [](double x, double) {
                std::vector<double> powers;
                for (int j = 0; j <= 6; ++j) {
                    powers.push_back(std::pow(x, j));
                }
                return powers;
            },
            [](double x, double) {
                double sum = 0;
                for (int j = 0; j <= 6; ++j) {
                    sum += (j + 1) * std::pow(x / 640, j);
                }
                return sum;
            }),
        sampleAt(
            "a 2-D quadratic on the 10 x 10 window at (600, 400)",
            [] {
                std::vector<std::pair<double, double>> points;
                for (int y = 400; y < 410; ++y) {
                    for (int x = 600; x < 610; ++x) {
                        points.emplace_back(x, y);
                    }
                }
                return points;
            }(),
            [](double x, double y) { return std::vector<double>{1, x, y, x * x, x * y, y * y}; },
            [](double x, double y) {
                const double a = (x - 604.5) / 1.1;
                const double b = (y - 404.5) / 1.3;
                return 1 + 2 * a + 3 * b + a * a + 0.5 * a * b + 2 * b * b;
            }),
    };
    for (const Samples& c : cases) {
        std::vector<float> fit(c.m);
        EXPECT_NEAR(regression(c.regressors.data(), c.response.data(), fit.data(), c.n, c.m), 1,
                    1e-3)
            << c.name;
        EXPECT_LT(misfit(c, fit.data()), 1e-3) << c.name;
        Matrix parameters;
        EXPECT_NEAR(linearRegressionMat({Size(c.n, c.m), c.regressors.data()},
                                        {Size(1, c.n), c.response.data()}, parameters),
                    1, 1e-3)
            << c.name;
        EXPECT_LT(misfit(c, parameters.data()), 1e-3) << c.name;
    }
}

TEST(Regression, FitsAResponseWithoutSpread) {
    // Fits that hold to 1e-4 of the response where none of its values differ: the parameters
    // rounded to floats move the fitted values by a few ulps, which no span absorbs.
    const auto constantOver3And7 = [](float value) {
        return sampleAt(
            "3 (1 + x) and 7 x at x = 600 to 630 for " + toStr(value), columns(600, 630, 1),
            [](double x, double) {
                return std::vector<double>{3 * (1 + x), 7 * x};
            },
            [=](double, double) { return value; });
    };
    const auto single = [](double regressor, double value) {
        return sampleAt(
            toStr(value) + " at " + toStr(regressor), {{regressor, 0}},
            [](double x, double) { return std::vector<double>{x}; },
            [=](double, double) { return value; });
    };
    // The answers of the single samples, 1e-40 and 6.5e-42, lie below the normal floats.
    const Samples cases[] = {constantOver3And7(5), constantOver3And7(255), single(1e10, 1e-30),
                             single(1.27246806e27, 8.20799575e-15)};
    for (const Samples& c : cases) {
        std::vector<float> fit(c.m);
        EXPECT_EQ(regression(c.regressors.data(), c.response.data(), fit.data(), c.n, c.m), 0)
            << c.name;
        EXPECT_LT(misfit(c, fit.data()), 1e-4) << c.name;
        Matrix parameters;
        linearRegressionMat({Size(c.n, c.m), c.regressors.data()},
                            {Size(1, c.n), c.response.data()}, parameters);
        EXPECT_LT(misfit(c, parameters.data()), 1e-4) << c.name;
    }
}

TEST(Regression, RefusesAFitThatTheRoundedParametersLose) {
    // Lines far from the origin, whose parameters rounded to floats move the fitted values by 2.5 %
    // and 3.7 % of the response's span; and lines over responses that floats keep to a few steps at
    // the columns from 600: a ramp of three steps on 7.6e6, whose rounded fit reports a quality of
    // 0.997 for 0.903, and one step up on 255, reported 0.125 for 0.
    const auto farLine = [](double origin) {
        return sampleAt(
            "from " + toStr(origin), columns(0, 9, 1),
            [=](double k, double) {
                return std::vector<double>{1, origin + k};
            },
            [](double k, double) { return 0.1 + 0.3 * k; });
    };
    const auto stepsOn = [](float base, const std::vector<int>& counts) {
        const double step = std::nextafter(base, 2 * base) - base;
        return sampleAt(
            "steps on " + toStr(base), columns(600, 599 + static_cast<int>(counts.size()), 1),
            [](double x, double) {
                return std::vector<double>{1, x};
            },
            [=](double x, double) { return base + step * counts[static_cast<size_t>(x) - 600]; });
    };
    const Samples cases[] = {farLine(1.4e7), farLine(16777200.0),
                             stepsOn(7.6e6f, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3}),
                             stepsOn(255, {0, 0, 0, 0, 1, 0, 0, 0, 0})};
    for (const Samples& c : cases) {
        float fit[2] = {7, 7};
        EXPECT_ASSERTION(regression(c.regressors.data(), c.response.data(), fit, c.n, c.m),
                         "the parameters rounded to floats lose the fit: ");
        EXPECT_EQ(fit[0], 7) << c.name;
        Matrix parameters;
        EXPECT_EQ(linearRegressionMat({Size(c.n, c.m), c.regressors.data()},
                                      {Size(1, c.n), c.response.data()}, parameters),
                  0)
            << c.name;
        EXPECT_EQ(PointF(parameters), PointF(0, 0)) << c.name;
    }
}

TEST(Regression, RefusesRegressorsThatFloatsMakeDependent) {
    // Each third regressor is a combination of the first two but for its rounding to float.
    const auto dependent = [](int n, float step, auto third) {
        std::vector<float> regressors(3 * static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            const float x = step * static_cast<float>(k);
            regressors[k] = 1;
            regressors[n + k] = x;
            regressors[2 * n + k] = third(x);
        }
        return regressors;
    };
    const std::pair<int, std::vector<float>> cases[] = {
        {20, dependent(20, 0.1f, [](float x) { return 2 + 3 * x; })},
        {50, dependent(50, 7.3f, [](float x) { return 0.7f - 1.9f * x; })},
        {33, dependent(33, 0.013f, [](float x) { return x / 3; })},
        // Sums of squares in double over this many samples hide so small a sine.
        {100000, dependent(100000, 0.1f, [](float x) { return 2 + 3 * x; })},
        {100000, dependent(100000, 7.3f, [](float x) { return 0.7f - 1.9f * x; })},
    };
    for (const auto& [samples, values] : cases) {
        // Named apart, for the assertion's lambda cannot capture a structured binding.
        const int n = samples;
        const std::vector<float>& regressors = values;
        std::vector<float> response(n);
        for (int k = 0; k < n; ++k) {
            response[k] = std::sin(0.1f * static_cast<float>(k)) + regressors[n + k];
        }
        float fit[3] = {7, 7, 7};
        EXPECT_ASSERTION(regression(regressors.data(), response.data(), fit, n, 3),
                         "matrix inversion failed: ");
        EXPECT_EQ(fit[0], 7);
        Matrix parameters;
        EXPECT_EQ(linearRegressionMat({Size(n, 3), regressors.data()},
                                      {Size(1, n), response.data()}, parameters),
                  0)
            << n;
        EXPECT_EQ(toStr(parameters), toStr(Matrix().makeZero(Size(1, 3)))) << n;
    }
}

TEST(Regression, PlotsTheFitOverTheResponse) {
    Image image(Size(20, 100), COLOR_MODE_RGB);
    zero(image);
    float line[] = {5, 1};
    drawRegression(image, ONES_AND_X, RESPONSE, line, 4, 2, 4, 10);
    EXPECT_EQ(image.data(4, 20)[0], 255);
    EXPECT_EQ(image.data(4, 40)[1], 255);
    EXPECT_EQ(image.data(0, 50)[0], 0);
    EXPECT_ASSERTION(drawRegression(image, ONES_AND_X, RESPONSE, line, -1, 2, 4, 10), "(n) >= (0)");
}

}  // namespace
}  // namespace ZR
