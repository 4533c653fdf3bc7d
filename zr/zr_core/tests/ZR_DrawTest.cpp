/*
 * Draws small shapes and compares the pixels with pictures typed as text. The pen is half
 * transparent, so a picture shows overlap as well as coverage. Other tests pin the packed colours,
 * the rounding of blends, the clipping of extreme coordinates and the modes that each fill
 * accepts.
 */
#include "ZR_Draw.h"

#include <climits>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

using namespace Testing;

/// Half-transparent white, so that a pixel shows how often it was drawn.
constexpr Color PEN(255, 255, 255, 128);

/// The rows of a 5 x 5 image after `draw`: '.' untouched, '1' drawn once, '2' more often.
std::string picture(const std::function<void(Image&)>& draw) {
    GuardedImage image(uniformImage(Size(5, 5), COLOR_MODE_MONO, 0), 2);
    draw(image);
    std::string text;
    for (const uchar value : elementsOf(image)) {
        // A row takes five marks and one space, so a space is due whenever the length is 5, 11, 17
        // and so on.
        text += text.size() % 6 == 5 ? " " : "";
        // One stroke over black gives 255 * 128 / 255 = 128; a second one lands above that.
        text += value == 0 ? '.' : value == 128 ? '1' : '2';
    }
    return text;
}

TEST(Color, IsPreparedForEachMode) {
    EXPECT_EQ(Color::ORANGE.prepareColor(COLOR_MODE_MONO), 0xFFAAAAAAu);
    EXPECT_EQ(Color::ORANGE.prepareColor(COLOR_MODE_BGR), 0xFFFFA500u);
    // The first channel sits in the lowest byte: red 1 ends up as 0x01 and alpha 4 as the highest
    // byte.
    EXPECT_EQ(Color(1, 2, 3, 4).prepareColor(COLOR_MODE_RGBA), 0x04030201u);
    EXPECT_EQ(Color::RED.prepareColor(COLOR_MODE_YUV), 0xFFEF5A51u);
    EXPECT_ASSERTION(Color::RED.prepareColor(COLOR_MODE_RMCT), "wrong color mode: COLOR_MODE_RMCT");
}

TEST(Draw, ShapesCoverTheirPixels) {
    const std::pair<std::function<void(Image&)>, const char*> cases[] = {
        {[](Image& i) {
             // Thickness 0 fills the rectangle and leaves out its right and bottom bounds, 3 and
             // 2.
             drawRectangle(i, {-5, -5, 3, 2}, PEN, 0);
         },
         "111.. 111.. ..... ..... ....."},
        {[](Image& i) {
             // An outline does reach column 4 and row 3. Its corners belong to two sides and are
             // drawn twice.
             drawRectangle(i, {1, 1, 4, 3}, PEN, 1);
         },
         "..... .2112 .1..1 .2112 ....."},
        {[](Image& i) {
             // The rectangle has no height, so its two long sides fall on the same pixels.
             drawRectangle(i, {0, 2, 4, 2}, PEN, 1, PI / 4);
         },
         "..... ...2. ..2.. .2... ....."},
        {[](Image& i) {
             // An even thickness puts the extra pixel above and to the left.
             drawLine(i, {1, 1}, {3, 1}, PEN, 2);
         },
         "1111. 1111. ..... ..... ....."},
        {[](Image& i) {
             // Row 1 would need x = 0.5. A tie stays on the side of the starting point, as the
             // next case shows from the other direction.
             drawLine(i, {0, 0}, {2, 4}, PEN, 1);
         },
         "1.... 1.... .1... .1... ..1.."},
        {[](Image& i) {
             drawLine(i, {4, 1}, {0, 0}, PEN, 1);
         },
         "11... ..111 ..... ..... ....."},
        {[](Image& i) {
             drawLine(i, {0, 0}, {4, 4}, PEN, 0);
         },
         "..... ..... ..... ..... ....."},
        {[](Image& i) {
             drawPoint(i, {4, 1}, PEN, 2);
         },
         "...11 ...11 ..... ..... ....."},
        {[](Image& i) {
             drawCircle(i, {2, 2}, 1.5f, PEN, 1);
         },
         "..... ..2.. .2.2. ..2.. ....."},
        {[](Image& i) {
             // The fill meets row 2, the row of the middle corner, from above and from below,
             // hence the double stroke.
             drawTriangle(i, {0, 4}, {4, 2}, {0, 0}, PEN, 0);
         },
         "1.... 111.. 22222 111.. 1...."},
        {[](Image& i) {
             drawTriangle(i, {0, 0}, {3, 0}, {0, 3}, PEN, 1);
         },
         "2112. 1.1.. 11... 2.... ....."},
    };
    for (const auto& [draw, expected] : cases) {
        EXPECT_EQ(picture(draw), expected);
    }
}

