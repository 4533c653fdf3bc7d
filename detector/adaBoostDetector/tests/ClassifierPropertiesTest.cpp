/*
 * Checks how ClassifierProperties moves a window and the object in it through quarter turns,
 * mirroring and scaling, which poses can be reached from one another, and when a pose fits a
 * search region. The tests start from pose(), whose 36 by 35 window has unequal sides, so that a
 * mix-up of width and height shows in the results. Each test then alters its own copies, so none
 * depends on another.
 */
#include "CascadeTesting.h"
#include "WindowGeometry.h"

namespace {

using ZR::Side;

ClassifierProperties pose(Side::Value side, int angle) {
    ClassifierProperties properties;
    properties.setMonoSize({36, 35});
    if (side == Side::LEFT) {
        // Must come before setAngle(): flip() also negates the angle, so flipping afterwards would
        // turn a requested 30 into -30.
        properties.flip();
    }
    properties.setSymmetry(side == Side::BOTH);
    properties.setAngle(angle);
    return properties;
}

TEST(ClassifierProperties, TurnsMirrorsAndScalesThePlaceOfTheObject) {
    ClassifierProperties original = pose(Side::RIGHT, -30);
    EXPECT_EQ(original.getObjectRect(), ZR::Rect(0, 0, 36, 35));
    EXPECT_EQ(original.getObjectCenter(), ZR::Point(18, 17));
    original.setBaseSize({10, 7});
    original.setObjectCenter({8, 20});
    // Halves are rounded down: left is 8 - 10 / 2 = 3 and top is 20 - 7 / 2 = 17.
    EXPECT_EQ(original.getObjectRect(), ZR::Rect(3, 17, 13, 24));

    ClassifierProperties turned = original;
    turned.rotate();
    EXPECT_EQ(turned.getMonoSize(), ZR::Size(35, 36));
    EXPECT_EQ(turned.getBaseSize(), ZR::Size(10, 7));
    // Edges and pixels mirror differently. The exclusive edges 3 and 13 become 36 - 13 = 23 and 36
    // - 3 = 33, while the centre pixel 8 becomes 36 - 1 - 8 = 27. The base size stays in the
    // unturned orientation.
    EXPECT_EQ(turned.getObjectRect(), ZR::Rect(17, 23, 24, 33));
    EXPECT_EQ(turned.getObjectCenter(), ZR::Point(20, 27));
    EXPECT_EQ(turned.getAngle(), 60);

    ClassifierProperties mirrored = original;
    mirrored.flip();
    EXPECT_EQ(mirrored.getObjectRect(), ZR::Rect(23, 17, 33, 24));
    EXPECT_EQ(mirrored.getObjectCenter(), ZR::Point(27, 20));
    EXPECT_EQ(mirrored.getAngle(), 30);
    EXPECT_EQ(mirrored.getSide(), Side::LEFT);

    original.resize(1.5f);
    EXPECT_EQ(original.getMonoSize(), ZR::Size(54, 52));
    // Each edge is scaled and loses its fraction: 4.5, 25.5, 19.5 and 36 give 4, 25, 19 and 36.
    EXPECT_EQ(original.getObjectRect(), ZR::Rect(4, 25, 19, 36));
    EXPECT_EQ(original.getBaseSize(), ZR::Size(10, 7));
    EXPECT_ASSERTION(ClassifierProperties().setMonoSize({0, 5}), "set baseSize firts");
}

TEST(ClassifierProperties, PlacesTheObjectAndTurnsPointsAtTheLimitsOfInt) {
    ClassifierProperties properties = pose(Side::RIGHT, 0);
    properties.setBaseSize({10, 7});
    properties.setObjectCenter({INT_MIN, 0});
    EXPECT_EQ(properties.getObjectCenter(), ZR::Point(INT_MIN, 0));
    // Unlike mirrored points, the edges wrap: INT_MIN - 5 comes out as INT_MAX - 4, and adding the
    // width of 10 gives INT_MIN + 5.
    EXPECT_EQ(properties.getObjectRect(), ZR::Rect(INT_MAX - 4, -3, INT_MIN + 5, 4));

    // Mirrored coordinates saturate, so that a point outside the window stays outside.
    volatile int least = INT_MIN;  // Unknown to the compiler, which would work the sums out.
    const ZR::Size widest(least, 5);
    EXPECT_EQ(rotatePointOnSize({3, 4}, widest), ZR::Point(4, INT_MIN));
    // Only the final result may be clamped: INT_MIN - 1 - INT_MIN is -1, although its first step
    // already leaves the range of int.
    EXPECT_EQ(rotatePointOnSize({INT_MIN, 4}, widest), ZR::Point(4, -1));
    EXPECT_EQ(flipPointOnSize({3, 4}, widest), ZR::Point(INT_MIN, 4));
    EXPECT_EQ(flipPointOnSize({-5, 4}, {INT_MAX, 5}), ZR::Point(INT_MAX, 4));
}

TEST(ClassifierProperties, FindsTheTransformationToAnotherPose) {
    const struct {
        ClassifierProperties source, target;
        // Possible, flip, quarter turns. From 30 to 60 a symmetric pose needs the mirror: 30
        // becomes -30, and one turn adds 90.
        std::tuple<bool, bool, int> expected;
    } cases[] = {
        {pose(Side::RIGHT, -30), pose(Side::RIGHT, -30), {false, false, 0}},
        {pose(Side::RIGHT, -30), pose(Side::RIGHT, 60), {true, false, 1}},
        {pose(Side::RIGHT, -30), pose(Side::RIGHT, -120), {true, false, 3}},
        {pose(Side::RIGHT, -30), pose(Side::RIGHT, -15), {false, false, 0}},
        {pose(Side::RIGHT, -30), pose(Side::LEFT, 30), {true, true, 0}},
        {pose(Side::RIGHT, -30), pose(Side::LEFT, -150), {true, true, 2}},
        {pose(Side::BOTH, 30), pose(Side::BOTH, 60), {true, true, 1}},
        {pose(Side::BOTH, 0), pose(Side::BOTH, 45), {false, true, 0}},
    };
    for (const auto& [source, target, expected] : cases) {
        const auto [possible, flip, rotations] = source.transformCost(target);
        EXPECT_EQ(std::tuple(possible, flip, rotations), expected) << target.getAngle();
    }
    // One quarter turn would reach this angle, so the differing name alone rules the change out.
    ClassifierProperties stranger = pose(Side::RIGHT, 90);
    stranger.setName("fist");
    EXPECT_FALSE(pose(Side::RIGHT, 0).transformCost(stranger).possible);
}

TEST(ClassifierProperties, IsInARegionWithRoomForItsZoomAngleAndSide) {
    ZR::DetectRegion region({0, 0, 73, 71}, {}, {-30, 30}, Side::RIGHT);
    // The doubled window is 72 by 70, one pixel less than the region each way. The angle limit of
    // 30 is included.
    EXPECT_TRUE(pose(Side::BOTH, 30).in(region, 2));
    EXPECT_FALSE(pose(Side::LEFT, 30).in(region, 2));
    EXPECT_FALSE(pose(Side::RIGHT, 31).in(region, 2));
    region.zoomRange = {1, 2};
    EXPECT_TRUE(pose(Side::RIGHT, 0).in(region, 1));
    // The window still fits at this zoom, so the refusal shows that the upper end of the zoom
    // range is excluded.
    EXPECT_FALSE(pose(Side::RIGHT, 0).in(region, 2));
    region.rect.right = 36;
    // A region exactly as wide as the window is too narrow.
    EXPECT_FALSE(pose(Side::RIGHT, 0).in(region, 1));
}

}  // namespace
