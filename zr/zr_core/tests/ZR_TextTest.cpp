/*
 * Checks the Text class by drawing on paper of one grey value and examining the pixels that
 * changed. page makes the picture, coveredWidth measures how far the drawn background reaches in a
 * row, and hasInk looks for full white. The fixture gives each test a new Text with white letters
 * on black, so a font size set in one test does not reach another.
 */
#include "ZR_Text.h"

#include <climits>
#include <set>

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

// Differs from both the black background and the white ink, so a pixel painted in either colour
// can be told from paper.
constexpr uchar PAPER = 100;

Image page(const Text& text, const std::string& content, const Size& size,
           const Point& position = Point()) {
    GuardedImage image(uniformImage(size, COLOR_MODE_MONO, PAPER), 1);
    text.drawText(image, position, content);
    return image;
}

/// How many pixels of row `y` have been drawn on.
int coveredWidth(const Image& image, int y) {
    return image.width() - std::count(image.row(y), image.row(y) + image.width(), PAPER);
}

bool hasInk(const Image& image) {
    const Bytes pixels = elementsOf(image);
    return std::count(pixels.begin(), pixels.end(), 255) > 0;
}

class TextDrawing : public testing::Test {
protected:
    Text text{Color::WHITE, Color::BLACK};
};

TEST_F(TextDrawing, LettersAndDigitsDifferAndBlanksHaveNoInkAtAnySize) {
    std::set<Bytes> glyphs;
    // Each character must give its own picture. The bytes from \x80 up are negative where char is
    // signed.
    const std::string characters = "ABCXYZabcxyz0123456789\x80\xC0\xE9\xFF\x01";
    for (const char c : characters) {
        const Image image = page(text, std::string(1, c), Size(64, 32));
        EXPECT_TRUE(hasInk(image)) << c;
        glyphs.insert(elementsOf(image));
    }
    EXPECT_EQ(glyphs.size(), characters.size());

    for (const int size : {1, 7, 16, 32, 45, 100}) {
        text.setFontSize(size);
        EXPECT_FALSE(hasInk(page(text, " \t\r\xA0", Size(4 * size, size)))) << size;
    }
}

TEST_F(TextDrawing, GapsAndSpacesFollowTheSize) {
    const struct {
        int size;
        unsigned gap;
        unsigned space;
    } cases[] = {{32, 3, 8}, {16, 1, 4}, {48, 4, 12}};
    // A line takes two gaps, and each character adds its width and one gap. At size 32 a space and
    // a tab need 2 * 3 + 2 * (8 + 3) = 28 pixels; a line feed adds a gap but no width, giving 20.
    for (const auto& [size, gap, space] : cases) {
        text.setFontSize(size);
        EXPECT_EQ(text.getLineWidth(""), 2 * gap);
        EXPECT_EQ(text.getLineWidth(" \t"), 4 * gap + 2 * space);
        EXPECT_EQ(text.getLineWidth(" \n"), 4 * gap + space);
        EXPECT_EQ(text.getLineWidth("\n "), 4 * gap + space);

        const Image image = page(text, "H\xE9llo", Size(400, size + 1));
        // The background covers one gap more than getLineWidth reports, and it ends with row size
        // - 1.
        EXPECT_EQ(unsigned(coveredWidth(image, size - 1)), text.getLineWidth("H\xE9llo") + gap);
        EXPECT_EQ(coveredWidth(image, size), 0);
    }
}

TEST_F(TextDrawing, MonospaceWindowsAreHalfACellAndStayInsideTheSheet) {
    text.setMonospace(true);
    EXPECT_EQ(text.getLineWidth("iW \xFF"), 4 * 16u);

    std::string everyGlyph;
    for (int c = 1; c < 256; ++c) {
        // A line feed would start a second line, and row size - 1 would miss the characters after
        // it.
        everyGlyph += c == '\n' ? ' ' : static_cast<char>(c);
    }
    for (int size = 1; size <= 12; ++size) {
        text.setFontSize(size);
        // A cell is half the size, truncated: size 5 gives 255 * 2 = 510 pixels, and size 1 gives
        // none.
        EXPECT_EQ(coveredWidth(page(text, everyGlyph, Size(256 * size, size)), size - 1),
                  255 * (size / 2));
    }
}

