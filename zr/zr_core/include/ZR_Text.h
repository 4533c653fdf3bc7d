#pragma once

#include <array>
#include <string>

#include "ZR_Color.h"
#include "ZR_Image.h"

namespace ZR {

/// The built-in font: 512 x 512 bits, row by row, the leftmost pixel in the lowest bit of a byte.
/// They form 16 x 16 cells, one for each Windows-1252 code.
extern const uchar fontBitmap[32768];

/// Draws Windows-1252 text into MONO, BGR, RGB, YUV and RGBA images; asserts on any other. The
/// foreground is blended over a glyph's ink and the background over the rest of its window, each
/// by its alpha. Whatever falls outside the image is clipped.
class Text {
public:
    /// Proportional text of size 32.
    Text(Color foreground, Color background);

    /// Unpacks the built-in font and returns to size 32.
    void loadFont();

    /// The height of a line in pixels. Asserts, changing nothing, on a size below 1 or too large
    /// for an image of 16 x 16 cells.
    void setFontSize(int size);
    int getFontSize() const { return fontSize_; }

    void setColors(Color foreground, Color background);
    /// Makes every glyph half as wide as the font size, which cuts off the sides of wide ones.
    void setMonospace(bool monospace);

    /// Finds the window of each glyph: the columns of its cell that are drawn.
    void computeSymWidth();

    /// Draws one glyph with its top-left corner at `position`, which then moves past it.
    void drawCharacter(Image& image, Point& position, uchar c) const;
    /// `position` is the top-left corner. A new line starts at a line feed, and wherever less than
    /// the font size is left before the image's right edge.
    void drawText(Image& image, const Point& position, const std::string& text) const;
    /// The width of the widest line in pixels, without the gap that closes the last one.
    unsigned int getLineWidth(const std::string& text) const;

    /// `drawText` with one shared object of size 32, so for one thread only.
    static void draw(Image& image, const Point& position, const std::string& text, Color foreground,
                     Color background);

private:
    static constexpr int GLYPH_COUNT = 256;

    Rect cellOf(uchar c) const;

    Image font_;
    Image scaledFont_;
    int fontSize_ = 0;
    Color foreground_;
    Color background_;
    bool monospace_ = false;
    /// The first column of each window within its cell, and its width.
    std::array<uint16_t, GLYPH_COUNT> symOffset_{};
    std::array<uint16_t, GLYPH_COUNT> symWidth_{};
};

}  // namespace ZR
