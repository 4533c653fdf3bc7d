/*
 * Checks the ownership rules of Image and what the image operations do when source and target
 * share memory. An image can own its buffer, view another's and thereby keep it alive, or refer to
 * raw pixels that it does not keep alive. Copy construction is deep, while assignment to a view of
 * equal size and mode writes into the shared pixels. The later tests run operations on views from
 * one buffer and compare them with the same operations on separate copies, or expect a refusal.
 */
#include "ZR_Image.h"

#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ArithmeticOperations.h"
#include "ZR_Check.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_Contrast.h"
#include "ZR_Draw.h"
#include "ZR_Halving.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"
#include "ZR_MedianFilter.h"
#include "ZR_ResizeImage.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_SkipSampling.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

Image numbered() {
    return makeImage(Size(3, 2), COLOR_MODE_MONO, {1, 2, 3, 4, 5, 6});
}

TEST(Image, CreateKeepsTheBufferOnlyForTheSameSizeAndMode) {
    Image image = numbered();
    Image view;
    // The view makes the buffer observable: it shows whether create kept the pixels or replaced
    // them, and it keeps the old ones alive.
    view.createRef(image);
    image.create(Size(3, 2), COLOR_MODE_MONO);
    EXPECT_EQ(image.data(), view.data());

    // The pixel size may be the same, but another mode still requires a new buffer, so the view
    // does not change.
    image.create(Size(3, 2), COLOR_MODE_RMCT);
    EXPECT_NE(image.data(), view.data());
    EXPECT_EQ(view, numbered());
}

TEST(Image, ARefusedCreateChangesNothing) {
    Image image = numbered();
    // The product of the two sides is +1, so checking the area alone would miss the sign.
    EXPECT_ASSERTION(image.create(Size(-1, -1), COLOR_MODE_MONO), "negative");
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic and would pass as a tiny image.
    EXPECT_ASSERTION(image.create(Size(65536, 65536), COLOR_MODE_MONO), "too large");
    // The height is 0, yet a row of 2^30 floats takes 2^32 bytes, so the row length needs its own
    // check.
    EXPECT_ASSERTION(image.createHeader(Size(1 << 30, 0), COLOR_MODE_FLOAT), "too large");
    EXPECT_ASSERTION(image.create(Size(1, 1), COLOR_MODE_END),
                     "Invalid color mode: COLOR_MODE_END");
    EXPECT_ASSERTION(image.create(Size(1, 1), ColorMode(-7)), "Invalid color mode: ColorMode(-7)");
    EXPECT_EQ(image, numbered());
    EXPECT_TRUE(Image(Size(0, 0), COLOR_MODE_MONO).isCreated());
}

TEST(Image, AssignmentWritesThroughAViewOfTheSameSizeAndDetachesAnother) {
    Image parent = numbered();
    Image view;
    view.createRef(parent, Rect(1, 0, 2, 2));
    // The copy is packed: its rows are 1 byte apart, where the view's rows keep the parent's
    // spacing of 3.
    EXPECT_EQ(Image(view).stripLength(), 1u);

    view = uniformImage(Size(1, 2), COLOR_MODE_MONO, 9);
    // The size differs now, so the view gets a buffer of its own and the parent keeps the 9s from
    // the line before.
    view = uniformImage(Size(2, 2), COLOR_MODE_MONO, 0);
    EXPECT_EQ(elementsOf(parent), (Bytes{1, 9, 3, 4, 9, 6}));

    view = Image();
    EXPECT_FALSE(view.isCreated());
}