TEST_F(TextDrawing, BreaksLinesAtLineFeedsAndBeforeTheRightEdge) {
    // A line of n spaces covers 9 + 11 n pixels; the seventh would start at 72, past 100 - 32.
    const Image image = page(text, "       \n\n  ", Size(100, 160));
    // Six spaces cover 9 + 66 = 75 pixels, and the seventh wraps to a line of 20. The empty line
    // still covers 9, and two spaces cover 31.
    const int expected[] = {75, 20, 9, 31, 0};
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(coveredWidth(image, 32 * line), expected[line]) << line;
    }
}

TEST_F(TextDrawing, ClipsAtEveryEdge) {
    Image whole = uniformImage(Size(32, 32), COLOR_MODE_MONO, PAPER);
    Point wholeEnd;
    text.drawCharacter(whole, wholeEnd, 'W');

    GuardedImage part(uniformImage(Size(8, 9), COLOR_MODE_MONO, PAPER), 2);
    Point partEnd(-5, -12);
    text.drawCharacter(part, partEnd, 'W');
    // Drawing at (-5, -12) must show the part of the letter that begins at (5, 12), with the 8 x 9
    // pixels of `part`.
    whole.createRef(whole, Rect(5, 12, 13, 21));
    EXPECT_SAME_BYTES(part, whole);
    EXPECT_EQ(partEnd, Point(wholeEnd.x - 5, -12));

    // Adding a letter's width or a line's height to INT_MAX would overflow, so these positions
    // test the clipping arithmetic as well.
    for (const Point& far : {Point(INT_MAX, 0), Point(0, INT_MAX), Point(INT_MIN, INT_MIN)}) {
        EXPECT_EQ(coveredWidth(page(text, "far\naway", Size(8, 1), far), 0), 0);
    }
}

TEST_F(TextDrawing, BlendsByAlpha) {
    text.setColors(Color::WHITE, Color(255, 0, 0, 128));
    Image bgr = makeRow(COLOR_MODE_BGR, {10, 20, 30});
    // Even an empty text paints its background. Red becomes (255 * 128 + 30 * 127) / 255 = 142
    // after truncation.
    text.drawText(bgr, Point(), "");
    EXPECT_EQ(elementsOf(bgr), (Bytes{4, 9, 142}));
    Image rgba = makeRow(COLOR_MODE_RGBA, {30, 20, 10, 5, 30, 20, 10, 200});
    text.drawText(rgba, Point(), "");
    // The resulting alpha is the larger one: 128 over 5, but 200 stays.
    EXPECT_EQ(elementsOf(rgba), (Bytes{142, 9, 4, 128, 142, 9, 4, 200}));

    Image mono = uniformImage(Size(64, 32), COLOR_MODE_MONO, PAPER);
    Text::draw(mono, Point(), "A", Color::BLACK, Color::TRANSPARENT_);
    const Bytes pixels = elementsOf(mono);
    // Nothing lies between ink and paper, so letters at the default size have hard edges.
    EXPECT_EQ(std::set<uchar>(pixels.begin(), pixels.end()), (std::set<uchar>{0, PAPER}));
}

TEST_F(TextDrawing, ReturnsToTheOriginalGlyphsAndRefusesBadSizes) {
    const Image original = page(text, "Palm \xFF", Size(160, 32));
    // Going to 48 and back must restore the first glyphs exactly, which repeated scaling of scaled
    // glyphs would not ensure.
    text.setFontSize(48);
    text.setFontSize(32);
    EXPECT_SAME_BYTES(page(text, "Palm \xFF", original.size()), original);

    text.setFontSize(48);
    // Loading the font also returns the size to 32, and the two refused sizes below must leave
    // size and glyphs alone.
    text.loadFont();
    EXPECT_ASSERTION(text.setFontSize(0), "(size) >= (1)");
    EXPECT_ASSERTION(text.setFontSize(1 << 28), "too large");
    EXPECT_EQ(text.getFontSize(), 32);
    EXPECT_SAME_BYTES(page(text, "Palm \xFF", original.size()), original);
}

TEST_F(TextDrawing, RejectsImagesWithoutColors) {
    Image image;
    // The image is checked even though there is no text to draw.
    EXPECT_ASSERTION(text.drawText(image, Point(), ""), "image is not created");
    image.create(Size(1, 1), COLOR_MODE_FLOAT);
    EXPECT_ASSERTION(text.drawText(image, Point(), ""), "wrong color mode: COLOR_MODE_FLOAT");
}

}  // namespace
}  // namespace ZR
