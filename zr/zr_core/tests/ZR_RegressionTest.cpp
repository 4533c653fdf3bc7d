#include "ZR_Regression.h"

#include <algorithm>
#include <limits>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Draw.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

const float ONES_AND_X[] = {1, 1, 1, 1, 0, 1, 2, 3};
const float RESPONSE[] = {5, 8, 8, 11};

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
    const float huge[] = {1e20f, 2e20f, 3e20f};
    const float withNan[] = {1, nan, 3};
    const float line[] = {1, 2, 3};
    struct Case {
        const float* regressors;
        const float* response;
        const char* message;
    };
    const Case cases[] = {
        {huge, line, "matrix inversion failed: "},
        {withNan, line, "matrix inversion failed: "},
        {line, withNan, "the fitted parameters are not finite"},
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
