#include "ZR_Image.h"

#include <cmath>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Check.h"
#include "ZR_IntegralImage.h"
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
    view.createRef(image);
    image.create(Size(3, 2), COLOR_MODE_MONO);
    EXPECT_EQ(image.data(), view.data());

    image.create(Size(3, 2), COLOR_MODE_RMCT);
    EXPECT_NE(image.data(), view.data());
    EXPECT_EQ(view, numbered());
}

TEST(Image, ARefusedCreateChangesNothing) {
    Image image = numbered();
    EXPECT_ASSERTION(image.create(Size(-1, -1), COLOR_MODE_MONO), "negative");
    EXPECT_ASSERTION(image.create(Size(65536, 65536), COLOR_MODE_MONO), "too large");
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
    EXPECT_EQ(Image(view).stripLength(), 1u);

    view = uniformImage(Size(1, 2), COLOR_MODE_MONO, 9);
    view = uniformImage(Size(2, 2), COLOR_MODE_MONO, 0);
    EXPECT_EQ(elementsOf(parent), (Bytes{1, 9, 3, 4, 9, 6}));

    view = Image();
    EXPECT_FALSE(view.isCreated());
}

TEST(Image, CanBecomeAViewOfItself) {
    Image image = numbered();
    image.createRef(image, Rect(1, 0, 3, 2));
    EXPECT_EQ(elementsOf(image), (Bytes{2, 3, 5, 6}));
}

TEST(Image, RefusesAViewOfNothing) {
    Image view = numbered();
    EXPECT_ASSERTION(view.createRef(Image()), "source image not created");
    EXPECT_ASSERTION(view.createRef(numbered(), Rect(0, 0, 4, 1)), "is out of Rect(0, 0, 3, 2)");
    EXPECT_ASSERTION(view.createRef(numbered(), Rect(1, 0, 1, 2)), "empty rect: Rect(1, 0, 1, 2)");
    EXPECT_ASSERTION(view.createRef(numbered(), Rect(2, 2, 1, 1)), "empty rect: ");
    EXPECT_EQ(view, numbered());
}

TEST(Image, EqualityIgnoresPaddingAndToleratesFloatRounding) {
    const auto pixel = [](float value) {
        return makeImage<float>(Size(1, 1), COLOR_MODE_FLOAT, {value});
    };
    const Image floats = randomImage(Size(3, 3), COLOR_MODE_FLOAT2);
    EXPECT_TRUE(GuardedImage(floats, 3) == floats);
    EXPECT_EQ(pixel(1), pixel(1.0000002f));
    EXPECT_NE(pixel(1), pixel(1.00001f));
    EXPECT_NE(pixel(NAN), pixel(NAN));
    EXPECT_NE(numbered(), makeImage(Size(3, 2), COLOR_MODE_MONO, {1, 2, 3, 4, 5, 7}));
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
    foreign.createRef(image.data(2, 0), Size(1, 1), COLOR_MODE_MONO);
    Image afterFirstRow;
    afterFirstRow.createRef(image.data(0, 1), Size(3, 1), COLOR_MODE_MONO);
    Image firstRow;
    firstRow.createRef(image, Rect(0, 0, 3, 1));
    const struct {
        const Image& other;
        bool overlaps;
    } cases[] = {{image, true},         {lastRow, true},     {foreign, true},
                 {afterFirstRow, true}, {numbered(), false}, {Image(), false}};
    for (const auto& [other, overlaps] : cases) {
        EXPECT_EQ(detail::overlaps(image, other), overlaps) << other.size();
    }
    EXPECT_FALSE(detail::overlaps(firstRow, afterFirstRow));
    const Image empty;
    EXPECT_TRUE(detail::overlaps(empty, empty));
    // Making the integral would free the pixels that the reference reads.
    EXPECT_ASSERTION(computeIntegral(foreign, image), "cannot work in place");
}

}  // namespace
}  // namespace ZR
