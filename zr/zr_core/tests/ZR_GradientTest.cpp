/*
 * Compares the gradient and edge operations with slow per-pixel calculations and with small images
 * whose result can be worked out by hand. The first half covers the derivative kernels, whose
 * expected images are zero wherever a neighbour is lacking. The second half covers the Canny
 * stages: thinning on its own, then the whole chain through a helper that returns the edge pixels
 * in row order, so results compare directly with a list of points.
 */
#include "ZR_Gradient.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Gradient, VectorKernelsMatchTheNaiveDerivatives) {
    using Pair = BasePoint<schar>;
    // These widths fall on both sides of 8, 16 and 32, so whole vector blocks as well as leftover
    // pixels at the row end get compared.
    for (int width = 3; width <= 37; ++width) {
        const GuardedImage source(randomImage(Size(width, 4), COLOR_MODE_MONO, width), 3);
        // Outside the rectangle the expected derivative is zero, which makes the comparisons below
        // check the border as well as the inside.
        const auto sobelIn = [&](const Rect& rect, int x, int y) {
            return rect.containsPixel({x, y}) ? naiveSobel(source, x, y) : Point();
        };
        const Rect inner = source.rect().resize(-1, -1);
        GuardedImage pairs(source.size(), COLOR_MODE_GRADIENT);
        GuardedImage mono(source.size(), COLOR_MODE_MONO);

        SobelGradient(source, pairs);
        EXPECT_SAME_BYTES(pairs,
                          imageOf<Pair>(source.size(), COLOR_MODE_GRADIENT, [&](int x, int y) {
                              // Division truncates toward zero here, while the variant for a
                              // rectangle shifts and so rounds down: a sum of -9 gives -1 with / 8
                              // but -2 with >> 3. The two expectations are not interchangeable.
                              return Pair(sobelIn(inner, x, y).x / 8, sobelIn(inner, x, y).y / 8);
                          }));
        // At width 3 this is Rect(2, 2, 2, 3), which has no columns, so the whole target must
        // become zero.
        const Rect rect(2, 2, width - 1, 3);
        // The target still holds the result of the previous call, so this also checks that pixels
        // outside the rectangle are cleared.
        SobelGradientInRect(source, pairs, rect);
        EXPECT_SAME_BYTES(pairs,
                          imageOf<Pair>(source.size(), COLOR_MODE_GRADIENT, [&](int x, int y) {
                              return Pair(sobelIn(rect, x, y).x >> 3, sobelIn(rect, x, y).y >> 3);
                          }));
        SobelAbsolute(source, mono);
        EXPECT_SAME_BYTES(
            mono, imageOf(source.size(), COLOR_MODE_MONO, [&](int x, int y) {
                // Each Sobel sum is at most 4 * 255 = 1020, so the result never exceeds 2040 / 8 =
                // 255 and fits the byte without saturation.
                return (std::abs(sobelIn(inner, x, y).x) + std::abs(sobelIn(inner, x, y).y)) / 8;
            }));
        robertCross(source, mono);
        EXPECT_SAME_BYTES(
            mono, imageOf(source.size(), COLOR_MODE_MONO, [&](int x, int y) {
                const auto at = [&](int dx, int dy) { return pixelOf(source, x + dx, y + dy); };
                // The last column and the last row (y is 3 at height 4) have no right or lower
                // neighbour to subtract and stay zero.
                return x == width - 1 || y == 3
                           ? 0
                           : (std::abs(at(0, 0) - at(1, 1)) + std::abs(at(1, 0) - at(0, 1))) / 2;
            }));
        // The full image is refused because its border pixels lack the neighbours that a 3 x 3
        // kernel reads.
        EXPECT_ASSERTION(SobelGradientInRect(source, pairs, source.rect()), "should lie inside");
    }
}

TEST(Gradient, EmptySourcesGiveEmptyTargets) {
    for (const auto operation : {computeGradients, SobelGradient, SobelAbsolute, robertCross}) {
        // One side is zero and the other is not; the target must take over both instead of
        // collapsing to 0 x 0.
        for (const Size& size : {Size(0, 5), Size(5, 0)}) {
            Image target;
            operation(Image(size, COLOR_MODE_MONO), target);
            EXPECT_EQ(target.size(), size);
        }
    }
}

