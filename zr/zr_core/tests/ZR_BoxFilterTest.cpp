/*
 * Compares applyBoxFilter with a naive sum over every box, then checks how its scratch buffer
 * grows. Widths run over 34 values for each box, switching between random pixels and uniform 255,
 * which gives the largest sums. The target starts at 7, so pixels whose box leaves the source must
 * still hold 7 afterwards.
 */
#include "ZR_BoxFilter.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(BoxFilter, WritesTruncatedMeansAtTheOffset) {
    for (const Size& box : {Size(1, 1), Size(3, 2), Size(11, 11), Size(17, 19)}) {
        for (int width = box.width + 1; width <= box.width + 34; ++width) {
            const Size size(width, box.height + 2);
            GuardedImage source(width % 2 ? uniformImage(size, COLOR_MODE_MONO, 255)
                                          : randomImage(size, COLOR_MODE_MONO));
            GuardedImage target(uniformImage(size, COLOR_MODE_MONO, 7));
            applyBoxFilter(source.data(), width, size.height, target.data(), box.height - 1,
                           box.width / 2, box.width, box.height);
            // For a 3 x 2 box, target pixel (1, 1) holds the mean of columns 0 to 2 and rows 0 to
            // 1.
            EXPECT_SAME_BYTES(target, imageOf(size, COLOR_MODE_MONO, [&](int x, int y) {
                                  const Rect rect =
                                      Rect(box).shifted(x - box.width / 2, y - box.height + 1);
                                  return source.rect().contains(rect)
                                             ? naiveSum(source, rect) * (1.f / box.area())
                                             : 7;
                              }));
        }
    }
    EXPECT_ASSERTION(applyBoxFilter(nullptr, 5, 5, nullptr, 0, 0, 0, 0), "[filterC < 1]");
    EXPECT_ASSERTION(applyBoxFilter(nullptr, 5, 5, nullptr, 0, 0, 1, 5),
                     "picture-size[filterR < rows]");
}

TEST(BoxFilter, ScratchMemoryGrowsWithHeadroom) {
    MemoryBuffAutoRizer<ushort> buffer(8);
    // Growth adds half: 100 gives 150, which also covers 120, and 151 gives 226, truncated from
    // 226.5.
    for (const auto& [count, capacity] : {std::pair(6, 8), {100, 150}, {120, 150}, {151, 226}}) {
        buffer.reserve(count);
        EXPECT_EQ(buffer.capacity(), capacity);
    }
}

}  // namespace
}  // namespace ZR
