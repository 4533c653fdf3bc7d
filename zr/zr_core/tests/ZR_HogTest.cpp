/*
 * Checks the lookup tables for gradient direction and length, then the integral histograms,
 * against direct floating-point calculations. The naive histogram reuses the naive bin function,
 * which the first test compares with the tables for every pair of components from -255 to 255.
 */
#include "ZR_Hog.h"

#include <cmath>
#include <sstream>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Math.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

/// Rounds the angle itself; the diagonals go toward 90 degrees.
int naiveSignedBin(int a, int b) {
    // One step is 30 degrees, so a full turn has 12 bins, each centred on a multiple of 30.
    const double steps = std::atan2(a, b) * 6 / M_PI;
    // With whole-number components only the diagonals lie exactly between two bins. The nudge
    // settles them: 45 degrees is 1.5 steps and goes to bin 2, 135 degrees is 4.5 steps and goes
    // to bin 4.
    const double towardNinety = std::abs(steps) < 3 ? 1e-9 : -1e-9;
    // Adding 12 before the remainder folds negative angles into range: -2 becomes 10.
    return static_cast<int>(std::lround(steps + std::copysign(1, steps) * towardNinety) + 12) % 12;
}

TEST(Hog, TablesHoldTheNearestBinAndTheLength) {
    for (int a = -255; a <= 255; ++a) {
        for (int b = -255; b <= 255; ++b) {
            const int bin = naiveSignedBin(a, b);
            // The tables are indexed from 0, so components are shifted by 256.
            ASSERT_EQ(getHogSigned12()[a + 256][b + 256], bin) << Point(a, b);
            // Unsigned bins ignore the sign of the gradient: bins 2 and 8 are 180 degrees apart
            // and both become 2.
            ASSERT_EQ(getHogUnsigned6()[a + 256][b + 256], bin % 6) << Point(a, b);
        }
    }
    EXPECT_EQ(getMagnitudes()[256 - 3][256 - 4], 5);
    // The length of (255, 255) is about 360 and saturates at 255.
    EXPECT_EQ(getMagnitudes()[511][511], 255);
    std::ostringstream dump;
    dump << getMagnitudes();
    EXPECT_CONTAINS(dump.str(), "\n0 9 8 7 6 5 4 3 2 1 ! 1 2 3 4 5 6 7 8 9 0 \n");
}

// Returns, for each corner point of the rectangle's pixel grid, the magnitudes summed per bin over
// the pixels above and to the left, followed by their total. Both outer loops include the far
// edge, so there is one more row and column than the rectangle has pixels.
std::vector<uint32_t> naiveIntegralHog(const Image& image, const Rect& rect, int bins) {
    std::vector<uint32_t> cells;
    for (int bottom = rect.top; bottom <= rect.bottom; ++bottom) {
        for (int right = rect.left; right <= rect.right; ++right) {
            std::vector<uint32_t> cell(bins + 1);
            // Pixels on the rectangle's own border add nothing, even where the image continues
            // beyond it.
            for (int y = rect.top + 1; y < std::min(bottom, rect.bottom - 1); ++y) {
                for (int x = rect.left + 1; x < std::min(right, rect.right - 1); ++x) {
                    // Dividing by 4 brings the Sobel sums of up to 1020 into the -255 to 255 that
                    // the tables cover.
                    const Point g = naiveSobel(image, x, y) / 4;
                    const int magnitude = saturateCast<uchar>(std::sqrt(g.x * g.x + g.y * g.y));
                    cell[naiveSignedBin(g.x, g.y) % bins] += magnitude;
                    cell[bins] += magnitude;
                }
            }
            cells.insert(cells.end(), cell.begin(), cell.end());
        }
    }
    return cells;
}

TEST(Hog, IntegralMatchesTheNaiveHistogram) {
    // Inner rows are two pixels shorter than the rectangle, so 9, 10 and 11 give 7, 8 and 9
    // pixels. Width 0 still has one column of corners, all zero.
    for (const int width : {0, 2, 3, 9, 10, 11, 35, 69}) {
        const GuardedImage source(randomImage(Size(width + 1, 7), COLOR_MODE_MONO, width), 3);
        const Rect rect(1, 2, width + 1, 7);
        for (const auto& [mode, bins] : {std::pair(COLOR_MODE_INTEGRAL_HOG_UNSIGNED6, 6),
                                         {COLOR_MODE_INTEGRAL_HOG_SIGNED12, 12}}) {
            GuardedImage hog(Size(width + 1, 6), mode);
            computeIntegralHog(source, hog, rect, mode);
            EXPECT_EQ(elementsOf<uint32_t>(hog), naiveIntegralHog(source, rect, bins)) << width;
        }
    }
}

TEST(Hog, RefusesBadModesAndRectangles) {
    const Image source = randomImage(Size(5, 5), COLOR_MODE_MONO);
    const ColorMode mode = COLOR_MODE_INTEGRAL_HOG_UNSIGNED6;
    Image hog;
    EXPECT_ASSERTION(computeIntegralHog(source, hog, source.rect(), COLOR_MODE_MONO),
                     "incorrect color mode: COLOR_MODE_MONO");
    EXPECT_ASSERTION(computeIntegralHog(source, hog, Rect(0, 0, 6, 5), mode), "is out of");
    EXPECT_ASSERTION(computeIntegralHog(source, hog, Rect(4, 4, 1, 1), mode), "inverted");
    for (const ColorMode wide : {COLOR_MODE_BGR, COLOR_MODE_FLOAT, COLOR_MODE_MONO16}) {
        EXPECT_ASSERTION(
            computeIntegralHog(randomImage(source.size(), wide), hog, source.rect(), mode),
            "a pixel of " + toStr(wide) + " is no byte");
    }
    // None of the refusals above may have created the target.
    EXPECT_FALSE(hog.isCreated());
    // A mode other than mono is accepted as long as its pixels are single bytes.
    computeIntegralHog(randomImage(source.size(), COLOR_MODE_RMCT), hog, source.rect(), mode);
    EXPECT_EQ(hog.size(), Size(6, 6));
}

}  // namespace
}  // namespace ZR
