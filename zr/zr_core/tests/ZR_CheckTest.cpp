/*
 * Checks that image operations refuse a header, an image with a size and a color mode but null
 * pixels, by an assertion saying that it has no pixels. Two kinds of table row drive the
 * parameterised suites. A HeaderSource row hands one header to a call, as its source, its target
 * or both. An Operation row lists the image arguments of a call, and HeaderArgument first makes
 * the call with usable arguments, then swaps in a header for one argument at a time. The tables
 * become named tests through INSTANTIATE_TEST_SUITE_P and familyName.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestLog.h"
#include "ZR_ArchiveO.h"
#include "ZR_ArithmeticOperations.h"
#include "ZR_Check.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_Contrast.h"
#include "ZR_DebugImages.h"
#include "ZR_Depth.h"
#include "ZR_Draw.h"
#include "ZR_Filter.h"
#include "ZR_GaussianFilter.h"
#include "ZR_Gradient.h"
#include "ZR_Halving.h"
#include "ZR_Hog.h"
#include "ZR_ImageHistogram.h"
#include "ZR_ImagePyramid.h"
#include "ZR_ImageStatistics.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"
#include "ZR_MedianFilter.h"
#include "ZR_ObjectLocation.h"
#include "ZR_Regression.h"
#include "ZR_ResizeImage.h"
#include "ZR_RmctPyramid.h"
#include "ZR_RmctTransform.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_SkipSampling.h"
#include "ZR_Text.h"
#include "ZR_Vectorize.h"
#include "ZR_ZoomAndSmooth.h"

using namespace ZR;

namespace {

// Sets the size and the mode and allocates nothing, so an operation that skips its check would go
// through a null pointer. The default size has an area on purpose: a header of no area is
// accepted, as the first test shows, and would prove nothing in the tables.
Image header(ColorMode mode, Size size = Size(8, 8)) {
    Image image;
    image.createHeader(size, mode);
    return image;
}

// Zeroes the pixels so that the operations read defined values. Blank content is enough, because
// the suites look at whether a call is refused and not at the pixels that it produces.
Image filled(ColorMode mode, Size size = Size(8, 8)) {
    Image image(size, mode);
    zero(image);
    return image;
}

// Null pixels matter only where there is something to read: 8 x 8 is refused, while 0 x 0, 8 x 0
// and 0 x 8 pass. The accepted calls stand without a macro, because a failing check throws and an
// exception that leaves the test body fails the test.
TEST(Check, RefusesAHeaderAndTakesAnImageOfNoArea) {
    EXPECT_ASSERTION(checkColorMode(header(COLOR_MODE_MONO), COLOR_MODE_MONO),
                     "image has no pixels: Size(8, 8)");
    EXPECT_ASSERTION(checkForCreation(header(COLOR_MODE_BGR)), "has no pixels");
    EXPECT_ASSERTION(checkImages(header(COLOR_MODE_MONO), filled(COLOR_MODE_MONO)),
                     "has no pixels");
    // This header is wrong in two ways, in its mode and in its missing pixels. The message
    // expected is the one about the mode, so checkColorMode has to compare modes before it looks
    // at the pixels.
    EXPECT_ASSERTION(checkColorMode(header(COLOR_MODE_MONO), COLOR_MODE_BGR),
                     "have COLOR_MODE_MONO, but need COLOR_MODE_BGR");
    for (const Size size : {Size(0, 0), Size(8, 0), Size(0, 8)}) {
        checkColorMode(header(COLOR_MODE_MONO, size), COLOR_MODE_MONO);
        checkForCreation(header(COLOR_MODE_MONO, size));
        // A default-constructed image has no area, so checkPixels takes it although it was never
        // created.
        checkPixels(Image());
    }
    checkImages(filled(COLOR_MODE_FLOAT), filled(COLOR_MODE_FLOAT));
}

/// An operation given an 8 x 8 header of `mode` as its source.
struct HeaderSource {
    // Printed for a failing row and turned into the test's name by familyName, so it has to stay
    // unique within its table even after spaces and punctuation have become underscores.
    const char* family;
    // The mode that the operation expects. With another one the refusal could be about the mode,
    // as in the checkColorMode case above, and the missing pixels would go untested.
    ColorMode mode;
    // The image is const here even for operations that write it, so that one row type serves all
    // three tables; rows that write it go through written().
    std::function<void(const Image& source)> call;
};

// gtest prints a parameter through this operator. Without it, a failing row would be shown as the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& stream, const HeaderSource& row) {
    return stream << row.family;
}

// The fixture has no state of its own. It binds the suite to HeaderSource rows, and two tables run
// on it: HEADER_SOURCES, and HEADER_IN_PLACE further down.
class HeaderAsSource : public testing::TestWithParam<HeaderSource> {};

// Each of these read the null pixels of a header before it was refused.
TEST_P(HeaderAsSource, IsRefused) {
    const HeaderSource& row = GetParam();
    // Only the end of the message is expected, because the name put before it differs between
    // operations; HeaderArgument is the suite that checks the name.
    EXPECT_ASSERTION(row.call(header(row.mode)), "has no pixels");
}

// The header should be the only reason for a refusal, so everything else in a row is usable. A
// target that the operation makes starts as a default Image, while one that is written as it
// stands starts with pixels from filled(). Keep to that when adding a row, or the assertion may
// come from the wrong image and the row would still pass.
const HeaderSource HEADER_SOURCES[] = {
    {"arithmetic of one source", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         addValue(source, target, uchar{1});
     }},
    {"arithmetic of two sources", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         // The header comes second, behind an image with pixels, so a check of the first source
         // alone does not satisfy this row.
         absDiff(filled(COLOR_MODE_MONO), source, target);
     }},
    {"blend by a weight", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         // Both sources are the same header here. The row in OPERATIONS swaps them one at a time
         // and so tells the two checks apart.
         interpolateImages(source, source, target, uchar{100});
     }},
    {"blend by a mask", COLOR_MODE_MONO,
     [](const Image& source) {
         // This overload blends into the target as it stands, so the target needs pixels of its
         // own; otherwise it could be refused in place of the source.
         Image target = filled(COLOR_MODE_MONO);
         interpolateImages(source, filled(COLOR_MODE_MONO), target);
     }},
    {"colour conversion", COLOR_MODE_BGR,
     [](const Image& source) {
         Image target;
         toMono(source, target);
     }},
    {"depth display", COLOR_MODE_DEPTH,
     [](const Image& source) {
         Image target;
         depthToMono(source, target, 0, 1000);
     }},
    {"contrast", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         equalizeHistogram(source, target);
     }},
    {"filter", COLOR_MODE_FLOAT,
     [](const Image& source) {
         Image filter;
         // The kernel has to be built first, since applyFilter also refuses a filter that has no
         // pixels, with a message that ends the same way.
         initGaussianFilter(filter, 3, 1);
         Image target;
         applyFilter(source, target, filter);
     }},
    {"separable filter", COLOR_MODE_MONO,
     [](const Image& source) {
         Image filter;
         initGaussianFilter1d(filter, 3, 1);
         Image target;
         applyFilter1dHorizontal<uchar>(source, target, filter);
     }},
    {"median", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         medianBlock(source, target, 3);
     }},
    {"gradient", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         computeGradients(source, target);
     }},
    {"vector Sobel", COLOR_MODE_MONO,
     [](const Image& source) {
         Image dx;
         Image dy;
         computeSobelGradient(source, dx, dy);
     }},
    {"halving", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         zoomImageTwice(source, target);
     }},
    {"skip sampling", COLOR_MODE_MONO,
     [](const Image& source) {
         // Taking every second pixel of 8 x 8 gives 4 x 4, and the target has to have that size
         // already because zoom_skip does not make it.
         Image target = filled(COLOR_MODE_MONO, Size(4, 4));
         zoom_skip<uchar>(source, target, 2);
     }},
    {"resize", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         resizeImageBilinear(source, target, 0.5f);
     }},
    {"zoom and smooth", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         zoomImage(source, target, 2);
     }},
    {"rotate and zoom", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target = filled(COLOR_MODE_MONO);
         rotateAndZoomImage(source, target, 0.5f, 1, PointF(4, 4));
     }},
    {"integral image", COLOR_MODE_MONO,
     [](const Image& source) {
         Image integral;
         computeIntegral(source, integral);
     }},
    {"integral of gradients", COLOR_MODE_MONO,
     [](const Image& source) {
         Image hog;
         // The rect follows from the size alone, so it spans the full 8 x 8 although there are no
         // pixels behind it.
         computeIntegralHog(source, hog, source.rect(), COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
     }},
    {"census transform", COLOR_MODE_MONO,
     [](const Image& source) {
         Image rmct;
         computeRmct(source, rmct);
     }},
    {"census pyramid", COLOR_MODE_MONO,
     [](const Image& source) {
         RmctPyramid pyramid;
         pyramid.init(2, 1, 2);
         // The refusal is expected from this call, as the row for RmctPyramid::setMono in
         // OPERATIONS shows, so compute is not reached.
         pyramid.setMono(source);
         pyramid.compute();
     }},
    {"image pyramid", COLOR_MODE_MONO,
     [](const Image& source) {
         ImagePyramid pyramid;
         pyramid.init(2, 1, 2);
         pyramid.compute(source, false);
     }},
    {"transform", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         transpose(source, target);
     }},
    {"flip", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         flipTopBottom(source, target);
     }},
    {"census difference", COLOR_MODE_RMCT, [](const Image& source) { bitDiffSum(source, source); }},
    {"copy", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         copyImage(source, target, Rect(0, 0, 4, 4));
     }},
    {"statistics", COLOR_MODE_MONO, [](const Image& source) { imageMean(source); }},
    {"histogram", COLOR_MODE_MONO,
     [](const Image& source) {
         ImageHistogram histogram;
         histogram.compute(source);
     }},
    {"drawing", COLOR_MODE_RGBA,
     [](const Image& source) {
         Image target = filled(COLOR_MODE_RGBA);
         drawRgbaImage(target, source);
     }},
    {"drawing into", COLOR_MODE_MONO,
     [](const Image& source) {
         // drawRectangle needs an image that it can change and source is const, hence the copy.
         // The copy has to lack pixels as well for the refusal to come.
         Image target = source;
         drawRectangle(target, Rect(1, 1, 4, 4), Color(255, 255, 255));
     }},
    {"patch", COLOR_MODE_MONO,
     [](const Image& source) {
         ObjectLocation location;
         // A 4 x 4 location centred on (4, 4) lies well inside the 8 x 8 image, so its position
         // gives no ground for a refusal.
         location.center = PointF(4, 4);
         location.size = BaseSize<float>(4, 4);
         Image patch;
         location.getPatch(source, Size(4, 4), patch);
     }},
    {"archive record", COLOR_MODE_MONO,
     [](const Image& source) {
         std::ostringstream stream;
         ArchiveO archive(stream);
         // An expression and not a declaration: archive is a variable, and its operator& writes
         // the image to the stream.
         archive& source;
     }},
    // Refused before a byte of the file's head is written.
    {"image file", COLOR_MODE_MONO,
     [](const Image& source) {
         std::ostringstream stream;
         // Two refusals are caught here, and the stream has to be empty after both of them. The
         // third, from save, is left to the EXPECT_ASSERTION in HeaderAsSource, which needs an
         // assertion to leave the lambda. That call therefore has to stay outside a macro and come
         // last.
         EXPECT_ASSERTION(source.savePgm(stream), "has no pixels");
         EXPECT_ASSERTION(source.saveAscii(stream), "has no pixels");
         EXPECT_EQ(stream.str(), "");
         source.save(testing::TempDir() + "/header/image.pgm");
     }},
};

// gtest takes only letters, digits and underscores in these names, so "blend by a weight" becomes
// blend_by_a_weight. It is a template because HeaderSource and Operation rows both carry a family.
template <typename Row>
std::string familyName(const testing::TestParamInfo<Row>& info) {
    std::string name = info.param.family;
    for (char& c : name) {
        // The cast matters: isalnum is undefined for negative values other than EOF, and a plain
        // char may be negative.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Families, HeaderAsSource, testing::ValuesIn(HEADER_SOURCES),
                         familyName<HeaderSource>);

/// An operation that writes into `target` as it is, given an 8 x 8 header of `mode` there.
class HeaderAsTarget : public testing::TestWithParam<HeaderSource> {};

TEST_P(HeaderAsTarget, IsRefused) {
    const HeaderSource& row = GetParam();
    // A named image, because the row's call writes to this very object once written() has removed
    // the const.
    Image target = header(row.mode);
    EXPECT_ASSERTION(row.call(target), "has no pixels");
}

// `call` casts the constness away: each of these writes its argument.
Image& written(const Image& image) {
    // Writing through the result is defined only if the image itself was not declared const. The
    // suites meet this because header() returns a plain Image, so do not pass a const object
    // through here.
    return const_cast<Image&>(image);
}

// Here the sources have pixels and the target is the header, so the refusal has to come from a
// check of the target. Rows such as line, fill and threshold take no other image at all.
const HeaderSource HEADER_TARGETS[] = {
    {"skip sampling", COLOR_MODE_MONO,
     [](const Image& target) { zoom_skip<uchar>(filled(COLOR_MODE_MONO), written(target), 1); }},
    {"blend by a mask", COLOR_MODE_MONO,
     [](const Image& target) {
         interpolateImages(filled(COLOR_MODE_MONO), filled(COLOR_MODE_MONO), written(target));
     }},
    {"rotate and zoom", COLOR_MODE_MONO,
     [](const Image& target) {
         rotateAndZoomImage(filled(COLOR_MODE_MONO), written(target), 0.5f, 1, PointF(4, 4));
     }},
    {"copy into", COLOR_MODE_MONO,
     [](const Image& target) {
         copyImage(filled(COLOR_MODE_MONO), written(target), Rect(0, 0, 4, 4), Point(1, 1));
     }},
    {"drawing", COLOR_MODE_RGBA,
     [](const Image& target) { drawRgbaImage(written(target), filled(COLOR_MODE_RGBA)); }},
    {"bilinear grey", COLOR_MODE_MONO,
     [](const Image& target) { resizeBilinearGray(filled(COLOR_MODE_MONO), written(target)); }},
    {"line", COLOR_MODE_BGR,
     [](const Image& target) {
         drawLine(written(target), Point(0, 0), Point(5, 3), Color(200, 100, 50));
     }},
    {"fill", COLOR_MODE_MONO, [](const Image& target) { fill(written(target), uchar{7}); }},
    {"threshold in place", COLOR_MODE_MONO,
     [](const Image& target) { threshold(written(target), 100u); }},
    {"zoom and smooth into", COLOR_MODE_MONO,
     [](const Image& target) {
         // The 16 x 16 source is twice the size of the 8 x 8 header on both axes, so the pair is a
         // plain halving.
         integralZoom(filled(COLOR_MODE_MONO, Size(16, 16)), written(target));
     }},
};

INSTANTIATE_TEST_SUITE_P(Families, HeaderAsTarget, testing::ValuesIn(HEADER_TARGETS),
                         familyName<HeaderSource>);

// One header as the source and the target: it is refused, not made and then read.
const HeaderSource HEADER_IN_PLACE[] = {
    {"multiplyValueColor", COLOR_MODE_BGR,
     [](const Image& image) { multiplyValueColor(image, written(image), 2.f); }},
    {"multiplyValueS", COLOR_MODE_DEPTH,
     [](const Image& image) { multiplyValueS(image, written(image), 2.f); }},
    {"multiplyValue", COLOR_MODE_MONO,
     [](const Image& image) { multiplyValue(image, written(image), 2.f); }},
    {"addValueF", COLOR_MODE_FLOAT,
     [](const Image& image) { addValueF(image, written(image), 1.f); }},
    {"invertMono", COLOR_MODE_MONO, [](const Image& image) { invertMono(image, written(image)); }},
    {"equalizeHistogram", COLOR_MODE_MONO,
     [](const Image& image) { equalizeHistogram(image, written(image)); }},
    {"addWhiteNoise", COLOR_MODE_MONO,
     [](const Image& image) { addWhiteNoise(image, written(image), 1.f); }},
    {"addGaussianNoise", COLOR_MODE_MONO,
     [](const Image& image) { addGaussianNoise(image, written(image), 1.f, 3, 1.f); }},
    {"GaussianFilter::apply", COLOR_MODE_MONO,
     [](const Image& image) { GaussianFilter(3, 1.f).apply(image, written(image)); }},
    {"bitDiff", COLOR_MODE_RMCT, [](const Image& image) { bitDiff(image, image, written(image)); }},
    {"absDiff", COLOR_MODE_MONO, [](const Image& image) { absDiff(image, image, written(image)); }},
    {"interpolateImages by a mask", COLOR_MODE_MONO,
     [](const Image& image) { interpolateImages(image, image, written(image)); }},
    {"drawRgbaImage", COLOR_MODE_RGBA,
     [](const Image& image) { drawRgbaImage(written(image), image); }},
    {"copyImage to a point", COLOR_MODE_MONO,
     [](const Image& image) { copyImage(image, written(image), Rect(0, 0, 4, 4), Point(1, 1)); }},
};

// The test body of HeaderAsSource is used again: it passes one header, and each lambda hands that
// header on in every image position. A second table on the same suite needs a prefix of its own,
// hence InPlace next to Families.
INSTANTIATE_TEST_SUITE_P(InPlace, HeaderAsSource, testing::ValuesIn(HEADER_IN_PLACE),
                         familyName<HeaderSource>);

/// An image argument of an operation: the name that the message refusing it gives it, and what the
/// operation is given there when it is not the header. A made target is given a header of the
/// mode and size, which is made to have pixels: two headers of one size have the same null pixels.
struct Argument {
    // Has to match the operation's message letter for letter, since the test expects this name
    // followed by " has no pixels". That is why some rows say srcImg, dst or *this. A parameter
    // renamed in an operation may need the same change here.
    const char* name;
    ColorMode mode;
    Size size;
    // When true, IsRefusedByName leaves the argument out of its loop, because a header in this
    // place belongs to the accepted call.
    bool made;
};

// Describes an argument that must have pixels for the call to be taken: a source, or a target that
// is written without being made. It gets a refusal test of its own.
Argument in(const char* name, ColorMode mode, Size size = Size(8, 8)) {
    return {name, mode, size, false};
}

// Describes a target that the operation allocates. Starting it as a header puts a harder case
// before the operation than an empty image would: size and mode may already be right while the
// pixels are still missing.
Argument made(const char* name, ColorMode mode, Size size = Size(8, 8)) {
    return {name, mode, size, true};
}

using Images = std::vector<Image>;

/// An NV21 frame of 8 x 8 pixels.
const std::vector<uchar>& nv21Frame() {
    // 8 * 8 * 3 / 2 is 96 bytes: 64 of luma, one for each pixel, then 32 of interleaved chroma,
    // two for each 2 x 2 block. The vector is static, so the pointer given to the converters
    // outlives the call that fetched it.
    static const std::vector<uchar> frame(8 * 8 * 3 / 2, 100);
    return frame;
}

// One operation with its image arguments. Their order is the contract between the two parts of a
// row: a[i] in the lambda is the image built from arguments[i], whatever its position in the
// operation's own parameter list.
struct Operation {
    const char* family;
    std::vector<Argument> arguments;
    std::function<void(Images& images)> call;
};

std::ostream& operator<<(std::ostream& stream, const Operation& row) {
    return stream << row.family;
}

// Builds a fresh set in the order of the row. The test asks for a new set before each refusal,
// because an accepted or interrupted call may have made or changed some of the images.
Images argumentsOf(const Operation& row) {
    Images images;
    for (const Argument& argument : row.arguments) {
        images.push_back(argument.made ? header(argument.mode, argument.size)
                                       : filled(argument.mode, argument.size));
    }
    return images;
}

class HeaderArgument : public testing::TestWithParam<Operation> {};

// Every image argument that is read, or written as it is, in turn a header; the others with pixels,
// with which the call is taken.
TEST_P(HeaderArgument, IsRefusedByName) {
    const Operation& row = GetParam();
    Images images = argumentsOf(row);
    // The accepted call comes first and shows that the modes, sizes and numbers of the row are
    // usable, so that a later refusal can be put down to the header swapped in. For rows whose
    // only argument is made, such as nv21ToYuv, this call is the whole test.
    EXPECT_NO_THROW(row.call(images));
    for (size_t i = 0; i < row.arguments.size(); ++i) {
        const Argument& argument = row.arguments[i];
        if (argument.made) {
            continue;
        }
        // Adds the argument's name to the report of a failure in this turn of the loop; the trace
        // ends with the loop body.
        SCOPED_TRACE(argument.name);
        images = argumentsOf(row);
        // Mode and size stay as they were, so the missing pixels are the only difference from the
        // call that was accepted.
        images[i] = header(argument.mode, argument.size);
        // For absDiff, turn 0 expects "source1 has no pixels", turn 1 expects "source2 has no
        // pixels", and the made target at index 2 is skipped.
        EXPECT_ASSERTION(row.call(images), std::string(argument.name) + " has no pixels");
    }
}

constexpr ColorMode MONO = COLOR_MODE_MONO;
constexpr ColorMode MONO16 = COLOR_MODE_MONO16;
constexpr ColorMode DEPTH = COLOR_MODE_DEPTH;
constexpr ColorMode RMCT = COLOR_MODE_RMCT;
constexpr ColorMode BGR = COLOR_MODE_BGR;
constexpr ColorMode RGB = COLOR_MODE_RGB;
constexpr ColorMode YUV = COLOR_MODE_YUV;
constexpr ColorMode RGBA = COLOR_MODE_RGBA;
constexpr ColorMode FLOAT = COLOR_MODE_FLOAT;
constexpr ColorMode INTEGRAL = COLOR_MODE_INTEGRAL;
constexpr ColorMode GRADIENT = COLOR_MODE_GRADIENT;

/// A source and a made target of its mode and size.
std::vector<Argument> oneToOne(ColorMode mode, Size size = Size(8, 8)) {
    // The target keeps the source's mode and size even where the result has others. toMono, for
    // example, is handed a BGR header as its target and still has to take the call.
    return {in("source", mode, size), made("target", mode, size)};
}

// For arithmetic on two images of one mode. The names are those that the operations use in their
// messages, so a function that names its sources otherwise needs its arguments written out.
std::vector<Argument> twoToOne(ColorMode mode) {
    return {in("source1", mode), in("source2", mode), made("target", mode)};
}

const Size KERNEL(3, 3);
// One row of three weights, used for the vertical filter too: applyFilter1dVertical takes its
// weights in the same layout as the horizontal one.
const Size ROW_KERNEL(3, 1);
// The integral of an 8 x 8 image has one row and one column more, so a box that touches the edge
// of the image still finds all four of its corners.
const Size INTEGRAL_OF_8(9, 9);
/// Wide enough for the vector medians.
const Size WIDE(32, 8);

// Use made() only for a target that the operation allocates. A kept target marked so would enter
// the accepted call with null pixels and never get its refusal test. Some sizes follow from the
// operation: applyFilterAdd covers only whole kernel positions, so 3 x 3 over 8 x 8 gives 8 - 3 +
// 1 = 6 on a side at step 1, and (8 - 3) / 2 + 1 = 3 at step 2, rounded down. Its temporary images
// have the size of the destination.
const Operation OPERATIONS[] = {
    // Image-with-image arithmetic.
    {"minImage of two", twoToOne(MONO), [](Images& a) { minImage(a[0], a[1], a[2]); }},
    {"absDiff", twoToOne(MONO), [](Images& a) { absDiff(a[0], a[1], a[2]); }},
    {"addImages", twoToOne(MONO), [](Images& a) { addImages(a[0], a[1], a[2]); }},
    {"addImagesMono", twoToOne(MONO), [](Images& a) { addImagesMono(a[0], a[1], a[2]); }},
    {"addImagesMono16", twoToOne(MONO16), [](Images& a) { addImagesMono16(a[0], a[1], a[2]); }},
    {"addImagesFloat", twoToOne(FLOAT), [](Images& a) { addImagesFloat(a[0], a[1], a[2]); }},
    {"addImagesF", twoToOne(FLOAT), [](Images& a) { addImagesF(a[0], a[1], a[2]); }},
    {"multiplyImages", twoToOne(MONO), [](Images& a) { multiplyImages(a[0], a[1], a[2]); }},
    {"subtractImages", twoToOne(MONO), [](Images& a) { subtractImages(a[0], a[1], a[2]); }},
    {"subtractImagesF", twoToOne(FLOAT), [](Images& a) { subtractImagesF(a[0], a[1], a[2]); }},
    {"interpolateImages by a weight", twoToOne(MONO),
     [](Images& a) { interpolateImages(a[0], a[1], a[2], uchar{100}); }},
    {"interpolateImages by a mask",
     {in("background", MONO), in("mask", MONO), in("target", MONO)},
     [](Images& a) { interpolateImages(a[0], a[1], a[2]); }},
    // Image-with-value arithmetic.
    {"addValue of a byte", oneToOne(MONO), [](Images& a) { addValue(a[0], a[1], uchar{1}); }},
    {"addValue of an int", oneToOne(MONO), [](Images& a) { addValue(a[0], a[1], 1); }},
    {"subtractValue", oneToOne(MONO), [](Images& a) { subtractValue(a[0], a[1], uchar{1}); }},
    {"multiplyValue", oneToOne(MONO), [](Images& a) { multiplyValue(a[0], a[1], 2.f); }},
    {"minImage of a value", oneToOne(MONO), [](Images& a) { minImage(a[0], a[1], uchar{9}); }},
    {"linearTransform", oneToOne(MONO), [](Images& a) { linearTransform(a[0], a[1], 1.f, 2.f); }},
    {"addValueF", oneToOne(FLOAT), [](Images& a) { addValueF(a[0], a[1], 1.f); }},
    {"multiplyValueF", oneToOne(FLOAT), [](Images& a) { multiplyValueF(a[0], a[1], 2.f); }},
    {"multiplyValueColor", oneToOne(BGR), [](Images& a) { multiplyValueColor(a[0], a[1], 2.f); }},
    {"multiplyValueS", oneToOne(DEPTH), [](Images& a) { multiplyValueS(a[0], a[1], 2.f); }},
    {"threshold in place", {in("sourceTarget", MONO)}, [](Images& a) { threshold(a[0], 9u); }},
    {"threshold of a band in place", {in("sourceTarget", MONO)},
     [](Images& a) { threshold(a[0], 9u, 99u); }},
    {"threshold", oneToOne(MONO), [](Images& a) { threshold(a[0], a[1], 9u); }},
    {"threshold of a band", oneToOne(MONO), [](Images& a) { threshold(a[0], a[1], 9u, 99u); }},
    {"depthThreshold", {in("source", DEPTH), made("target", MONO)},
     [](Images& a) { depthThreshold(a[0], a[1], 9u, 99u); }},
    {"invertMono", oneToOne(MONO), [](Images& a) { invertMono(a[0], a[1]); }},
    // Colour conversions.
    {"toMono", oneToOne(BGR), [](Images& a) { toMono(a[0], a[1]); }},
    {"toYuv", oneToOne(BGR), [](Images& a) { toYuv(a[0], a[1]); }},
    {"toRgb", oneToOne(BGR), [](Images& a) { toRgb(a[0], a[1]); }},
    {"toRgba", oneToOne(BGR), [](Images& a) { toRgba(a[0], a[1]); }},
    {"toBgr", oneToOne(RGB), [](Images& a) { toBgr(a[0], a[1]); }},
    {"toColorMode", oneToOne(BGR), [](Images& a) { toColorMode(a[0], a[1], MONO); }},
    {"bgrToMono", oneToOne(BGR), [](Images& a) { bgrToMono(a[0], a[1]); }},
    {"rgbToMono", oneToOne(RGB), [](Images& a) { rgbToMono(a[0], a[1]); }},
    {"rgbaToMono", oneToOne(RGBA), [](Images& a) { rgbaToMono(a[0], a[1]); }},
    {"yuvToMono", oneToOne(YUV), [](Images& a) { yuvToMono(a[0], a[1]); }},
    {"bgrToYuv", oneToOne(BGR), [](Images& a) { bgrToYuv(a[0], a[1]); }},
    {"rgbToYuv", oneToOne(RGB), [](Images& a) { rgbToYuv(a[0], a[1]); }},
    {"rgbaToYuv", oneToOne(RGBA), [](Images& a) { rgbaToYuv(a[0], a[1]); }},
    {"monoToYuv", oneToOne(MONO), [](Images& a) { monoToYuv(a[0], a[1]); }},
    {"yuvToBgr", oneToOne(YUV), [](Images& a) { yuvToBgr(a[0], a[1]); }},
    {"yuvToRgb", oneToOne(YUV), [](Images& a) { yuvToRgb(a[0], a[1]); }},
    {"yuvToRgba", oneToOne(YUV), [](Images& a) { yuvToRgba(a[0], a[1]); }},
    {"bgrToRgb", oneToOne(BGR), [](Images& a) { bgrToRgb(a[0], a[1]); }},
    {"rgbToBgr", oneToOne(RGB), [](Images& a) { rgbToBgr(a[0], a[1]); }},
    {"bgrToRgba", oneToOne(BGR), [](Images& a) { bgrToRgba(a[0], a[1]); }},
    {"rgbToRgba", oneToOne(RGB), [](Images& a) { rgbToRgba(a[0], a[1]); }},
    {"rgbaToBgr", oneToOne(RGBA), [](Images& a) { rgbaToBgr(a[0], a[1]); }},
    {"monoToBgr", oneToOne(MONO), [](Images& a) { monoToBgr(a[0], a[1]); }},
    {"monoToRgb", oneToOne(MONO), [](Images& a) { monoToRgb(a[0], a[1]); }},
    {"monoToRgba", oneToOne(MONO), [](Images& a) { monoToRgba(a[0], a[1]); }},
    {"mono16ToMono", oneToOne(MONO16), [](Images& a) { mono16ToMono(a[0], a[1], 1.f); }},
    {"mono16ToBgr", oneToOne(MONO16), [](Images& a) { mono16ToBgr(a[0], a[1], 1.f); }},
    {"mono16ToRgb", oneToOne(MONO16), [](Images& a) { mono16ToRgb(a[0], a[1], 1.f); }},
    {"mono16ToRgba", oneToOne(MONO16), [](Images& a) { mono16ToRgba(a[0], a[1], 1.f); }},
    {"mono16ToFloat", oneToOne(MONO16), [](Images& a) { mono16ToFloat(a[0], a[1], 1.f); }},
    {"monoToFloat", oneToOne(MONO), [](Images& a) { monoToFloat(a[0], a[1], 1.f); }},
    {"floatToMono", oneToOne(FLOAT), [](Images& a) { floatToMono(a[0], a[1], 0.f, 1.f); }},
    {"floatToBgr", oneToOne(FLOAT), [](Images& a) { floatToBgr(a[0], a[1], 0.f, 1.f); }},
    {"floatToFloat2", oneToOne(FLOAT), [](Images& a) { floatToFloat2(a[0], a[1]); }},
    // Camera buffers into targets that they make, a header too.
    {"nv21ToYuv", {made("target", YUV)},
     [](Images& a) { nv21ToYuv(nv21Frame().data(), Size(8, 8), a[0]); }},
    {"nv21ToYuvFlip", {made("target", YUV)},
     [](Images& a) { nv21ToYuvFlip(nv21Frame().data(), Size(8, 8), a[0]); }},
    {"nv21ToYuvZoom2", {made("target", YUV, Size(4, 4))},
     [](Images& a) { nv21ToYuvZoom2(nv21Frame().data(), Size(8, 8), a[0]); }},
    {"nv21ToYuvZoom2Flip", {made("target", YUV, Size(4, 4))},
     [](Images& a) { nv21ToYuvZoom2Flip(nv21Frame().data(), Size(8, 8), a[0]); }},
    {"nv21ToMono", {made("target", MONO)},
     [](Images& a) { nv21ToMono(nv21Frame().data(), Size(8, 8), a[0]); }},
    {"nv21ToMonoFlip", {made("target", MONO)},
     [](Images& a) { nv21ToMonoFlip(nv21Frame().data(), Size(8, 8), a[0]); }},
    {"yuvToNv21", {in("source", YUV)},
     [](Images& a) {
         // The output is a byte array and not an Image, so it cannot be a header and does not
         // appear among the arguments. The same holds for yuvToYuy2 below.
         SharedArray<uchar> nv21;
         yuvToNv21(a[0], nv21);
     }},
    {"yuvToYuy2", {in("source", YUV)},
     [](Images& a) {
         SharedArray<uchar> yuy2;
         yuvToYuy2(a[0], yuy2);
     }},
    {"depthToMono", oneToOne(DEPTH), [](Images& a) { depthToMono(a[0], a[1], 0, 1000); }},
    {"depthToRgb", oneToOne(DEPTH), [](Images& a) { depthToRgb(a[0], a[1], 0, 1000); }},
    {"depthToBgr", oneToOne(DEPTH), [](Images& a) { depthToBgr(a[0], a[1], 0, 1000); }},
    // Contrast and noise.
    {"adaptiveImage",
     {in("integral", INTEGRAL, INTEGRAL_OF_8), in("source", MONO), made("destination", MONO)},
     [](Images& a) { adaptiveImage(a[0], a[1], a[2], 3); }},
    {"equalizeHistogram", oneToOne(MONO), [](Images& a) { equalizeHistogram(a[0], a[1]); }},
    {"addWhiteNoise", oneToOne(MONO), [](Images& a) { addWhiteNoise(a[0], a[1], 1.f); }},
    {"addGaussianNoise", oneToOne(MONO),
     [](Images& a) { addGaussianNoise(a[0], a[1], 1.f, 3, 1.f); }},
    // Drawing.
    {"zero", {in("image", MONO)}, [](Images& a) { zero(a[0]); }},
    {"fill with a byte", {in("image", MONO)}, [](Images& a) { fill(a[0], uchar{7}); }},
    {"fill with a short", {in("image", MONO16)}, [](Images& a) { fill(a[0], ushort{7}); }},
    {"fill with a float", {in("image", FLOAT)}, [](Images& a) { fill(a[0], 7.f); }},
    {"fill with a colour", {in("image", BGR)}, [](Images& a) { fill(a[0], Color(1, 2, 3)); }},
    {"drawRectangle", {in("image", BGR)},
     [](Images& a) { drawRectangle(a[0], Rect(1, 1, 5, 5), Color(1, 2, 3)); }},
    {"drawLine", {in("image", BGR)},
     [](Images& a) { drawLine(a[0], Point(0, 0), Point(5, 3), Color(1, 2, 3)); }},
    {"drawPoint", {in("image", BGR)},
     [](Images& a) { drawPoint(a[0], Point(2, 2), Color(1, 2, 3)); }},
    {"drawCircle", {in("image", BGR)},
     [](Images& a) { drawCircle(a[0], Point(4, 4), 2.f, Color(1, 2, 3)); }},
    {"drawTriangle", {in("image", BGR)},
     [](Images& a) { drawTriangle(a[0], Point(0, 0), Point(6, 0), Point(3, 5), Color(1, 2, 3)); }},
    {"fillBottomFlatTriangle", {in("image", MONO)},
     [](Images& a) {
         // The apex comes first, then the two ends of the flat edge, which share y = 5. The image
         // is the fourth parameter of the function but a[0] here, being the only image of the row.
         fillBottomFlatTriangle(Point(3, 0), Point(0, 5), Point(6, 5), a[0], Color(1, 2, 3));
     }},
    {"fillTopFlatTriangle", {in("image", MONO)},
     [](Images& a) {
         // The other way round from the row above: the two ends of the flat edge at y = 0 come
         // first, then the apex at (3, 5).
         fillTopFlatTriangle(Point(0, 0), Point(6, 0), Point(3, 5), a[0], Color(1, 2, 3));
     }},
    {"drawRgbaImage at a point", {in("target", RGBA), in("source", RGBA)},
     [](Images& a) { drawRgbaImage(a[0], a[1], Rect(0, 0, 4, 4), Point(2, 2)); }},
    {"drawRgbaImage of a rect", {in("target", RGBA), in("source", RGBA)},
     [](Images& a) { drawRgbaImage(a[0], a[1], Rect(0, 0, 4, 4)); }},
    {"drawRgbaImage", {in("target", RGBA), in("source", RGBA)},
     [](Images& a) { drawRgbaImage(a[0], a[1]); }},
    {"drawText", {in("image", MONO, Size(32, 32))},
     [](Images& a) { Text::draw(a[0], Point(1, 1), "a", Color(255, 255, 255), Color(0, 0, 0)); }},
    {"Text::drawText", {in("image", MONO, Size(32, 32))},
     [](Images& a) { Text(Color::WHITE, Color::BLACK).drawText(a[0], Point(1, 1), "a"); }},
    {"Text::drawCharacter", {in("image", MONO, Size(32, 32))},
     [](Images& a) {
         Point position(1, 1);
         Text(Color::WHITE, Color::BLACK).drawCharacter(a[0], position, 'a');
     }},
    {"ObjectLocation::draw", {in("image", BGR)},
     [](Images& a) {
         // The location spans 4 x 4 around the middle of the 8 x 8 image, so the accepted call
         // draws well within it.
         ObjectLocation(PointF(4, 4), BaseSize<float>(4, 4), 0, Side::RIGHT)
             .draw(a[0], Color(1, 2, 3));
     }},
    // Filters.
    {"applyFilter", {in("source", FLOAT), made("target", FLOAT), in("filter", FLOAT, KERNEL)},
     [](Images& a) { applyFilter(a[0], a[1], a[2]); }},
    {"applyFilterAdd of 3 x 3 at step 1",
     {in("srcImg", FLOAT), in("dst", FLOAT, Size(6, 6)), in("filter", FLOAT, KERNEL),
      in("tmpImg", FLOAT, Size(6, 6))},
     [](Images& a) { applyFilterAdd(a[0], a[1], a[2], a[3], 0.f, 1); }},
    {"applyFilterAdd at step 2",
     {in("srcImg", FLOAT), in("dst", FLOAT, Size(3, 3)), in("filter", FLOAT, KERNEL),
      in("tmpImg", FLOAT, Size(3, 3))},
     [](Images& a) { applyFilterAdd(a[0], a[1], a[2], a[3], 0.f, 2); }},
    {"applyFilterAdd of two 3 x 3 at step 1",
     {in("srcImg", FLOAT), in("dst0", FLOAT, Size(6, 6)), in("dst1", FLOAT, Size(6, 6)),
      in("filter0", FLOAT, KERNEL), in("filter1", FLOAT, KERNEL), in("tmpImg0", FLOAT, Size(6, 6)),
      in("tmpImg1", FLOAT, Size(6, 6))},
     [](Images& a) { applyFilterAdd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 0.f, 0.f, 1); }},
    {"applyFilterAdd of two at step 2",
     {in("srcImg", FLOAT), in("dst0", FLOAT, Size(3, 3)), in("dst1", FLOAT, Size(3, 3)),
      in("filter0", FLOAT, KERNEL), in("filter1", FLOAT, KERNEL), in("tmpImg0", FLOAT, Size(3, 3)),
      in("tmpImg1", FLOAT, Size(3, 3))},
     [](Images& a) { applyFilterAdd(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 0.f, 0.f, 2); }},
    {"applyFilter1dHorizontal of bytes",
     {in("source", MONO), made("destination", MONO), in("filter", FLOAT, ROW_KERNEL)},
     [](Images& a) { applyFilter1dHorizontal<uchar>(a[0], a[1], a[2]); }},
    {"applyFilter1dVertical of bytes",
     {in("source", MONO), made("destination", MONO), in("filter", FLOAT, ROW_KERNEL)},
     [](Images& a) { applyFilter1dVertical<uchar>(a[0], a[1], a[2]); }},
    {"applyFilter1dHorizontal of shorts",
     {in("source", MONO16), made("destination", MONO16), in("filter", FLOAT, ROW_KERNEL)},
     [](Images& a) { applyFilter1dHorizontal<ushort>(a[0], a[1], a[2]); }},
    {"applyFilter1dVertical of shorts",
     {in("source", MONO16), made("destination", MONO16), in("filter", FLOAT, ROW_KERNEL)},
     [](Images& a) { applyFilter1dVertical<ushort>(a[0], a[1], a[2]); }},
    {"GaussianFilter::apply", {in("source", MONO), made("destination", COLOR_MODE_UNDEFINED)},
     [](Images& a) { GaussianFilter(3, 1.f).apply(a[0], a[1]); }},
    {"GaussianFilter::apply into a kept target", {in("source", MONO), in("destination", MONO)},
     [](Images& a) { GaussianFilter(3, 1.f).apply(a[0], a[1]); }},
    // The shared function checks call every image "image".
    {"medianOfMedian3x3", {in("image", MONO, WIDE), made("target", MONO, WIDE)},
     [](Images& a) { medianOfMedian3x3(a[0], a[1]); }},
    {"medianOfMedian5x5", {in("image", MONO, WIDE), made("target", MONO, WIDE)},
     [](Images& a) { medianOfMedian5x5(a[0], a[1]); }},
    {"medianBlock", {in("image", MONO, WIDE), made("target", MONO, WIDE)},
     [](Images& a) { medianBlock(a[0], a[1], 3); }},
    {"medianRhomb", {in("image", MONO, WIDE), made("target", MONO, WIDE)},
     [](Images& a) { medianRhomb(a[0], a[1], 3); }},
    // Gradients.
    {"computeGradients", {in("source", MONO), made("target", GRADIENT)},
     [](Images& a) { computeGradients(a[0], a[1]); }},
    {"SobelGradient", {in("source", MONO), made("target", MONO)},
     [](Images& a) { SobelGradient(a[0], a[1]); }},
    {"SobelGradientInRect", {in("source", MONO), in("target", GRADIENT)},
     [](Images& a) { SobelGradientInRect(a[0], a[1], Rect(1, 1, 6, 6)); }},
    {"SobelAbsolute", {in("source", MONO), made("target", MONO)},
     [](Images& a) { SobelAbsolute(a[0], a[1]); }},
    {"robertCross", {in("source", MONO), made("target", MONO)},
     [](Images& a) { robertCross(a[0], a[1]); }},
    {"canny", {in("source", MONO), made("target", MONO)},
     [](Images& a) { canny(a[0], a[1], 10, 20); }},
    {"thinGradients", {in("gradient", GRADIENT)}, [](Images& a) { thinGradients(a[0]); }},
    {"computeSobelGradient", {in("source", MONO), made("dst", MONO16)},
     [](Images& a) { computeSobelGradient(a[0], a[1]); }},
    {"computeSobelGradient of two",
     {in("src", MONO), made("dx", MONO16), made("dy", MONO16)},
     [](Images& a) { computeSobelGradient(a[0], a[1], a[2]); }},
    // Resampling.
    {"scaleHalfImage", {in("source", MONO), made("target", MONO, Size(4, 4))},
     [](Images& a) { scaleHalfImage(a[0], a[1]); }},
    {"zoomImageTwice", {in("source", MONO), made("target", MONO, Size(4, 4))},
     [](Images& a) { zoomImageTwice(a[0], a[1]); }},
    {"resizeImageNn", oneToOne(MONO), [](Images& a) { resizeImageNn(a[0], a[1], 0.5f); }},
    {"resizeImageBilinear", oneToOne(MONO),
     [](Images& a) { resizeImageBilinear(a[0], a[1], 0.5f); }},
    {"resizeImageAccurate", oneToOne(MONO),
     [](Images& a) { resizeImageAccurate(a[0], a[1], 0.5f); }},
    {"zoomImageAverage", oneToOne(MONO), [](Images& a) { zoomImageAverage(a[0], a[1], 2.f); }},
    {"zoomImageIntegral", {in("integral", INTEGRAL, INTEGRAL_OF_8), made("target", MONO)},
     [](Images& a) { zoomImageIntegral(a[0], a[1], 2.f); }},
    {"resizeBilinearGray", {in("source", MONO), in("target", MONO, Size(4, 4))},
     [](Images& a) { resizeBilinearGray(a[0], a[1]); }},
    {"rotateAndZoomImage about two centres", {in("source", MONO), in("target", MONO)},
     [](Images& a) { rotateAndZoomImage(a[0], a[1], 0.5f, 1, PointF(4, 4), PointF(4, 4)); }},
    {"rotateAndZoomImage of two zooms about two centres", {in("source", MONO), in("target", MONO)},
     [](Images& a) {
         // The second 1 picks the overload with two zooms; without it this row would repeat the
         // one above.
         rotateAndZoomImage(a[0], a[1], 0.5f, 1, 1, PointF(4, 4), PointF(4, 4));
     }},
    {"rotateAndZoomImage", {in("source", MONO), in("target", MONO)},
     [](Images& a) { rotateAndZoomImage(a[0], a[1], 0.5f, 1, PointF(4, 4)); }},
    {"rotateAndZoomImage of two zooms", {in("source", MONO), in("target", MONO)},
     [](Images& a) { rotateAndZoomImage(a[0], a[1], 0.5f, 1, 1, PointF(4, 4)); }},
    {"rotateAndZoomImageNn", {in("source", MONO), in("target", MONO)},
     [](Images& a) { rotateAndZoomImageNn(a[0], a[1], 0.5f, 1, PointF(4, 4), PointF(4, 4)); }},
    {"rotateAndZoomImageAverage", {in("source", MONO), in("target", MONO)},
     [](Images& a) {
         rotateAndZoomImageAverage(a[0], a[1], 0.5f, 1, PointF(4, 4), PointF(4, 4));
     }},
    {"zoomSkipImage", oneToOne(MONO), [](Images& a) { zoomSkipImage(a[0], a[1], 0.5f); }},
    {"zoom_skip", {in("source", MONO), in("target", MONO, Size(4, 4))},
     [](Images& a) { zoom_skip<uchar>(a[0], a[1], 2); }},
    {"zoomSkipImageColor", oneToOne(BGR), [](Images& a) { zoomSkipImageColor(a[0], a[1], 0.5f); }},
    {"zoomImage", oneToOne(MONO), [](Images& a) { zoomImage(a[0], a[1], 2); }},
    {"expandImage by a whole zoom", oneToOne(MONO), [](Images& a) { expandImage(a[0], a[1], 2u); }},
    {"expandImage", oneToOne(MONO), [](Images& a) { expandImage(a[0], a[1], 2.f); }},
    {"integralZoomAndSmooth", {in("source", MONO, Size(16, 16)), in("target", MONO)},
     [](Images& a) { integralZoomAndSmooth(a[0], a[1], Rect(), Rect(), 1.f); }},
    {"integralZoom", {in("source", MONO, Size(16, 16)), in("target", MONO)},
     [](Images& a) { integralZoom(a[0], a[1]); }},
    {"integralZoom of rects", {in("source", MONO, Size(16, 16)), in("target", MONO)},
     [](Images& a) { integralZoom(a[0], a[1], Rect(0, 0, 16, 16), Rect(0, 0, 8, 8)); }},
    {"integralSmooth", {in("integral", INTEGRAL, INTEGRAL_OF_8), made("target", MONO)},
     [](Images& a) { integralSmooth(a[0], a[1], 3); }},
    {"Vectorize::bilinearScale", {in("source", MONO), in("target", MONO, Size(4, 4))},
     [](Images& a) { Vectorize().bilinearScale(a[0], a[1]); }},
    {"Vectorize::bilinearScaleRGB_cStyle", {in("src", BGR), in("dst", BGR, Size(4, 4))},
     [](Images& a) { Vectorize().bilinearScaleRGB_cStyle(a[0], a[1]); }},
    {"Vectorize::scaleBilinearRGB8bit", {in("src", BGR), in("dst", BGR, Size(4, 4))},
     [](Images& a) { Vectorize().scaleBilinearRGB8bit(a[0], a[1]); }},
    {"scaleBilinearV_N32", {in("src", BGR), in("dst", BGR, Size(8, 4))},
     [](Images& a) { scaleBilinearV_N32(a[0], a[1]); }},
    // Transforms and copies.
    {"copyImage to a point", {in("source", MONO), in("target", MONO)},
     [](Images& a) { copyImage(a[0], a[1], Rect(0, 0, 4, 4), Point(1, 1)); }},
    // A target of the source's size and mode is kept, a header too.
    {"copyImage", {in("source", MONO), in("target", MONO)},
     [](Images& a) { copyImage(a[0], a[1], Rect(0, 0, 4, 4)); }},
    {"copyImage into another size", {in("source", MONO), made("target", MONO, Size(4, 4))},
     [](Images& a) { copyImage(a[0], a[1], Rect(0, 0, 4, 4)); }},
    {"copyImageBorder", oneToOne(MONO),
     [](Images& a) { copyImageBorder(a[0], a[1], Rect(-1, -1, 9, 9)); }},
    {"transpose", oneToOne(MONO), [](Images& a) { transpose(a[0], a[1]); }},
    {"flipTopBottom", oneToOne(MONO), [](Images& a) { flipTopBottom(a[0], a[1]); }},
    {"flipLeftRight", oneToOne(MONO), [](Images& a) { flipLeftRight(a[0], a[1]); }},
    {"rotatePi4", oneToOne(MONO), [](Images& a) { rotatePi4(a[0], a[1], 1); }},
    {"splitChannels", {in("source", BGR)},
     [](Images& a) {
         // splitChannels fills the vector itself, so the BGR source is the only image that can be
         // swapped for a header.
         std::vector<Image> channels;
         splitChannels(a[0], channels);
     }},
    {"mergeChannels", {in("image", MONO), in("image", MONO), in("image", MONO), made("target", BGR)},
     [](Images& a) {
         // The braces copy the three images, so a header swapped into a[1] reaches the call as a
         // copy that still has no pixels. All three carry the name "image" in the message, and the
         // trace therefore does not say which channel failed.
         mergeChannels({a[0], a[1], a[2]}, a[3], BGR);
     }},
    {"getPatch", {in("image", MONO), made("patch", MONO, Size(4, 4))},
     [](Images& a) {
         ObjectLocation(PointF(4, 4), BaseSize<float>(4, 4), 0, Side::RIGHT)
             .getPatch(a[0], Size(4, 4), a[1]);
     }},
    // Integral images and census codes.
    {"computeIntegral of a rect", {in("image", MONO), made("integral", INTEGRAL, INTEGRAL_OF_8)},
     [](Images& a) { computeIntegral(a[0], a[1], Rect(0, 0, 8, 8)); }},
    {"computeIntegral", {in("image", MONO), made("integral", INTEGRAL, INTEGRAL_OF_8)},
     [](Images& a) { computeIntegral(a[0], a[1]); }},
    {"computeIntegralOptimized", {in("image", MONO), made("integral", INTEGRAL, INTEGRAL_OF_8)},
     [](Images& a) { computeIntegralOptimized(a[0], a[1]); }},
    {"boxSum", {in("integral", INTEGRAL, INTEGRAL_OF_8)},
     [](Images& a) { boxSum(a[0], Rect(1, 1, 4, 4)); }},
    {"boxMean", {in("integral", INTEGRAL, INTEGRAL_OF_8)},
     [](Images& a) { boxMean(a[0], Rect(1, 1, 4, 4)); }},
    {"computeIntegralHog", {in("image", MONO), made("hog", COLOR_MODE_INTEGRAL_HOG_UNSIGNED6)},
     [](Images& a) {
         // The rect stays one pixel away from each edge of the 8 x 8 image, so the direct
         // neighbours of its pixels are inside the image too.
         computeIntegralHog(a[0], a[1], Rect(1, 1, 7, 7), COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
     }},
    {"computeIntegralHog of a buffer", {made("hog", COLOR_MODE_INTEGRAL_HOG_UNSIGNED6)},
     [](Images& a) {
         // 64 bytes make eight rows of the 8 bytes given in the call. A bare pointer cannot be a
         // header, so only the made target is listed and the accepted call is all that this row
         // tests.
         const std::vector<uchar> pixels(64, 9);
         computeIntegralHog(pixels.data(), 8, a[0], Rect(1, 1, 7, 7),
                            COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
     }},
    {"computeRmct", {in("image", MONO), made("rmct", RMCT)},
     [](Images& a) { computeRmct(a[0], a[1]); }},
    {"computeRmct of a rect", {in("image", MONO), made("rmct", RMCT)},
     [](Images& a) { computeRmct(a[0], a[1], Rect(0, 0, 8, 8)); }},
    {"bitDiff", {in("source1", RMCT), in("source2", RMCT), in("destination", RMCT)},
     [](Images& a) { bitDiff(a[0], a[1], a[2]); }},
    {"bitDiffSum of windows", {in("source1", RMCT), in("source2", RMCT)},
     [](Images& a) { bitDiffSum(a[0], a[1], 0, 0, 1, 1, 4, 4); }},
    {"bitDiffSum", {in("source1", RMCT), in("source2", RMCT)},
     [](Images& a) { bitDiffSum(a[0], a[1]); }},
    {"RmctPyramid::setMono", {in("mono", MONO)},
     [](Images& a) {
         RmctPyramid pyramid;
         pyramid.init(2, 1, 2);
         // Stops at setMono without calling compute, so the refusal has to come from setMono
         // itself.
         pyramid.setMono(a[0]);
     }},
    {"ImagePyramid::compute", {in("image", MONO)},
     [](Images& a) {
         ImagePyramid pyramid;
         pyramid.init(2, 1, 2);
         pyramid.compute(a[0], false);
     }},
    {"ImagePyramid::computeMonoLayer", {in("image", MONO)},
     [](Images& a) {
         ImagePyramid pyramid;
         // The pyramid is set up before the layer is computed, in the same order as in the other
         // pyramid rows, and is new in each call, so nothing carries over from the accepted call
         // to the refused one.
         pyramid.init(2, 1, 2);
         pyramid.computeMonoLayer(a[0], 1, true);
     }},
    {"ImagePyramid::computeMonoLayer of a rect", {in("image", MONO)},
     [](Images& a) {
         ImagePyramid pyramid;
         pyramid.init(2, 1, 2);
         // The rect covers the whole 8 x 8 image, so the row differs from the one above only in
         // the overload that it reaches.
         pyramid.computeMonoLayer(a[0], 1, Rect(0, 0, 8, 8), true);
     }},
    // Statistics.
    {"imageSum", {in("image", MONO)}, [](Images& a) { imageSum(a[0]); }},
    {"imageMean", {in("image", MONO)}, [](Images& a) { imageMean(a[0]); }},
    {"imageMean of channels", {in("image", BGR)},
     [](Images& a) {
         // One byte for each of the three BGR channels. The function gets only a pointer, so an
         // array that is too short would be overrun.
         uchar mean[3];
         imageMean(a[0], mean);
     }},
    {"imageMax", {in("image", MONO)}, [](Images& a) { imageMax(a[0]); }},
    {"findGlobalMaximum", {in("image", MONO)}, [](Images& a) { findGlobalMaximum(a[0]); }},
    {"findGlobalMinimum", {in("image", MONO)}, [](Images& a) { findGlobalMinimum(a[0]); }},
    {"findPreciseLocalExtremum", {in("image", MONO)},
     [](Images& a) { findPreciseLocalExtremum(a[0], Point(4, 4), Size(3, 3)); }},
    {"findPreciseLocalExtremumT", {in("image", FLOAT)},
     [](Images& a) { findPreciseLocalExtremumT<float>(a[0], Point(4, 4), Size(3, 3)); }},
    {"findPreciseGlobalMaximum", {in("image", MONO)},
     [](Images& a) { findPreciseGlobalMaximum(a[0], Size(3, 3)); }},
    {"findPreciseGlobalMinimum", {in("image", MONO)},
     [](Images& a) { findPreciseGlobalMinimum(a[0], Size(3, 3)); }},
    {"ImageHistogram::compute", {in("image", MONO)},
     [](Images& a) { ImageHistogram().compute(a[0]); }},
    {"ImageHistogram::compute of a channel", {in("image", BGR)},
     [](Images& a) { ImageHistogram().compute(a[0], 1); }},
    {"ImageHistogram::compute under a mask", {in("image", MONO), in("mask", MONO)},
     [](Images& a) { ImageHistogram().compute(a[0], a[1]); }},
    {"ImageHistogram::addPoint", {in("image", MONO)},
     [](Images& a) { ImageHistogram().addPoint(a[0], Point(1, 1)); }},
    {"drawRegression", {in("image", BGR, Size(16, 16))},
     [](Images& a) {
         // Read as three rows of two, (1, 0), (1, 1) and (1, 2): a constant and a slope. The
         // responses 1, 2 and 3 lie exactly on 1 + x, so the fit has a solution.
         const float regressors[] = {1, 0, 1, 1, 1, 2};
         const float response[] = {1, 2, 3};
         // One parameter for each of the two regressors; it has to grow with the 2 in the call.
         float parameters[2];
         drawRegression(a[0], regressors, response, parameters, 3, 2, 1.f, 1.f);
     }},
    // The image itself. Each sampler between pixels, so that all four neighbours are read.
    {"fractionalValueMono", {in("*this", MONO)},
     [](Images& a) { a[0].fractionalValueMono(300, 400); }},
    {"fractionalValueDepth", {in("*this", DEPTH)},
     [](Images& a) { a[0].fractionalValueDepth(300, 400); }},
    {"fractionalValue256 of mono", {in("*this", MONO)},
     [](Images& a) { a[0].fractionalValue256(300, 400); }},
    {"fractionalValue256 of depth", {in("*this", DEPTH)},
     [](Images& a) { a[0].fractionalValue256(300, 400); }},
    {"fractionalPixel", {in("*this", MONO)}, [](Images& a) { a[0].fractionalPixel(1.5f, 2.5f); }},
    {"fractionalPixelFloat", {in("*this", DEPTH)},
     [](Images& a) { a[0].fractionalPixelFloat(PointF(1.5f, 2.5f)); }},
    {"fractionalPixel of a colour pixel", {in("*this", BGR)},
     [](Images& a) {
         // Three bytes, one for each channel of the interpolated BGR pixel, which is returned
         // through the pointer.
         uchar pixel[3];
         a[0].fractionalPixel(1.5f, 2.5f, pixel);
     }},
    {"fractionalPixel256 of a depth pixel", {in("*this", DEPTH)},
     [](Images& a) {
         // The coordinates count 256ths of a pixel: 300 is 256 + 44 and 400 is 256 + 144, so the
         // sample lies between columns 1 and 2 and between rows 1 and 2. The two bytes hold a
         // single depth value.
         uchar pixel[2];
         a[0].fractionalPixel256(300, 400, pixel);
     }},
    {"saveImageToHeader", {in("*this", MONO)},
     [](Images& a) { a[0].saveImageToHeader(testing::TempDir() + "/image.h"); }},
    {"saveAsciiBase", {in("*this", FLOAT)},
     [](Images& a) {
         std::ostringstream stream;
         // The template argument has to agree with the mode of the image, here float with
         // COLOR_MODE_FLOAT.
         a[0].saveAsciiBase<float>(stream);
     }},
    {"createRef", {in("image", MONO)},
     [](Images& a) {
         // The view ends with the call, before the image that it refers to.
         Image view;
         view.createRef(a[0]);
     }},
    {"createRef of a rect", {in("image", MONO)},
     [](Images& a) {
         Image view;
         view.createRef(a[0], Rect(1, 1, 4, 4));
     }},
    {"DebugImages::add", {in("image", MONO)},
     [](Images& a) {
         DebugImages::add(a[0], "image", 2);
         // DebugImages is used through static calls, so what the accepted call added would
         // otherwise stay for the tests that run later. When add refuses the header it throws, and
         // this line is not reached.
         DebugImages::reset();
     }},
};

// Overloads are told apart by words in the family, as in "addValue of a byte" and "addValue of an
// int", because gtest does not accept two rows of one table under the same name.
INSTANTIATE_TEST_SUITE_P(Operations, HeaderArgument, testing::ValuesIn(OPERATIONS),
                         familyName<Operation>);

}  // namespace
