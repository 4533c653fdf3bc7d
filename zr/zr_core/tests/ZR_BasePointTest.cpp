/*
 * Pins down Point arithmetic at the limits of int, where results wrap modulo 2^32, along with
 * division, which truncates toward zero, and PointF, which overflows to infinity. The int operands
 * at risk pass through volatile variables in atRunTime before the operators see them.
 */
#include "ZR_BasePoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace ZR {
namespace {

/// The same point, but unknown to the compiler, which would otherwise work the sums out itself.
Point atRunTime(const Point& point) {
    volatile int x = point.x;
    volatile int y = point.y;
    return {x, y};
}

int atRunTime(int value) {
    volatile int unknown = value;
    return unknown;
}

TEST(Point, WrapsAtTheLimitsOfInt) {
    // For example, 40000 * 100000 is 4000000000, and less 2^32 that is -294967296. INT_MIN / -1
    // would be 2^31, which wraps back to INT_MIN.
    const struct {
        Point sum;
        Point expected;
    } cases[] = {
        {atRunTime({INT_MAX, 0}) + Point(1, 0), {INT_MIN, 0}},
        {atRunTime({0, INT_MIN}) + Point(0, -1), {0, INT_MAX}},
        {atRunTime({INT_MIN, 3}) - Point(1, 5), {INT_MAX, -2}},
        {Point(0, 0) - atRunTime({INT_MIN, 1}), {INT_MIN, -1}},
        {atRunTime({INT_MAX, INT_MIN}) * 2, {-2, 0}},
        {atRunTime({INT_MIN, -7}) * -1, {INT_MIN, 7}},
        {atRunTime({40000, -3}) * 100000, {-294967296, -300000}},
        {atRunTime({INT_MIN, INT_MAX}) / atRunTime(-1), {INT_MIN, -INT_MAX}},
        {atRunTime({INT_MIN, -7}) / atRunTime(1), {INT_MIN, -7}},
        {atRunTime({INT_MIN, -7}) / atRunTime(2), {INT_MIN / 2, -3}},
        {atRunTime({7, -7}) / atRunTime(-2), {-3, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sum, c.expected);
    }
    EXPECT_EQ(PointF(0.5f, 1e38f) * 10, PointF(5, INFINITY));
    EXPECT_EQ(PointF(-3, 1) / -2, PointF(1.5f, -0.5f));
}

}  // namespace
}  // namespace ZR
