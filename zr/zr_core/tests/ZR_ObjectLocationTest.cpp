#include "ZR_ObjectLocation.h"

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_RelativeLocation.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

const Size PATCH(5, 3);

testing::AssertionResult sameLocation(const ObjectLocation& a, const ObjectLocation& b) {
    if (isNear(a.center, b.center) &&
        isNear({a.size.width, a.size.height}, {b.size.width, b.size.height}) &&
        a.angle == b.angle && a.side == b.side) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << a << " is not " << b;
}

TEST(ObjectLocation, MapsPatchPointsCounterClockwiseAndMirroredForLeft) {
    ObjectLocation location({10, 20}, {10, 6}, 90, Side::RIGHT);
    EXPECT_TRUE(isNear(location.getPoint(PATCH, {3, 1}), {10, 18}));
    location.side = Side::LEFT;
    EXPECT_TRUE(isNear(location.getPoint(PATCH, {3, 1}), {10, 22}));

    const ObjectLocation inner({3, 1}, {2, 1}, -10, Side::RIGHT);
    const ObjectLocation outer = location.getLocationState(PATCH, inner);
    EXPECT_TRUE(sameLocation(outer, {{10, 22}, {4, 2}, 80, Side::LEFT}));
    EXPECT_TRUE(sameLocation(location.getLocationStateInverse(PATCH, outer), inner));
    EXPECT_TRUE(sameLocation(location.getRelativeLocationState({{1, 0}, {0.5f, 0}, 5, Side::LEFT}),
                             {{10, 30}, {5, 3}, 95, Side::RIGHT}));
}

TEST(ObjectLocation, APatchPixelShowsTheImageAtItsPoint) {
    const Image ramp =
        imageOf(Size(30, 30), COLOR_MODE_MONO, [](int x, int y) { return 6 * x + 2 * y; });
    Image patch;
    for (const Side::Value side : {Side::RIGHT, Side::LEFT}) {
        const ObjectLocation location({15, 14}, {12, 7}, -30, side);
        EXPECT_TRUE(location.getPatch(ramp, PATCH, patch));
        for (const Point& p : {Point(0, 0), Point(4, 0), Point(1, 2)}) {
            const PointF inImage = location.getPoint(PATCH, toFloat(p));
            EXPECT_NEAR(pixelOf(patch, p.x, p.y), 6 * inImage.x + 2 * inImage.y, 1.1);
        }
    }
    EXPECT_FALSE(ObjectLocation(BaseRect<float>(-2, 0, 8, 6)).getPatch(ramp, PATCH, patch));
}

TEST(ObjectLocation, HasCornersAnOutlineAndATextForm) {
    ObjectLocation location(BaseRect<float>(1, 2, 9, 6.5f));
    EXPECT_EQ(toStr(location), "ObjectLocation(PointF(5, 4.25), Size(8, 4.5), 0, RIGHT)");
    EXPECT_EQ(location.getCorners()[1], PointF(1, 6.5f));
    location.angle = 45;
    EXPECT_EQ(location.getCorners(), (std::vector<PointF>{{1, 5}, {4, 8}, {9, 3}, {6, 0}}));

    Image image = uniformImage(Size(10, 10), COLOR_MODE_MONO, 0);
    location.draw(image, Color::WHITE);
    EXPECT_EQ(pixelOf(image, 4, 8), 255);
    EXPECT_EQ(pixelOf(image, 5, 4), 0);
    location.reset();
    EXPECT_FALSE(location.isSet());
}

TEST(RelativeLocation, LeadsFromAReferenceToItsTargetAndBack) {
    ObjectLocation reference({10, 10}, {10, 5}, 0, Side::RIGHT);
    const ObjectLocation target({20, 10}, {20, 40}, 30, Side::RIGHT);
    RelativeLocation relative(reference, target);
    EXPECT_EQ(toStr(relative), "RelativeLocation(2, PointF(1, 0), 30, 2, 0.5)");
    EXPECT_TRUE(sameLocation(relative.getLocationState(reference), target));
    EXPECT_TRUE(sameLocation(RelativeLocation().getLocationState(target), target));

    reference.angle = 90;
    reference.side = Side::LEFT;
    const ObjectLocation turned = relative.getLocationState(reference);
    EXPECT_TRUE(isNear(turned.center, {10, 20}));
    EXPECT_TRUE(sameLocation(relative.getInverseLocationState(turned), reference));

    EXPECT_TRUE(
        isNear(RelativeLocation(2, {1, 0}, 90, 0, 0).getPointInverse(PATCH, {3, 1}), {1, 0.4f}));
    relative.reverse();
    EXPECT_EQ(relative, RelativeLocation(0.5f, {-0.5f, 0}, -30, 2, 0.5f));
}

}  // namespace
}  // namespace ZR
