/*
 * Tests rects given by their left, top, right and bottom edges: containment, intersection,
 * shifting into a boundary, area and union. The later cases use spans wider than INT_MAX, where a
 * width or an area held in 32 bits would wrap and mislead the comparisons.
 */
#include "ZR_BaseRect.h"

#include <climits>

#include "TestLog.h"

namespace ZR {
namespace {

constexpr Rect BOX(0, 0, 10, 10);

TEST(Rect, ContainsComparesEdgesOnly) {
    EXPECT_TRUE(BOX.contains(BOX));
    // Inverted, yet accepted: 8 >= 0 and 2 <= 10 hold on both axes.
    EXPECT_TRUE(BOX.contains(Rect(8, 8, 2, 2)));
    EXPECT_FALSE(BOX.contains(Rect(5, 5, 11, 6)));
    EXPECT_FALSE(BOX.resize(-1, -1).contains(Rect(1, 0, 9, 9)));
}

TEST(Rect, IntersectionZeroesOnlyAnInvertedResult) {
    EXPECT_EQ(BOX.intersection(Rect(-5, 2, 4, 40)), Rect(0, 2, 4, 10));
    // Touching edges give a rect of no width, which is kept; the next case would be (20, 0, 10,
    // 10), which is inverted and becomes Rect().
    EXPECT_EQ(BOX.intersection(Rect(10, 0, 20, 10)), Rect(10, 0, 10, 10));
    EXPECT_EQ(Rect(20, 0, 30, 10).intersect(BOX), Rect());
}

TEST(Rect, ShiftsInsideABoundary) {
    // In the second case the left edge is 3 too low and the bottom 3 too high, so the rect moves
    // by (3, -3).
    const std::pair<Rect, Rect> cases[] = {{{1, 2, 3, 4}, {1, 2, 3, 4}},
                                           {{-3, 8, 1, 13}, {0, 5, 4, 10}},
                                           {{9, -1, 19, 1}, {0, 0, 10, 2}}};
    for (auto [rect, expected] : cases) {
        rect.shiftInBoundary(BOX);
        EXPECT_EQ(rect, expected);
    }
    EXPECT_ASSERTION(Rect(0, 0, 1, 11).shiftInBoundary(BOX),
                     "can't be higher then rectBoundary sizes: Rect(0, 0, 1, 11) in Rect(0, 0, 10");
}

TEST(Rect, WideSpansNeitherWrapNorStopAShift) {
    // Its width is 2^32 - 1, which would be -1 as an int.
    constexpr Rect EVERYWHERE(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    const struct {
        Rect rect, boundary, expected;
    } cases[] = {
        {{-5, INT_MIN, 5, INT_MIN + 10}, EVERYWHERE, {-5, INT_MIN, 5, INT_MIN + 10}},
        {{INT_MIN + 1, 0, INT_MAX, 1}, EVERYWHERE, {INT_MIN + 1, 0, INT_MAX, 1}},
        {EVERYWHERE, EVERYWHERE, EVERYWHERE},
        {{INT_MIN, 0, INT_MIN + 10, 10},
         {INT_MIN + 5, 0, INT_MAX, 10},
         {INT_MIN + 5, 0, INT_MIN + 15, 10}},
        {{INT_MAX - 8, 0, INT_MAX, 10},
         {INT_MIN, 0, INT_MAX - 5, 10},
         {INT_MAX - 13, 0, INT_MAX - 5, 10}},
    };
    for (auto [rect, boundary, expected] : cases) {
        rect.shiftInBoundary(boundary);
        EXPECT_EQ(rect, expected);
    }
    EXPECT_ASSERTION(Rect(INT_MIN, 0, INT_MAX, 1).shiftInBoundary(Rect(INT_MIN + 1, 0, INT_MAX, 1)),
                     "can't be higher");

    EXPECT_EQ(Rect(0, 0, 65536, 65536).area(), int64_t{1} << 32);
    EXPECT_EQ(Size(INT_MAX, INT_MAX).area(), int64_t{INT_MAX} * INT_MAX);
    // An area cut to 32 bits would be 0 here, as for an empty rect.
    Rect grown(0, 0, 65536, 65536);
    grown.extend(Rect(0, 0, 1, 1));
    EXPECT_EQ(grown, Rect(0, 0, 65536, 65536));
}

}  // namespace
}  // namespace ZR
