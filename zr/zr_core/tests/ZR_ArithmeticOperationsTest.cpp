#include "ZR_ArithmeticOperations.h"

#include <climits>
#include <cmath>

#include "TestAllocations.h"
#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;
using PairOperation = void (*)(const Image&, const Image&, Image&, const Rect&);

Image mono(const Bytes& values) {
    return makeRow(COLOR_MODE_MONO, values);
}

Image floats(const std::vector<float>& values) {
    return makeRow(COLOR_MODE_FLOAT, values);
}

Image mono16(const std::vector<ushort>& values) {
    return makeRow(COLOR_MODE_MONO16, values);
}

struct PairCase {
    PairOperation operation;
    Image source1;
    Image source2;
    Image expected;
};

std::vector<PairCase> pairCases() {
    return {
        {minImage, mono({1, 200}), mono({2, 100}), mono({1, 100})},
        {absDiff, mono({10, 200}), mono({200, 10}), mono({190, 190})},
        {absDiff, makeRow(COLOR_MODE_BGR, {10, 20, 30, 0, 0, 0}),
         makeRow(COLOR_MODE_BGR, {20, 20, 20, 255, 255, 255}), mono({6, 255})},
        {addImages, mono({200, 100}), mono({100, 100}), mono({255, 200})},
        {addImages, mono16({40000, 300}), mono16({30000, 1}), mono16({65535, 301})},
        {addImages, floats({1.5f, 300}), floats({-4, 1}), floats({-2.5f, 301})},
        {addImagesF, floats({1.5f, 300}), floats({-4, 1}), floats({-2.5f, 301})},
        {multiplyImages, mono({63, 64, 15}), mono({64, 64, 1}), mono({252, 255, 0})},
        {subtractImages, mono({10, 30}), mono({30, 10}), mono({20, 0})},
        {subtractImagesF, floats({1.5f, 4}), floats({4, 1.5f}), floats({2.5f, -2.5f})},
    };
}

TEST(ImageArithmetic, CombinesTwoImages) {
    for (const PairCase& c : pairCases()) {
        Image target;
        c.operation(c.source1, c.source2, target, Rect());
        EXPECT_SAME_BYTES(target, c.expected);
    }
}

TEST(ImageArithmetic, ChecksRectModeAndSizeBeforeTouchingTheTarget) {
    for (const PairCase& c : pairCases()) {
        const Image taller(Size(c.source1.width(), 2), c.source1.colorMode());
        Image target;
        EXPECT_ASSERTION(c.operation(c.source1, Image(), target, Rect(0, 0, 1, 2)),
                         "`(source1.rect()).contains(rect)`");
        EXPECT_ASSERTION(c.operation(c.source1, Image(), target, Rect()),
                         "`(source2).colorMode() == (COLOR_MODE_");
        EXPECT_ASSERTION(c.operation(c.source1, taller, target, Rect()),
                         "`(source1).size() == (source2.size())`");
        EXPECT_FALSE(target.isCreated());
    }

    const Image rgb(Size(1, 1), COLOR_MODE_RGB);
    Image bgr(Size(1, 1), COLOR_MODE_BGR);
    EXPECT_ASSERTION(absDiff(rgb, rgb, bgr, Rect(0, 0, 9, 9)),
                     "absDiff: unsupported color mode: COLOR_MODE_RGB");
    EXPECT_ASSERTION(addImages(rgb, rgb, bgr), "unsopported color mode COLOR_MODE_RGB");
    EXPECT_ASSERTION(absDiff(bgr, Image(bgr), bgr), "cannot work in place");
    EXPECT_ASSERTION(absDiff(Image(bgr), bgr, bgr), "cannot work in place");
}

TEST(ImageArithmetic, AddsFloatsInPlaceInsideTheRectOfUnalignedRows) {
    GuardedImage sum(makeImage<float>(Size(2, 2), COLOR_MODE_FLOAT, {1, 2, 3, 4}), 1);
    const GuardedImage term(makeImage<float>(Size(2, 2), COLOR_MODE_FLOAT, {10, 20, 30, 40}), 3);
    EXPECT_EQ(countAllocations([&] { addImagesF(sum, term, sum); }), 0u);
    addImagesF(term, sum, sum, Rect(1, 0, 2, 2));
    EXPECT_EQ(elementsOf<float>(sum), (std::vector<float>{11, 42, 33, 84}));
}

TEST(ImageArithmetic, BlendsNeverReach255) {
    Image target;
    interpolateImages(mono({255, 1, 0}), mono({0, 0, 255}), target, 255);
    EXPECT_EQ(target, mono({254, 0, 0}));
    interpolateImages(mono({255, 200, 0}), mono({0, 200, 255}), target, 128);
    EXPECT_EQ(target, mono({127, 199, 126}));

    Image foreground = mono({255, 7, 255, 9});
    interpolateImages(mono({0, 100, 0, 50}), mono({255, 0, 128, 0}), foreground, Rect(0, 0, 3, 1));
    EXPECT_EQ(foreground, mono({254, 99, 127, 9}));
}

TEST(ImageArithmetic, MaskBlendNeedsItsForegroundInTheTarget) {
    Image target;
    EXPECT_ASSERTION(interpolateImages(mono({1}), mono({2}), target), "(target).colorMode()");
    target = mono({1, 2});
    EXPECT_ASSERTION(interpolateImages(mono({1}), mono({2}), target), "(target).size()");
}

/// The result of `operation(source, target, values...)`, which must be the same in place.
template <typename... Values>
Image applied(void (*operation)(const Image&, Image&, Values...), Image source,
              std::decay_t<Values>... values) {
    Image target;
    operation(source, target, values...);
    operation(source, source, values...);
    EXPECT_SAME_BYTES(source, target);
    return target;
}

