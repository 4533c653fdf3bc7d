#include "ZR_BaseRect.h"

#include "TestLog.h"

namespace ZR {
namespace {

constexpr Rect BOX(0, 0, 10, 10);

TEST(Rect, ContainsComparesEdgesOnly) {
    EXPECT_TRUE(BOX.contains(BOX));
    EXPECT_TRUE(BOX.contains(Rect(8, 8, 2, 2)));
    EXPECT_FALSE(BOX.contains(Rect(5, 5, 11, 6)));
    EXPECT_FALSE(BOX.resize(-1, -1).contains(Rect(1, 0, 9, 9)));
}

TEST(Rect, IntersectionZeroesOnlyAnInvertedResult) {
    EXPECT_EQ(BOX.intersection(Rect(-5, 2, 4, 40)), Rect(0, 2, 4, 10));
    EXPECT_EQ(BOX.intersection(Rect(10, 0, 20, 10)), Rect(10, 0, 10, 10));
    EXPECT_EQ(Rect(20, 0, 30, 10).intersect(BOX), Rect());
}

TEST(Rect, ShiftsInsideABoundary) {
    const std::pair<Rect, Rect> cases[] = {{{1, 2, 3, 4}, {1, 2, 3, 4}},
                                           {{-3, 8, 1, 13}, {0, 5, 4, 10}},
                                           {{9, -1, 19, 1}, {0, 0, 10, 2}}};
    for (auto [rect, expected] : cases) {
        rect.shiftInBoundary(BOX);
        EXPECT_EQ(rect, expected);
    }
    EXPECT_ASSERTION(Rect(0, 0, 1, 11).shiftInBoundary(BOX), "can't be higher");
}

}  // namespace
}  // namespace ZR
