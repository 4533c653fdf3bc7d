/*
 * Checks how a detected object becomes a location or a drawing, when two objects count as similar,
 * and how similar ones are merged into one. The expected values are worked out by hand from small
 * objects made by `hit`, and some cases use the limits of an int to check that sums and distances
 * do not overflow.
 */
#include <climits>

#include "CascadeTesting.h"

namespace {

using namespace Testing;

constexpr float EPS = 0.2f;

// `x` serves as the score too, so objects at different columns also differ in score.
AdaObject hit(int x, int y, float zoom = 1, int angle = 0, int weight = 1,
              const char* name = "palm") {
    return AdaObject(name, {20, 15}, {x, y}, 100, zoom, angle, weight, x);
}

TEST(AdaObject, BecomesALocationOfItsTruncatedSize) {
    AdaObject object = hit(50, 40, 1.5f, -30);
    EXPECT_EQ(object.getBaseRect(), ZR::Rect(35, 29, 65, 51));
    const ZR::LocationState location = object.toLocationState();
    EXPECT_EQ(location.center, ZR::PointF(50, 40));
    // A base of 20 by 15 at zoom 1.5 measures 30 by 22.5, and the half pixel is cut off.
    EXPECT_EQ(location.size, ZR::BaseSize<float>(30, 22));
    EXPECT_EQ(location.angle, -30);
    EXPECT_EQ(location.side, ZR::Side::RIGHT);
    object.sideScore = 0;
    EXPECT_EQ(object.toLocationState().side, ZR::Side::LEFT);
    EXPECT_TRUE(object.isSet());
    object.reset();
    EXPECT_FALSE(object.isSet());
}

TEST(AdaObject, RefusesToDrawIntoAnImageWithoutPixels) {
    ZR::Image header;
    header.createHeader({120, 120}, ZR::COLOR_MODE_MONO);
    EXPECT_ASSERTION(hit(20, 20).draw(header, ZR::Color::WHITE, "", 1), "image has no pixels");
}

TEST(AdaObject, DrawsItsOutlineAndALabelBesideIt) {
    ZR::Image image = uniformImage({120, 120}, ZR::COLOR_MODE_MONO, 0);
    hit(20, 20).draw(image, ZR::Color::WHITE, "", 1);
    ZR::Image integral;
    ZR::computeIntegral(image, integral);
    EXPECT_GT(*image.data(10, 20), 0);
    // The object spans 10 to 30 across, so its left edge passes through the pixel checked above.
    // The inside must stay black, and the label starts to the right of the outline.
    EXPECT_EQ(ZR::boxSum(integral, {12, 15, 28, 26}), 0u);
    EXPECT_GT(ZR::boxSum(integral, {32, 13, 120, 120}), 0u);
}

TEST(Similar, LimitsDistanceZoomAndAngle) {
    // Distance 5 is accepted and 5.7 is not. The angle limit of 30 is itself accepted, and the
    // sign of the difference does not matter.
    const std::pair<AdaObject, bool> cases[] = {
        {hit(4, 3), true},         {hit(4, -4), false},      {hit(0, 0, 1.49f), true},
        {hit(0, 0, 1.51f), false}, {hit(0, 0, 1, 30), true}, {hit(0, 0, 1, -31), false},
    };
    for (const auto& [other, expected] : cases) {
        EXPECT_EQ(Similar(hit(0, 0), other, EPS, 30), expected) << other;
    }
}

TEST(GroupAdaObjects, AveragesByWeightAndPutsTheHeaviestFirst) {
    const AdaObjects objects = {hit(200, 0), hit(10, 10, 1, 0, 1), hit(100, 0, 1, 0, 2),
                                hit(15, 11, 1.25f, -30, 3), hit(300, 0)};
    // Weights 1 and 3 give x = (10 + 45) / 4 = 13.75, y = 10.75, zoom = 4.75 / 4 = 1.1875 and
    // angle = -90 / 4 = -22.5, with places and angle cut towards zero. The score is the larger of
    // the two.
    const AdaObject merged("palm", {20, 15}, {13, 10}, 100, 1.1875f, -22, 4, 15);
    EXPECT_EQ(groupAdaObjects(objects, 1, EPS),
              (AdaObjects{merged, objects[2], objects[0], objects[4]}));
    // A minimum weight of 2 drops the two single objects, and 0 returns the input unmerged and in
    // its order.
    EXPECT_EQ(groupAdaObjects(objects, 2, EPS), (AdaObjects{merged, objects[2]}));
    EXPECT_EQ(groupAdaObjects(objects, 0, EPS), objects);

    // The history holds two objects, so the one at 0 has dropped out, and the newer of the others
    // comes first.
    ZR::History<AdaObject> history(2);
    for (const AdaObject& object : {hit(0, 0), hit(100, 0), hit(200, 0)}) {
        history.add(object);
    }
    EXPECT_EQ(groupAdaObjects(history, 1, EPS), (AdaObjects{hit(200, 0), hit(100, 0)}));
}

TEST(GroupAdaObjects, StaysDefinedForWeightsAndPlacesAtTheLimitsOfAnInt) {
    // Three of the largest weight weigh more than an int holds.
    const AdaObject heavy = hit(10, 12, 1, 0, INT_MAX);
    const AdaObjects merged = groupAdaObjects({heavy, heavy, heavy}, 1, EPS);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].weight, INT_MAX);
    EXPECT_EQ(ZR::Point(merged[0].x, merged[0].y), ZR::Point(10, 12));
    // The sum of the weights stops at INT_MAX, which still reaches a minimum of INT_MAX.
    EXPECT_EQ(groupAdaObjects({heavy, heavy}, INT_MAX, EPS).size(), 1u);

    // Their weighted places pass even 64 bits, and stay at the bound.
    const AdaObject far =
        AdaObject("palm", {INT_MAX, 1}, {INT_MAX, INT_MAX}, INT_MAX, 1, INT_MAX, INT_MAX, 0);
    EXPECT_EQ(groupAdaObjects({far, far, far}, 1, EPS).size(), 1u);

    // The objects at both ends of the ints lie as far apart as their angles.
    const AdaObject corner = AdaObject("palm", {20, 15}, {INT_MIN, INT_MIN}, 0, 1, INT_MIN, 1, 0);
    const AdaObject opposite = AdaObject("palm", {20, 15}, {INT_MAX, INT_MAX}, 0, 1, INT_MAX, 1, 0);
    EXPECT_FALSE(Similar(corner, opposite, EPS, INT_MAX));
    EXPECT_EQ(groupAdaObjects({corner, opposite}, 1, EPS).size(), 2u);
    // Edges that would pass the range of an int stop at its end. An odd height of 15 is split into
    // 7 above the centre and 8 below.
    EXPECT_EQ(opposite.getBaseRect(), ZR::Rect(INT_MAX - 10, INT_MAX - 7, INT_MAX, INT_MAX));
    EXPECT_EQ(corner.getBaseRect(), ZR::Rect(INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 8));
}

TEST(GroupAdaObjects, TakesTheCommonestNameAndTheFirstAmongEquals) {
    // The name is chosen by the number of objects and not by weight: two of weight 1 outvote one
    // of weight 9. Names are compared separately since the equality of objects leaves them out.
    const AdaObject a = hit(0, 0, 1, 0, 9, "a");
    const AdaObject b = hit(0, 0, 1, 0, 1, "b");
    EXPECT_STREQ(groupAdaObjects({a, b, b}, 1, EPS).front().name, "b");
    EXPECT_STREQ(groupAdaObjects({a, b}, 1, EPS).front().name, "a");
    EXPECT_STREQ(groupAdaObjects({b, a}, 1, EPS).front().name, "b");
}

}  // namespace