const Rect ALL;

TEST(ValueArithmetic, BytesSaturateAtBothEnds) {
    const Image source = mono({0, 10, 127, 200});
    const auto addByte = static_cast<void (*)(const Image&, Image&, uchar, const Rect&)>(addValue);
    const auto addInt = static_cast<void (*)(const Image&, Image&, int, const Rect&)>(addValue);
    const auto minValue = static_cast<void (*)(const Image&, Image&, uchar, const Rect&)>(minImage);
    EXPECT_EQ(applied(addByte, source, 100, ALL), mono({100, 110, 227, 255}));
    EXPECT_EQ(applied(addInt, source, -20, ALL), mono({0, 0, 107, 180}));
    EXPECT_EQ(applied(addInt, source, INT_MAX, ALL), mono({255, 255, 255, 255}));
    EXPECT_EQ(applied(subtractValue, source, 50, ALL), mono({0, 0, 77, 150}));
    EXPECT_EQ(applied(minValue, source, 50, ALL), mono({0, 10, 50, 50}));
    EXPECT_EQ(applied(linearTransform, source, -10.5f, 2, ALL), mono({0, 9, 243, 255}));
    EXPECT_EQ(applied(invertMono, source, Rect(1, 0, 1, 1)), mono({255, 245, 128, 55}));

    EXPECT_EQ(applied(multiplyValue, source, 2, ALL), mono({0, 20, 254, 255}));
    // In double precision 10 times 0.7f would fall short of 7.
    EXPECT_EQ(applied(multiplyValue, source, 0.7f, ALL), mono({0, 7, 88, 140}));
    EXPECT_EQ(applied(multiplyValue, source, INFINITY, ALL), mono({0, 255, 255, 255}));
    EXPECT_EQ(applied(multiplyValue, source, -1, ALL), mono({0, 0, 0, 0}));
}

TEST(ValueArithmetic, WiderPixelsKeepTheirMode) {
    EXPECT_EQ(applied(addValueF, floats({1, 300}), -1.5f, ALL), floats({-0.5f, 298.5f}));
    EXPECT_EQ(applied(multiplyValueF, floats({3}), -2, ALL), floats({-6}));
    EXPECT_EQ(applied(multiplyValueColor, makeRow(COLOR_MODE_YUV, {255, 100, 1}), 1.5f, ALL),
              makeRow(COLOR_MODE_YUV, {255, 150, 1}));
    EXPECT_EQ(
        applied(multiplyValueS, makeRow<ushort>(COLOR_MODE_GRADIENT, {1001, 50000}), 1.5f, ALL),
        makeRow<ushort>(COLOR_MODE_GRADIENT, {1501, 65535}));
    EXPECT_EQ(applied(multiplyValueS, mono16({5}), -1, ALL), mono16({0}));
}

TEST(ValueArithmetic, PixelSizeAndValueAreCheckedBeforeTheRect) {
    const Rect outside(0, 0, 9, 9);
    const Image rgba(Size(1, 1), COLOR_MODE_RGBA);
    Image target;
    EXPECT_ASSERTION(multiplyValueColor(rgba, target, 0, outside), "`(value) > (0.f)`");
    EXPECT_ASSERTION(multiplyValueColor(rgba, target, NAN, outside), "`(value) > (0.f)`");
    EXPECT_ASSERTION(multiplyValueColor(rgba, target, 1, outside), "Not color image 4");
    EXPECT_ASSERTION(multiplyValueColor(Image(Size(1, 1), COLOR_MODE_RGB), target, 1, outside),
                     "is out of");
    EXPECT_ASSERTION(multiplyValueS(mono({1}), target, 1, outside), "Not short value 1");
    EXPECT_ASSERTION(multiplyValueS(mono16({1}), target, 1, outside), "is out of");
    EXPECT_FALSE(target.isCreated());
}

TEST(Threshold, IncludesTheLowerEndAndExcludesTheUpper) {
    const Image source = mono({9, 10, 19, 20, 255});
    Image target;
    threshold(source, target, 20);
    EXPECT_EQ(target, mono({0, 0, 0, 255, 255}));
    threshold(source, target, 256);
    EXPECT_EQ(target, mono({0, 0, 0, 0, 0}));
    threshold(source, target, 10, 20);
    EXPECT_EQ(target, mono({0, 255, 255, 0, 0}));
    depthThreshold(makeRow<ushort>(COLOR_MODE_DEPTH, {499, 500, 4999, 5000}), target, 500, 5000);
    EXPECT_EQ(target, mono({0, 255, 255, 0}));
}

TEST(Threshold, InPlaceChangesOnlyTheRect) {
    Image image = mono({9, 9, 10, 20, 19, 19});
    threshold(image, 10, Rect(1, 0, 3, 1));
    threshold(image, 10, 20, Rect(3, 0, 5, 1));
    EXPECT_ASSERTION(threshold(image, 10, Rect(0, 0, 7, 1)),
                     "`(sourceTarget.rect()).contains(rect)`");
    EXPECT_EQ(image, mono({9, 0, 255, 0, 255, 19}));

    Image depths(Size(1, 1), COLOR_MODE_DEPTH);
    EXPECT_ASSERTION(threshold(depths, 1, 2), "`(sourceTarget).colorMode() == (COLOR_MODE_MONO)`");
    EXPECT_ASSERTION(depthThreshold(depths, depths, 1, 2), "cannot work in place");
}

}  // namespace
}  // namespace ZR