TEST(Gradient, CodesTheDirectionOfEachNeighbour) {
    // Indexed by 3 * y + x of the single lit pixel. Opposite neighbours share a code, as the top
    // left (0) and the bottom right (8) do with 1, because only the sign of the gradient differs.
    const int directions[] = {1, 0, 3, 2, 0, 2, 3, 0, 1};
    for (int lit = 0; lit < 9; ++lit) {
        Image gradient;
        computeGradients(imageOf({3, 3}, COLOR_MODE_MONO,
                                 [&](int x, int y) { return 3 * y + x == lit ? 255 : 0; }),
                         gradient);
        EXPECT_EQ(gradient.data(1, 1)[0], directions[lit]);
        // A lit side neighbour gives |gx| + |gy| = 510 + 0 and a lit corner 255 + 255, so both
        // match 510 / 8 = 63. The centre has no weight in either kernel.
        EXPECT_EQ(gradient.data(1, 1)[1], lit == 4 ? 0 : 63);
    }
}

TEST(Canny, ThinningRefusesImagesOfOneBytePixels) {
    Image mono = uniformImage({4, 3}, COLOR_MODE_MONO, 7);
    EXPECT_ASSERTION(thinGradients(mono), "not a gradient image: COLOR_MODE_MONO");
    EXPECT_SAME_BYTES(mono, uniformImage({4, 3}, COLOR_MODE_MONO, 7));
    // Without inner pixels there is nothing to read.
    for (const Size& size : {Size(2, 5), Size(5, 2)}) {
        Image small = uniformImage(size, COLOR_MODE_MONO, 7);
        thinGradients(small);
        EXPECT_SAME_BYTES(small, uniformImage(size, COLOR_MODE_MONO, 7));
    }
}

// Builds a vertical step from black to grey at x = 3, with upperGrey in rows 0 to 2 and 40 below,
// and returns the pixels that Canny leaves non-zero.
std::vector<Point> edgesOf(int upperGrey, int minThreshold, int maxThreshold) {
    Image image = imageOf({6, 7}, COLOR_MODE_MONO, [&](int x, int y) {
        return x < 3 ? 0 : y < 3 ? upperGrey : 40;
    });
    // Source and target are the same image, so this also covers running in place.
    canny(image, image, minThreshold, maxThreshold);
    std::vector<Point> edges;
    for (int i = 0; i < image.size().area(); ++i) {
        if (image.data()[i] != 0) {
            edges.emplace_back(i % 6, i / 6);
        }
    }
    return edges;
}

TEST(Canny, KeepsWeakRidgesOnlyWhereTheyJoinStrongOnes) {
    const std::vector<Point> joined = {{2, 1}, {3, 2}, {4, 2}, {3, 3}, {2, 4}, {2, 5}};
    // A step of 40 has the strength 4 * 40 / 8 = 20 and a step of 200 has 100. With the limits 10
    // and 60 the lower ridge is weak and survives only through its link to the strong upper one.
    EXPECT_EQ(edgesOf(200, 10, 60), joined);
    // A negative minimum must not turn flat pixels, whose gradient is 0, into edges.
    EXPECT_EQ(edgesOf(200, -5, 60), joined);
    // The strength must exceed the maximum: 20 > 20 fails and nothing remains, while 20 > 19 keeps
    // one pixel in each of the five inner rows.
    EXPECT_TRUE(edgesOf(40, 10, 20).empty());
    EXPECT_EQ(edgesOf(40, 10, 19).size(), 5u);
    EXPECT_ASSERTION(edgesOf(40, 10, 10), "10 >= 10");

    // The thresholds are checked on the thinned gradients, still before the target is touched.
    const Image before = uniformImage({2, 2}, COLOR_MODE_MONO, 7);
    Image target = before;
    EXPECT_ASSERTION(canny(randomImage({6, 7}, COLOR_MODE_MONO), target, 10, 9), "10 >= 9");
    EXPECT_SAME_BYTES(target, before);
}

}  // namespace
}  // namespace ZR