TEST(Draw, ExtremeCoordinatesAreClipped) {
    const auto draw = [](Image& image) {
        drawLine(image, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, PEN, 1);
        drawRectangle(image, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, PEN, 3);
        drawPoint(image, {INT_MAX, INT_MIN}, PEN, INT_MAX);
        drawCircle(image, {0, 0}, INFINITY, PEN, 1);
    };
    // Only the diagonal crosses the image. INT_MAX - INT_MIN does not fit an int, so the drawing
    // code must not rely on int differences here.
    EXPECT_EQ(picture(draw), "1.... .1... ..1.. ...1. ....1");
}

TEST(Draw, BlendsByAlphaAndTruncates) {
    Image bgr = makeImage(Size(1, 1), COLOR_MODE_BGR, {10, 20, 30});
    fill(bgr, Color(255, 0, 0, 128));
    // Blue gives 10 * 127 / 255 = 4.98, cut to 4; red gives (255 * 128 + 30 * 127) / 255 = 142.9,
    // cut to 142.
    EXPECT_EQ(elementsOf(bgr), (Bytes{4, 9, 142}));

    Image target = uniformImage(Size(2, 1), COLOR_MODE_RGBA, 100);
    const Image source =
        makeImage(Size(3, 1), COLOR_MODE_RGBA, {9, 9, 9, 255, 1, 2, 3, 255, 0, 0, 0, 51});
    drawRgbaImage(target, source, source.rect(), Point(-1, 0));
    // Source pixel 0 falls off the left edge. Pixel 2 has alpha 51, which leaves 100 * 204 / 255 =
    // 80 of the colours and the target's own alpha of 100.
    EXPECT_EQ(elementsOf(target), (Bytes{1, 2, 3, 255, 80, 80, 80, 100}));
    EXPECT_ASSERTION(drawRgbaImage(target, bgr), "have COLOR_MODE_BGR, but need COLOR_MODE_RGBA");
}

TEST(Draw, FillsTakeOnlyTheirOwnModes) {
    GuardedImage depths(Image(Size(1, 2), COLOR_MODE_DEPTH), 1);
    GuardedImage floats(Image(Size(1, 2), COLOR_MODE_FLOAT), 1);
    fill(depths, ushort{300});
    fill(floats, 1.5f);
    EXPECT_EQ(elementsOf<ushort>(depths), (std::vector<ushort>{300, 300}));
    EXPECT_EQ(elementsOf<float>(floats), (std::vector<float>{1.5f, 1.5f}));
    zero(depths);
    EXPECT_EQ(elementsOf(depths), Bytes(4, 0));

    // The type of the value picks the overload, and the overload decides the modes it accepts, so
    // the literals here need their exact types.
    EXPECT_ASSERTION(fill(floats, uchar{1}), "use mono or rmct image instead of COLOR_MODE_FLOAT");
    EXPECT_ASSERTION(fill(floats, ushort{1}), "use depth or gradient or mono16 image");
    EXPECT_ASSERTION(fill(depths, 1.f), "use float image");
    EXPECT_ASSERTION(drawRectangle(depths, Rect(), PEN, 0), "wrong color mode");
    // A sloped line without thickness draws nothing, yet checks its colour; an upright one has no
    // box and checks nothing.
    EXPECT_ASSERTION(drawLine(floats, {0, 0}, {1, 2}, PEN, 0),
                     "wrong color mode: COLOR_MODE_FLOAT");
    EXPECT_ASSERTION(drawLine(floats, {-3, -3}, {4, 4}, PEN, -3), "wrong color mode");
    drawLine(floats, {0, 0}, {0, 2}, PEN, 0);
    drawLine(floats, {-3, 0}, {4, 0}, PEN, -3);
    EXPECT_EQ(elementsOf<float>(floats), (std::vector<float>{1.5f, 1.5f}));
    // The thickness is checked before the mode, which would be refused too.
    EXPECT_ASSERTION(drawPoint(depths, Point(), PEN, -1), "thickness must be positive");
}

}  // namespace
}  // namespace ZR
