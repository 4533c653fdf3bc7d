/*
 * Compares the rotating and zooming samplers with a per-pixel model and probes them with extreme
 * arguments. naivePosition maps a target pixel back into the source; the model then blends
 * neighbouring pixels up to zoom 3 and averages a square box above it. Both clamp the position
 * first, so samples stay inside the source. Other tests cover the returned flag, allocations and
 * the size of a turned frame.
 */
#include "ZR_RotateAndZoom.h"

#include <cmath>

#include "TestAllocations.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

using namespace Testing;

/// The source position of a target pixel in 1/256 pixel, its two terms truncated apart.
Point naivePosition(const Matrix& m, const PointF& from, const PointF& to, int x, int y) {
    // The order of truncation matters. With perColumn 0.3, perRow 0, to.x 2, centre 1 and x 1 the
    // terms are 102.4 and 76.8, giving 102 + 76 = 178, while truncating their sum would give 179.
    const auto axis = [&](float perColumn, float perRow, float centre) {
        return static_cast<int>(256 * (perRow * (y - to.y) + perColumn * -to.x + centre)) +
               static_cast<int>(256 * (perColumn * x));
    };
    return {axis(m[0], m[1], from.x), axis(m[2], m[3], from.y)};
}

TEST(RotateAndZoom, MatchesTheNaiveSamplersOnBothPaths) {
    const GuardedImage source(randomImage(Size(90, 70), COLOR_MODE_MONO), 3);
    const PointF from(44.3f, 35);
    const PointF to(470, 4.5f);
    for (const float angle : {0.f, 0.4f, -PI / 2, 3.f}) {
        // 3 and 3.01 lie on either side of the switch from blending to averaging; 70 is the
        // largest box that fits the height of the source.
        for (const float zoom : {0.3f, 1.1519f, 3.f, 3.01f, 4.f, 6.5f, 8.9f, 9.f, 70.f}) {
            GuardedImage target(Size(531, 9), COLOR_MODE_MONO);
            rotateAndZoomImage(source, target, angle, zoom, from, to);
            const Matrix matrix = rotationMatrix2d(angle) * zoom;
            EXPECT_SAME_BYTES(
                target,
                imageOf(target.size(), COLOR_MODE_MONO,
                        [&](int x, int y) {
                            const Point p = naivePosition(matrix, from, to, x, y);
                            if (zoom <= 3) {
                                // The cap of 89 * 256 - 1 means pixel 88 with fraction 255, so the
                                // right neighbour is at most column 89, the last one.
                                return source.fractionalPixel256(std::clamp(p.x, 0, 89 * 256 - 1),
                                                                 std::clamp(p.y, 0, 69 * 256 - 1));
                            }
                            const int k = static_cast<int>(zoom);
                            // For zoom 6.5 the box is 6 x 6, starts 3 pixels before the position
                            // and is kept within columns 0 to 84 and rows 0 to 64.
                            const Point corner(std::clamp(p.x / 256 - k / 2, 0, 90 - k),
                                               std::clamp(p.y / 256 - k / 2, 0, 70 - k));
                            return naiveSum(source, Rect(0, 0, k, k).shifted(corner.x, corner.y)) /
                                   (k * k);
                        }))
                << angle << " " << zoom;
        }
    }
}

TEST(RotateAndZoom, ReportsWhetherItStayedInsideAndAllocatesNothing) {
    const Image source = randomImage(Size(9, 9), COLOR_MODE_BGR);
    Image target(Size(3, 3), COLOR_MODE_BGR);
    EXPECT_EQ(countAllocations(
                  [&] { EXPECT_TRUE(rotateAndZoomImage(source, target, 0, 1, 1, PointF(1, 6))); }),
              0u);
    EXPECT_EQ(target.data(2, 1)[2], source.data(2, 6)[2]);
    // Centred on row 7, the last target row falls on source row 8, past the cap of 8 * 256 - 1, so
    // the result is false.
    EXPECT_FALSE(rotateAndZoomImage(source, target, 0, 1, PointF(1, 7)));
    EXPECT_TRUE(allInside(source.size(), target.size(), rotationMatrix2d(1), {4, 4}, {1, 1}));

    // A box of 10 does not fit into 9 x 9 pixels: the call returns false and the target is all
    // zeros.
    EXPECT_FALSE(rotateAndZoomImage(source, target, 0, 10, PointF(4, 4)));
    EXPECT_EQ(elementsOf(target), Bytes(27, 0));
    EXPECT_ASSERTION(rotateAndZoomImage(source, target, 0, 1, 2, PointF()), "different zooms");
}

TEST(RotateAndZoom, SurvivesThinSourcesAndWildPositions) {
    // Every source pixel is 7, so any sample taken inside the image gives 7, whatever the
    // position.
    const GuardedImage pixel(monoImage(1, {7}));
    const GuardedImage flat(uniformImage(Size(5, 5), COLOR_MODE_MONO, 7));
    for (const float wild : {0.5f, -1e30f, 1e30f, INFINITY, NAN}) {
        Image target(Size(3, 2), COLOR_MODE_MONO);
        for (const Image* source : {&pixel, &flat}) {
            rotateAndZoomImageNn(*source, target, wild, wild, {wild, 0}, {0, wild});
            EXPECT_EQ(elementsOf(target), Bytes(6, 7));
            // Truncated, zoom 0.5 would give a box of 0 pixels; the average must still come out as
            // 7.
            rotateAndZoomImageAverage(*source, target, 1, 0.5f, {wild, 0}, {0, wild});
            EXPECT_EQ(elementsOf(target), Bytes(6, 7));
        }
        EXPECT_ASSERTION(
            rotateAndZoomImage(Image(Size(0, 3), COLOR_MODE_MONO), target, 0, 1, PointF()),
            "no pixels");
    }
}

TEST(RotateAndZoom, FarPositionsTakeTheNearestCorner) {
    const GuardedImage source(monoImage(3, {10, 10, 50, 10, 10, 50, 90, 90, 200}));
    Image target(Size(17, 1), COLOR_MODE_MONO);
    rotateAndZoomImage(source, target, 0, 3, PointF(-1e30f, -1e30f));
    EXPECT_EQ(elementsOf(target), Bytes(17, 10));
    rotateAndZoomImage(source, target, 0, 3, PointF(1e30f, 1e30f));
    // Fractions of 255/256 on both axes give (10 + 50 * 255 + (90 + 200 * 255) * 255) / 65536 =
    // 198.98, truncated to 198.
    EXPECT_EQ(elementsOf(target), Bytes(17, 198));  // 1/256 short of the last pixel on both axes.
}

TEST(RotateAndZoom, BlendsTheSidesOfATurnedFrame) {
    EXPECT_EQ(getRotatedFrameSize({320, 240}, PI / 2), Size(240, 320));
    // The sizes fit weights of 0.75 and 0.25, the squared cosine and sine of 30 degrees: 320 *
    // 0.75 + 240 * 0.25 = 300.
    EXPECT_EQ(getRotatedFrameSize({320, 240}, -PI / 6), Size(300, 260));
}

}  // namespace
}  // namespace ZR