TEST(Image, AssignmentReadsAReferenceToItsOwnPixelsBeforeOverwritingOrFreeingThem) {
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Image parent = makeImage(Size(3, 4), COLOR_MODE_MONO, rows);
    Image top;
    top.createRef(parent, Rect(0, 0, 3, 3));
    Image bottom;
    bottom.createRef(parent, Rect(0, 1, 3, 4));
    // Source and target share two rows. Copying from the first row down would overwrite row 1
    // before it is read.
    bottom = top;
    EXPECT_EQ(elementsOf(parent), (Bytes{1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The same overlap the other way round, where copying from the last row up would fail. No
    // fixed row order serves both assignments.
    top = bottom;
    EXPECT_EQ(elementsOf(parent), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9}));

    Image alone = makeImage(Size(3, 4), COLOR_MODE_MONO, rows);
    Image corner;
    // This reference is made from a bare pointer and does not keep the buffer alive. Assigning it
    // to `alone` changes the size and releases that buffer, so the four pixels must be read first.
    corner.createRef(alone.data(1, 2), Size(2, 2), COLOR_MODE_MONO, alone.stripLength());
    alone = corner;
    EXPECT_EQ(elementsOf(alone), (Bytes{8, 9, 11, 12}));
}

TEST(Image, CanBecomeAViewOfItself) {
    Image image = numbered();
    // The image must hold on to its buffer while it replaces its own description with that of the
    // view.
    image.createRef(image, Rect(1, 0, 3, 2));
    EXPECT_EQ(elementsOf(image), (Bytes{2, 3, 5, 6}));
}

TEST(Image, RefusesAViewOfNothing) {
    Image view = numbered();
    EXPECT_ASSERTION(view.createRef(Image()), "source image not created");
    EXPECT_ASSERTION(view.createRef(numbered(), Rect(0, 0, 4, 1)), "is out of Rect(0, 0, 3, 2)");
    // An empty rectangle is an error here and does not stand for the whole image.
    EXPECT_ASSERTION(view.createRef(numbered(), Rect(1, 0, 1, 2)), "empty rect: Rect(1, 0, 1, 2)");
    EXPECT_ASSERTION(view.createRef(numbered(), Rect(2, 2, 1, 1)), "empty rect: ");
    // A header has a size and mode but no pixel buffer, so even a rectangle inside its size has
    // nothing to show.
    Image header;
    header.createHeader(Size(640, 720), COLOR_MODE_MONO);
    EXPECT_ASSERTION(view.createRef(header, Rect(0, 0, 1, 1)), "source image has no pixels");
    EXPECT_EQ(view, numbered());
}

TEST(Image, RefusesAReferenceToNullPixelsAndGivesAHeaderPixelsWhenMade) {
    Image frame = numbered();
    EXPECT_ASSERTION(frame.createRef(nullptr, Size(640, 720), COLOR_MODE_MONO),
                     "no pixels to refer to as Size(640, 720), COLOR_MODE_MONO");
    EXPECT_ASSERTION(frame.createRef(nullptr, Size(2, 2), COLOR_MODE_BGR, 8), "no pixels");
    EXPECT_EQ(frame, numbered());
    // Null is accepted for an empty size, since there is no pixel to refer to.
    frame.createRef(nullptr, Size(0, 5), COLOR_MODE_MONO);
    EXPECT_TRUE(frame.isCreated());

    Image header;
    header.createHeader(Size(3, 2), COLOR_MODE_MONO);
    const Image copy = header;
    EXPECT_EQ(copy.data(), nullptr);
    EXPECT_EQ(copy, header);
    // Size and mode agree, so the missing pixels decide, and the comparison must not read through
    // the null pointer.
    EXPECT_NE(copy, numbered());
    EXPECT_EQ(toStr(header), "Image(Size(3, 2), COLOR_MODE_MONO)");
    // Size and mode already match, but create may not take its shortcut of keeping the buffer, as
    // there is none.
    header.create(Size(3, 2), COLOR_MODE_MONO);
    ASSERT_NE(header.data(), nullptr);
    header = numbered();
    EXPECT_EQ(header, numbered());
}

TEST(Image, EqualityIgnoresPaddingAndToleratesFloatRounding) {
    const auto pixel = [](float value) {
        return makeImage<float>(Size(1, 1), COLOR_MODE_FLOAT, {value});
    };
    const Image floats = randomImage(Size(3, 3), COLOR_MODE_FLOAT2);
    EXPECT_TRUE(GuardedImage(floats, 3) == floats);
    // The two values differ by two float steps, about 2.4e-7, which counts as equal; a difference
    // of 1e-5 does not.
    EXPECT_EQ(pixel(1), pixel(1.0000002f));
    EXPECT_NE(pixel(1), pixel(1.00001f));
    EXPECT_NE(pixel(NAN), pixel(NAN));
    EXPECT_NE(numbered(), makeImage(Size(3, 2), COLOR_MODE_MONO, {1, 2, 3, 4, 5, 7}));
    // Equal bytes in another mode make a different image.
    EXPECT_NE(numbered(), makeImage(Size(3, 2), COLOR_MODE_RMCT, {1, 2, 3, 4, 5, 6}));
}

TEST(Image, TextFormShowsEachKindOfPixel) {
    const Size one(1, 1);
    EXPECT_EQ(toStr(Image()), "Image(Size(0, 0), COLOR_MODE_UNDEFINED)");
    EXPECT_EQ(toStr(makeImage(Size(2, 1), COLOR_MODE_MONO, {1, 20})),
              "Image(Size(2, 1), COLOR_MODE_MONO, \ndata =\n  1,  20, \n)");
    const std::pair<Image, const char*> cases[] = {
        {makeImage<uint16_t>(one, COLOR_MODE_DEPTH, {300}), "\n  300, \n"},
        {makeImage<uint32_t>(one, COLOR_MODE_INTEGRAL, {70000}), "\n     70000, \n"},
        {makeImage<float>(one, COLOR_MODE_FLOAT, {1.f / 3}), "\n0.33333334, \n"},
        {makeImage<float>(one, COLOR_MODE_FLOAT2, {1.5f, 2}), "\n  1.5 2, \n"},
        {makeImage<uint16_t>(one, COLOR_MODE_USHORT2, {1, 2}), "\n    1 2, \n"},
    };
    for (const auto& [image, row] : cases) {
        EXPECT_CONTAINS(toStr(image), row);
    }
    EXPECT_ASSERTION(fromStr<Image>("Image("), "not implemented");
}

TEST(Image, ChecksReportTheModeBeforeTheSize) {
    const Image image = numbered();
    checkImages(image, image);
    EXPECT_ASSERTION(checkForCreation(Image()), "image is not created");
    // Both size and mode are wrong in this call, and the message has to name the mode.
    EXPECT_ASSERTION(checkImage(image, Size(1, 1), COLOR_MODE_BGR),
                     "have COLOR_MODE_MONO, but need COLOR_MODE_BGR");
    EXPECT_ASSERTION(checkImages(image, Image(Size(3, 1), COLOR_MODE_MONO)),
                     "have Size(3, 2), but need Size(3, 1)");
}

TEST(Image, OverlapsWhereverTwoImagesShareAPixelByte) {
    Image image = numbered();
    Image lastRow;
    lastRow.createRef(image, Rect(0, 1, 3, 2));
    Image foreign;
    // This image shares no ownership with `image`, so the overlap must be found from the
    // addresses.
    foreign.createRef(image.data(2, 0), Size(1, 1), COLOR_MODE_MONO);
    Image afterFirstRow;
    afterFirstRow.createRef(image.data(0, 1), Size(3, 1), COLOR_MODE_MONO);
    Image firstRow;
    firstRow.createRef(image, Rect(0, 0, 3, 1));
    // The members named `other` are references. Brace initialisation extends the life of the
    // temporaries numbered() and Image() to that of the table.
    const struct {
        const Image& other;
        bool overlaps;
    } cases[] = {{image, true},         {lastRow, true},     {foreign, true},
                 {afterFirstRow, true}, {numbered(), false}, {Image(), false}};
    for (const auto& [other, overlaps] : cases) {
        EXPECT_EQ(detail::overlaps(image, other), overlaps) << other.size();
    }
    // The two rows touch, as one ends at the byte where the other starts, but they have no byte in
    // common.
    EXPECT_FALSE(detail::overlaps(firstRow, afterFirstRow));
    const Image empty;
    // An image overlaps itself even when it has no pixels.
    EXPECT_TRUE(detail::overlaps(empty, empty));
    // Making the integral would free the pixels that the reference reads, once no view keeps them.
    Image alone = numbered();
    foreign.createRef(alone.data(2, 0), Size(1, 1), COLOR_MODE_MONO);
    EXPECT_ASSERTION(computeIntegral(foreign, alone), "cannot work in place");
}

using Operation = std::function<void(const Image& source, Image& target)>;

/// The operations of the in-place table. Those that write a target as it is get a compact one of
/// the view's size and mode to compare with.
const Operation HALVE = [](const Image& s, Image& t) { zoomImageTwice(s, t); };
const Operation TRANSPOSE = [](const Image& s, Image& t) { transpose(s, t); };
const Operation BILINEAR = [](const Image& s, Image& t) { resizeImageBilinear(s, t, 1.0f); };
const Operation TO_MONO = [](const Image& s, Image& t) { bgrToMono(s, t); };
const Operation INTEGRAL = [](const Image& s, Image& t) { computeIntegral(s, t); };
const Operation GRAY = [](const Image& s, Image& t) { resizeBilinearGray(s, t); };
const Operation COPY = [](const Image& s, Image& t) { copyImage(s, t); };
// The rectangle begins one pixel above and to the left of the source, so the result contains a
// border from outside it.
const Operation BORDER = [](const Image& s, Image& t) { copyImageBorder(s, t, {-1, -1, 4, 4}); };
const Operation EQUALIZE = [](const Image& s, Image& t) { equalizeHistogram(s, t); };
const Operation NOISE = [](const Image& s, Image& t) { addWhiteNoise(s, t, 1.0f); };
const Operation MEDIAN = [](const Image& s, Image& t) { medianOfMedian3x3(s, t); };
// Wraps a rotation function as an Operation. `rotate` is captured by value because the returned
// lambda outlives this call. The centres are those of the pixel grid: a width of 8 has columns 0
// to 7 and its centre at 3.5.
const auto turned = [](auto rotate) {
    return [rotate](const Image& s, Image& t) {
        const PointF sourceCentre((s.width() - 1) * 0.5f, (s.height() - 1) * 0.5f);
        const PointF targetCentre((t.width() - 1) * 0.5f, (t.height() - 1) * 0.5f);
        rotate(s, t, -0.5f, 1.1f, sourceCentre, targetCentre);
    };
};
const Operation ROTATE_NN = turned([](auto&&... a) { rotateAndZoomImageNn(a...); });
const Operation ROTATE = turned([](auto&&... a) { rotateAndZoomImage(a...); });
const Operation ROTATE_AVERAGE = turned([](auto&&... a) { rotateAndZoomImageAverage(a...); });

/// The source and the target an operation is given, and the image whose buffer they are in. Made
/// in place: a copy would be deep.
struct Views {
    Image parent;
    Image source;
    Image target;
};

// Returns a recipe instead of the views themselves, so a case gets a fresh buffer when it runs.
// The arguments are captured by value, since the recipe is called long after this function has
// returned.
std::function<void(Views&)> viewsOf(Size parentSize, ColorMode mode, Rect source, Rect target) {
    return [=](Views& views) {
        views.parent = randomImage(parentSize, mode);
        views.source.createRef(views.parent, source);
        views.target.createRef(views.parent, target);
    };
}

TEST(Image, TakesViewsOfOneBufferThatShareNoPixelAndRefusesOverlaps) {
    // Rows of the two halves alternate in memory. Their address ranges interleave although no
    // pixel is shared, so comparing first and last addresses would not be enough to detect an
    // overlap.
    const auto sideBySide = viewsOf({16, 8}, COLOR_MODE_MONO, {0, 0, 8, 8}, {8, 0, 16, 8});
    const auto viewOfSource = [](Views& views) {
        views.source = randomImage({6, 4}, COLOR_MODE_BGR);
        // The target shares ownership of the BGR buffer. When the mono result replaces the
        // target's buffer, the source still holds the old one.
        views.target.createRef(views.source);
    };
    const auto sourceOfView = [](Views& views) {
        views.target = randomImage({6, 4}, COLOR_MODE_MONO);
        // Here the source is the view. It keeps the buffer alive after the target has been given a
        // new one of half the size.
        views.source.createRef(views.target);
    };
    const auto foreignInTarget = [](Views& views) {
        views.target = randomImage({5, 4}, COLOR_MODE_MONO);
        // The source points into the target's buffer without keeping it alive. The operations
        // paired with it need a target of another size or mode, so making that target would free
        // the pixels still to be read.
        views.source.createRef(views.target.data(1, 1), {3, 2}, COLOR_MODE_MONO,
                               views.target.stripLength());
    };
    // The parent is gone: the target alone keeps the buffer, of which it shows the top left.
    const auto foreignBeyondTarget = [](Views& views) {
        views.parent = randomImage({8, 8}, COLOR_MODE_MONO);
        views.target.createRef(views.parent, {0, 0, 4, 4});
        // Rows 6 and 7 lie below the target's four rows, so no pixel is shared. The buffer is
        // still the same, and after the reset below its last owner is the target.
        views.source.createRef(views.parent.data(0, 6), {4, 2}, COLOR_MODE_MONO,
                               views.parent.stripLength());
        views.parent.reset();
    };
    const auto overlapping = viewsOf({42, 27}, COLOR_MODE_MONO, {0, 0, 37, 23}, {0, 0, 25, 16});
    // Source and target are one row apart and share seven rows.
    const auto stackedOverlapping = viewsOf({8, 9}, COLOR_MODE_MONO, {0, 0, 8, 8}, {0, 1, 8, 9});
    const char* const SHARED = "shares pixel bytes with";
    const char* const FREED = "refers to the buffer that is freed in making";
    // The same views can be taken by one operation and refused by another: the images stacked one
    // row apart are refused by equalizeHistogram but accepted by medianOfMedian3x3. SHARED
    // concerns a target written where it is, FREED a target whose buffer would be replaced.
    const struct {
        const char* name;
        std::function<void(Views&)> make;
        Operation operation;
        const char* refusal;  // null: taken, with the result of an image of its own
    } cases[] = {
        {"atlas", viewsOf({24, 8}, COLOR_MODE_MONO, {0, 0, 16, 8}, {16, 0, 24, 4}), HALVE, nullptr},
        {"side by side", sideBySide, TRANSPOSE, nullptr},
        {"side by side", sideBySide, BILINEAR, nullptr},
        {"side by side", sideBySide, ROTATE, nullptr},
        {"stacked", viewsOf({8, 16}, COLOR_MODE_MONO, {0, 0, 8, 8}, {0, 8, 8, 16}), TRANSPOSE,
         nullptr},
        {"stacked", viewsOf({8, 16}, COLOR_MODE_MONO, {0, 0, 8, 8}, {0, 8, 8, 16}), GRAY, nullptr},
        {"one row high", viewsOf({12, 1}, COLOR_MODE_MONO, {0, 0, 6, 1}, {6, 0, 12, 1}), BILINEAR,
         nullptr},
        {"one row high, overlapping", viewsOf({12, 1}, COLOR_MODE_MONO, {0, 0, 6, 1}, {3, 0, 9, 1}),
         BILINEAR, SHARED},
        {"a view of the source, made anew", viewOfSource, TO_MONO, nullptr},
        {"a source that views the target, made anew", sourceOfView, HALVE, nullptr},
        {"a foreign reference into the target", foreignInTarget, INTEGRAL, FREED},
        {"a foreign reference into the target", foreignInTarget, HALVE, FREED},
        {"a foreign reference into the target", foreignInTarget, COPY, FREED},
        {"a foreign reference into the target", foreignInTarget, BORDER, FREED},
        {"a foreign reference into the target", foreignInTarget, EQUALIZE, FREED},
        {"a foreign reference into the target", foreignInTarget, NOISE, FREED},
        {"a foreign reference beyond the target", foreignBeyondTarget, INTEGRAL, FREED},
        {"side by side", sideBySide, EQUALIZE, nullptr},
        {"stacked, overlapping", stackedOverlapping, EQUALIZE, SHARED},
        {"stacked, overlapping", stackedOverlapping, MEDIAN, nullptr},
        {"a view of the image itself", viewsOf({5, 5}, COLOR_MODE_MONO, {0, 0, 5, 5}, {0, 0, 5, 5}),
         TRANSPOSE, SHARED},
        {"overlapping", overlapping, ROTATE_NN, SHARED},
        {"overlapping", overlapping, ROTATE, SHARED},
        {"overlapping", overlapping, ROTATE_AVERAGE, SHARED},
        {"overlapping", viewsOf({12, 12}, COLOR_MODE_MONO, {0, 0, 3, 5}, {0, 0, 7, 8}), GRAY,
         SHARED},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so no buffer or reference of an earlier case stays behind.
        Views views;
        c.make(views);
        // This deep copy has to be taken before the operation runs, which may write over the
        // source's pixels.
        const Image sourceBefore = views.source;
        if (c.refusal) {
            EXPECT_ASSERTION(c.operation(views.source, views.target), c.refusal) << c.name;
            continue;
        }
        // A compact copy of the target, for the operations that write it as it is.
        Image expected = views.target;
        // The reference result comes from separate buffers. `expected` starts with the target's
        // size, mode and pixels, so the operation finds the same target as in the real call.
        c.operation(sourceBefore, expected);
        c.operation(views.source, views.target);
        EXPECT_EQ(views.target, expected) << c.name;
        // A source that overlaps the target it was right to write shows what was written.
        if (!detail::overlaps(views.source, views.target)) {
            EXPECT_EQ(views.source, sourceBefore) << c.name;
        }
    }
    Image image = randomImage({4, 4}, COLOR_MODE_MONO);
    // Passing one object as both arguments has its own message, apart from that for two images
    // that share bytes.
    EXPECT_ASSERTION(transpose(image, image), "source is destination");
}

TEST(Image, SamplesBlendsAndDrawsIntoAnOverlappingTargetAsIntoAnImageOfItsOwn) {
    // The fixed seed matters: an operation runs twice in a case, and both runs must get the same
    // mask.
    const auto ownMask = [](const Image& s) { return randomImage(s.size(), COLOR_MODE_MONO, 7); };
    const Operation skip = [](const Image& s, Image& t) { zoom_skip<uchar>(s, t, 2.0f); };
    const Operation skipDepth = [](const Image& s, Image& t) { zoom_skip<ushort>(s, t, 1.0f); };
    const Operation overBackground = [&](const Image& s, Image& t) {
        interpolateImages(s, ownMask(s), t);
    };
    const Operation byMask = [&](const Image& s, Image& t) {
        interpolateImages(ownMask(s), s, t, Rect(1, 1, 5, 4));
    };
    // drawRgbaImage takes its target first, so the lambda swaps the arguments. It draws a part of
    // 4 by 4 pixels with its corner at (2, 1).
    const Operation drawAt = [](const Image& s, Image& t) {
        drawRgbaImage(t, s, Rect(1, 0, 5, 4), Point(2, 1));
    };
    const Operation drawRect = [](const Image& s, Image& t) { drawRgbaImage(t, s, s.rect()); };
    const Operation drawWhole = [](const Image& s, Image& t) { drawRgbaImage(t, s); };
    const struct {
        const char* name;
        std::function<void(Views&)> make;
        Operation operation;
    } cases[] = {
        {"skip", viewsOf({20, 12}, COLOR_MODE_MONO, {0, 0, 12, 10}, {2, 2, 8, 7}), skip},
        {"skip, stacked", viewsOf({6, 9}, COLOR_MODE_DEPTH, {0, 0, 6, 8}, {0, 1, 6, 9}), skipDepth},
        {"over a background", viewsOf({12, 8}, COLOR_MODE_MONO, {0, 0, 6, 5}, {1, 0, 7, 5}),
         overBackground},
        {"by a mask", viewsOf({12, 8}, COLOR_MODE_MONO, {0, 0, 6, 5}, {1, 1, 7, 6}), byMask},
        {"drawn at a point", viewsOf({9, 7}, COLOR_MODE_RGBA, {0, 0, 8, 6}, {0, 0, 8, 6}), drawAt},
        {"drawn in a rect", viewsOf({9, 7}, COLOR_MODE_RGBA, {0, 0, 7, 6}, {1, 1, 9, 7}), drawRect},
        {"drawn whole", viewsOf({9, 7}, COLOR_MODE_RGBA, {2, 0, 9, 6}, {0, 1, 7, 7}), drawWhole},
    };
    for (const auto& c : cases) {
        Views views;
        c.make(views);
        Image expected = views.target;
        // The copied source overlaps nothing. This run must come first, since the next one writes
        // into pixels that belong to the source as well.
        c.operation(Image(views.source), expected);
        c.operation(views.source, views.target);
        EXPECT_EQ(views.target, expected) << c.name;
    }

    Image image = randomImage({8, 6}, COLOR_MODE_RGBA);
    Image expected = image;
    drawRgbaImage(expected, Image(image), Rect(0, 0, 5, 4), Point(2, 1));
    // One object is both source and target, and the drawn part overlaps the place it is drawn to.
    // The result must match that of the line above, which reads from a copy.
    drawRgbaImage(image, image, Rect(0, 0, 5, 4), Point(2, 1));
    EXPECT_EQ(image, expected);
}

TEST(Image, CopiesBetweenReferencesOfOtherRowLengthsThatShareBytes) {
    // The rows of `to` lie 8 bytes apart, those of `from` 4: row 2 of `to` is row 3 of `from`.
    std::vector<uchar> bytes(32);
    std::iota(bytes.begin(), bytes.end(), uchar{0});
    const std::vector<uchar> original = bytes;
    const auto copyBy = [&](const std::function<void(const Image& from, Image& to)>& copy) {
        // The previous copy changed the bytes, so they are restored before new references are
        // made.
        bytes = original;
        Image from;
        Image to;
        // With 4 bytes between rows, `from` covers bytes 4 to 19, while `to` starts its rows at 0,
        // 8, 16 and 24. Copying downwards would write row 2 to bytes 16 to 19, over row 3 of
        // `from`, before that row is read.
        from.createRef(bytes.data() + 4, {4, 4}, COLOR_MODE_MONO, 4);
        to.createRef(bytes.data(), {4, 4}, COLOR_MODE_MONO, 8);
        // A deep copy, which keeps the source's pixels as they were before the overlapping write.
        const Image expected = from;
        copy(from, to);
        return to == expected;
    };
    // Size and mode match, so the assignment writes through the reference into `bytes` and has to
    // cope with the overlap itself.
    EXPECT_TRUE(copyBy([](const Image& from, Image& to) { to = from; }));
    EXPECT_TRUE(
        copyBy([](const Image& from, Image& to) { copyImage(from, to, from.rect(), Point()); }));
}

}  // namespace
}  // namespace ZR
