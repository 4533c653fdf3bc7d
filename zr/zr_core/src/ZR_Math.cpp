/*
 * Interpolates and wraps periodic values such as angles, and solves quadratic equations in float.
 */
#include "ZR_Math.h"

#include "ZR_Assert.h"

namespace ZR {
namespace {

void raiseByPeriods(float& value, float goal, float period) {
    while (value < goal) {
        const float raised = value + period;
        // A period too small to change a large float would otherwise loop forever.
        ZR_ASSERT(raised > value,
                  "period " << period << " never leads from " << value << " to " << goal);
        value = raised;
    }
}

}  // namespace

float mixPeriodic(float alpha, float a, float b, float period) {
    ZR_ASSERT_GT(period, 0);
    ZR_ASSERT(!std::isinf(a) && !std::isinf(b), "cannot mix " << a << " and " << b);
    // With period 360, mixing 10 and 350 by 0.5 raises 10 to 370 and gives 360, which is not
    // wrapped back.
    if (std::abs(a - b) > period * 0.5f) {
        if (a < b) {
            raiseByPeriods(a, b, period);
        } else {
            raiseByPeriods(b, a, period);
        }
    }
    return a + (b - a) * alpha;
}

float normalizePeriodic(float x, float a, float b) {
    ZR_ASSERT(a < b, "");
    const float period = b - a;
    // The result lies in (a, b]: for 0 and 360, -90 becomes 270 and 0 becomes 360.
    return x + std::floor((b - x) / period) * period;
}

bool solveQuadraticEquation(float a, float b, float c, float& x1, float& x2, float eps) {
    constexpr double NEGLIGIBLE = 1e-6;
    if (std::abs(a) < NEGLIGIBLE) {
        if (std::abs(b) < NEGLIGIBLE) {
            return false;
        }
        x1 = x2 = -c / b;
        return true;
    }

    const float discriminant = b * b - 4 * a * c;
    // A discriminant from -eps to 0 counts as a double root; below that, both outputs get the
    // vertex although the result is false.
    if (discriminant < -eps) {
        x1 = x2 = -b / (2 * a);
        return false;
    }
    const auto root = static_cast<float>(std::sqrt(std::max<double>(discriminant, 0)));
    x1 = (-b - root) / (2 * a);
    x2 = (root - b) / (2 * a);
    return true;
}

}  // namespace ZR
