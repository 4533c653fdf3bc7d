/*
 * Checks copying between images of different sizes and copying with a repeated border. Most cases
 * start from a 3 x 3 image numbered 1 to 9, so each expected list shows directly which source
 * pixel landed where. The border cases also fix what becomes of the target when the call fails,
 * which depends on whether the rectangle is inverted or merely misses the source.
 */
#include <climits>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ImageTransform.h"

namespace ZR {
namespace {

using namespace Testing;

Image numbered() {
    return makeImage(Size(3, 3), COLOR_MODE_MONO, {1, 2, 3, 4, 5, 6, 7, 8, 9});
}

TEST(ImageCopy, ClipsToBothImages) {
    // In the second case the point (-2, 1) pushes source columns 0 and 1 off the target, so only
    // the 3 arrives, in row 1. The last rectangle is wider than an int can express and must still
    // copy nothing.
    const struct {
        Rect rect;
        Point point;
        Bytes expected;
    } cases[] = {
        {{1, 1, 3, 3}, {0, 0}, {5, 6, 8, 9}},
        {{0, 0, 3, 3}, {-2, 1}, {0, 0, 3, 0}},
        {{-2, -2, 4, 4}, {-1, -1}, {0, 0, 0, 1}},
        {{}, {0, 0}, {0, 0, 0, 0}},
        {{INT_MIN, 0, INT_MAX, 3}, {INT_MAX, 0}, {0, 0, 0, 0}},
    };
    for (const auto& [rect, point, expected] : cases) {
        GuardedImage target(uniformImage(Size(2, 2), COLOR_MODE_MONO, 0), 3);
        copyImage(GuardedImage(numbered()), target, rect, point);
        EXPECT_EQ(elementsOf(target), expected) << rect;
    }
    Image colour(Size(1, 1), COLOR_MODE_BGR);
    // Differing modes are refused even when the rectangle is empty and no pixel would be copied.
    EXPECT_ASSERTION(copyImage(numbered(), colour, Rect(), Point()), "but need COLOR_MODE_MONO");
}

TEST(ImageCopy, ClearsANewTargetOutsideWhatItCopies) {
    Image moved;
    // A target that was not created yet gets the full size of the source, not that of the
    // rectangle, and zeros where nothing is copied.
    copyImage(numbered(), moved, Rect(1, 1, 3, 3), Point(0, 0));
    EXPECT_EQ(elementsOf(moved), (Bytes{5, 6, 0, 8, 9, 0, 0, 0, 0}));
    Image kept;
    copyImage(numbered(), kept, Rect(1, 1, 2, 2));
    EXPECT_EQ(elementsOf(kept), (Bytes{0, 0, 0, 0, 5, 0, 0, 0, 0}));
}

TEST(ImageCopy, ToleratesOverlap) {
    Image image = numbered();
    // The regions share the 5 in the middle. Copying the upper row first would overwrite it with 1
    // before it is read, and the last pixel would become 1 instead of 5.
    copyImage(image, image, Rect(0, 0, 2, 2), Point(1, 1));
    EXPECT_EQ(elementsOf(image), (Bytes{1, 2, 3, 4, 1, 2, 7, 4, 5}));
    // Here the pixels move up, so the lower row must not be written first; no single fixed row
    // order serves both calls.
    copyImage(image, image, Rect(1, 1, 3, 3), Point(1, 0));
    EXPECT_EQ(elementsOf(image), (Bytes{1, 1, 2, 4, 4, 5, 7, 4, 5}));
}

TEST(ImageCopy, ARectangleAloneKeepsItsPlace) {
    Image target = uniformImage(Size(3, 3), COLOR_MODE_MONO, 0);
    // Clipping to the source leaves only columns 1 and 2 of row 2, the pixels 8 and 9.
    copyImage(numbered(), target, Rect(1, 2, 9, 9));
    EXPECT_EQ(elementsOf(target), (Bytes{0, 0, 0, 0, 0, 0, 0, 8, 9}));
    // Without a point an empty rectangle means the whole source, whereas with a point, as in the
    // clipping cases, it copies nothing.
    copyImage(numbered(), target, Rect());
    EXPECT_SAME_BYTES(target, numbered());
}

TEST(ImageCopy, BorderRepeatsTheNearestPixel) {
    const Image source = randomImage(Size(4, 3), COLOR_MODE_BGR);
    for (const Rect& rect : {Rect(-2, -1, 6, 5), Rect(1, 1, 3, 2), Rect(-1, -1, 3, 2)}) {
        Image image = source;
        // The image is its own target although its size changes, so the old pixels must stay
        // readable until the copy is done.
        copyImageBorder(image, image, rect);
        ASSERT_EQ(image.size(), rect.size());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const uchar* const nearest =
                    source.data(std::clamp(x + rect.left, 0, 3), std::clamp(y + rect.top, 0, 2));
                // Clamping to columns 0 to 3 and rows 0 to 2 gives the nearest pixel of the 4 x 3
                // source: target pixel (0, 0) of Rect(-2, -1, 6, 5) shows source pixel (0, 0).
                ASSERT_EQ(std::memcmp(image.data(x, y), nearest, 3), 0) << rect << Point(x, y);
            }
        }
    }
    // A rectangle outside the source still gives the target its size and mode; an inverted one
    // leaves the target alone.
    Image target(Size(5, 5), COLOR_MODE_MONO);
    EXPECT_ASSERTION(copyImageBorder(source, target, Rect(3, 2, 1, 1)), "innerRect.area() != 0");
    EXPECT_EQ(target.size(), Size(5, 5));
    EXPECT_EQ(target.colorMode(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(copyImageBorder(source, target, Rect(10, 10, 12, 12)),
                     "innerRect.area() != 0");
    EXPECT_EQ(target.size(), Size(2, 2));
    EXPECT_EQ(target.colorMode(), COLOR_MODE_BGR);
}

TEST(ImageCopy, BorderOfAnEmptySourceFailsOnceTheTargetHasTheRectanglesSize) {
    for (const Image& source :
         {Image(), Image(Size(0, 0), COLOR_MODE_RGB), Image(Size(3, 0), COLOR_MODE_RGB)}) {
        Image target(Size(5, 5), COLOR_MODE_MONO);
        EXPECT_ASSERTION(copyImageBorder(source, target, Rect(0, 0, 2, 3)),
                         "innerRect.area() != 0");
        EXPECT_EQ(target.size(), Size(2, 3));
        // The target has taken over the mode as well, even from a default image that has none.
        EXPECT_EQ(target.colorMode(), source.colorMode());
    }
}

}  // namespace
}  // namespace ZR
