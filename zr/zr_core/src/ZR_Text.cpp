/*
 * Draws text from a built-in one-bit font sheet of 16 x 16 square cells. loadFont unpacks the bits
 * to one byte per pixel, setFontSize derives a resized sheet from that, and computeSymWidth
 * measures the ink in the cells to get the offset and width of each glyph. These tables depend on
 * the sheet, the font size and the monospace flag, so the methods that change one of them compute
 * the tables again. drawText then places the glyphs one after another through drawCharacter, which
 * advances the cursor it is given.
 */
#include "ZR_Text.h"

#include "ZR_ArithmeticOperations.h"
#include "ZR_Assert.h"
#include "ZR_Ink.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"
#include "ZR_ResizeImage.h"

namespace ZR {
namespace {

constexpr int CELLS_PER_ROW = 16;
constexpr int BITMAP_FONT_SIZE = 32;
constexpr int BITMAP_SIDE = CELLS_PER_ROW * BITMAP_FONT_SIZE;
// One bit per pixel: 512 x 512 pixels take 32768 bytes.
static_assert(sizeof(fontBitmap) * 8 == BITMAP_SIDE * BITMAP_SIDE);

/// Low, so that thin strokes survive shrinking.
constexpr unsigned int INK_THRESHOLD = 64;
/// The blank left edge of this glyph is drawn between the others.
constexpr uchar GAP = 0;
constexpr double GAP_PER_FONT_SIZE = 0.1;

// Both columns are inclusive, and first greater than last means that there is no ink.
struct InkColumns {
    int first;
    int last;
};

/// Counted from the cell's left edge. A blank cell gives its width and 0.
InkColumns findInk(const Image& sheet, const Rect& cell) {
    InkColumns ink{cell.width(), 0};
    const auto searchRow = [&](int width, const uchar* row) {
        for (int x = 0; x < width; ++x) {
            if (row[x] != 0) {
                ink = {std::min(ink.first, x), std::max(ink.last, x)};
            }
        }
    };
    forEachRow(cell, searchRow, sheet);
    return ink;
}

/// Stops at the end of the range, far outside any image.
int advanced(int coordinate, int distance) {
    return saturateCast<int>(int64_t{coordinate} + distance);
}

}  // namespace

Text::Text(Color foreground, Color background) : foreground_(foreground), background_(background) {
    loadFont();
}

void Text::loadFont() {
    font_.create(Size(BITMAP_SIDE, BITMAP_SIDE), COLOR_MODE_MONO);
    for (int y = 0; y < BITMAP_SIDE; ++y) {
        const uchar* bits = fontBitmap + y * BITMAP_SIDE / 8;
        uchar* row = font_.row(y);
        for (int x = 0; x < BITMAP_SIDE; ++x) {
            // The lowest bit is the leftmost pixel: x = 10 reads bit 2 of byte 1.
            const bool isInk = (bits[x / 8] >> (x % 8)) & 1;
            row[x] = isInk ? 255 : 0;
        }
    }
    scaledFont_.createRef(font_);
    fontSize_ = BITMAP_FONT_SIZE;
    computeSymWidth();
}

void Text::setFontSize(int size) {
    ZR_ASSERT_GE(size, 1);
    if (size == fontSize_) {
        return;
    }
    const int side = saturateCast<int>(int64_t{size} * CELLS_PER_ROW);
    Image sheet(Size(side, side), COLOR_MODE_MONO);
    // Starts from the original sheet and not from the last scaled one, so losses do not add up
    // over several size changes.
    resizeBilinearGray(font_, sheet);
    // Resizing leaves grey edges, but findInk and drawCharacter take whatever is not zero for ink,
    // so faint pixels have to go first.
    threshold(sheet, INK_THRESHOLD);

    scaledFont_.createRef(sheet);
    fontSize_ = size;
    computeSymWidth();
}

void Text::setColors(Color foreground, Color background) {
    foreground_ = foreground;
    background_ = background;
}

void Text::setMonospace(bool monospace) {
    monospace_ = monospace;
    computeSymWidth();
}

void Text::computeSymWidth() {
    const int monospaceWidth = fontSize_ / 2;
    for (int c = 0; c < GLYPH_COUNT; ++c) {
        const InkColumns ink = findInk(scaledFont_, cellOf(c));
        if (monospace_) {
            // Centres a window of half the font size on the ink. At size 32, ink from column 10 to
            // 20 has its middle at 15, which gives offset 15 - 8 = 7 and a window over columns 7
            // to 22.
            const float centred = (ink.first + ink.last) * 0.5f - fontSize_ * 0.25f;
            // Shrinking can leave ink off centre; the window must not reach the next cell.
            symOffset_[c] = std::clamp(static_cast<int>(centred), 0, fontSize_ - monospaceWidth);
            symWidth_[c] = monospaceWidth;
        } else {
            symOffset_[c] = ink.first;
            // At size 32 a blank cell has first 32 and last 0, which makes -31 and is raised to no
            // width.
            symWidth_[c] = std::max(ink.last - ink.first + 1, 0);
        }
    }

    // The loop has measured these glyphs too, so the fixed values must be set after it.
    symOffset_[GAP] = 0;
    // Truncated, so size 32 gives 3 pixels and sizes below 10 give no gap. Monospace text needs
    // none, as its windows already have equal widths.
    symWidth_[GAP] = monospace_ ? 0 : static_cast<int>(fontSize_ * GAP_PER_FONT_SIZE);
    // Without ink these would have no width, and words would run together.
    for (const uchar blank : {'\t', ' '}) {
        symOffset_[blank] = 0;
        symWidth_[blank] = monospace_ ? monospaceWidth : fontSize_ / 4;
    }
}

void Text::drawCharacter(Image& image, Point& position, uchar c) const {
    ZR_CHECK_FOR_CREATION(image);
    const Ink foreground = prepareInk(image, foreground_);
    const Ink background = prepareInk(image, background_);

    const Rect window(position.x, position.y, advanced(position.x, symWidth_[c]),
                      advanced(position.y, fontSize_));
    const Rect visible = window.intersection(image.rect());
    const Rect cell = cellOf(c);
    if (!visible.isEmpty()) {
        // Skips the glyph columns cut off at the image's left edge: a window that starts at x = -5
        // is drawn from its sixth column on.
        const int glyphLeft = cell.left + symOffset_[c] + (visible.left - window.left);
        for (int y = visible.top; y < visible.bottom; ++y) {
            const uchar* ink = scaledFont_.data(glyphLeft, cell.top + (y - window.top));
            for (int x = visible.left; x < visible.right; ++x) {
                blendPixel(image.data(x, y), image.depth(),
                           (*ink++ ? foreground : background).data());
            }
        }
    }
    // Moves on even if nothing was visible, so the layout does not depend on clipping.
    position.x = window.right;
}

void Text::drawText(Image& image, const Point& position, const std::string& text) const {
    Point cursor = position;
    const auto drawGap = [&] { drawCharacter(image, cursor, GAP); };
    const auto openLine = [&] {
        cursor.x = position.x;
        drawGap();
        drawGap();
    };

    openLine();
    // As unsigned bytes, characters above 127 index the upper half of the font instead of becoming
    // negative.
    for (const uchar c : text) {
        // Wraps before drawing, so that a glyph as wide as the font size still fits: in an image
        // 100 wide at size 32, a glyph may start at x = 68 but not at 69.
        if (c == '\n' || cursor.x > image.width() - fontSize_) {
            drawGap();
            cursor.y = advanced(cursor.y, fontSize_);
            openLine();
        }
        if (c != '\n') {
            drawCharacter(image, cursor, c);
            drawGap();
        }
    }
    drawGap();
}

unsigned int Text::getLineWidth(const std::string& text) const {
    const unsigned int gap = symWidth_[GAP];
    // Starts with the two gaps that drawText puts before a line. For glyphs 10 and 12 wide and a
    // gap of 3 the result is 6 + 13 + 15 = 34. Wrapping at an image's edge is not considered,
    // since no image is known here.
    unsigned int width = 2 * gap;
    unsigned int widest = 0;
    for (const uchar c : text) {
        if (c == '\n') {
            widest = std::max(widest, width + gap);
            width = 2 * gap;
        }
        // A line feed counts too, as the first glyph of the line after it.
        width += symWidth_[c] + gap;
    }
    return std::max(widest, width);
}

void Text::draw(Image& image, const Point& position, const std::string& text, Color foreground,
                Color background) {
    // Built on the first call and kept, so the font is unpacked and measured once. Its size stays
    // at BITMAP_FONT_SIZE, while the colours are replaced on each call.
    static Text shared(Color::WHITE, Color::TRANSPARENT_);
    shared.setColors(foreground, background);
    shared.drawText(image, position, text);
}

Rect Text::cellOf(uchar c) const {
    const Rect firstCell(Size(fontSize_, fontSize_));
    // Character 65 lies in column 1 of row 4, so at size 32 its cell starts at (32, 128).
    return firstCell.shifted(fontSize_ * (c % CELLS_PER_ROW), fontSize_ * (c / CELLS_PER_ROW));
}

}  // namespace ZR
