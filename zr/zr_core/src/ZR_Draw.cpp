/*
 * Draws lines, rectangles, circles, triangles and RGBA images into an `Image`, clipped to its
 * bounds. Shapes reduce to `drawLine` and filled `drawRectangle`, which both end in `blendRect`,
 * and that expects a rectangle already cut to the image. A colour passes through `prepareInk`
 * before it is blended. Filled triangles are split into flat-sided halves and drawn as horizontal
 * lines one pixel thick. The `fill` overloads for plain numbers store values directly, whereas the
 * one for a colour blends.
 */
#include "ZR_Draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "ZR_Assert.h"
#include "ZR_BlockPlacement.h"
#include "ZR_Ink.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

// A thickness at or below this makes rectangles and triangles solid instead of outlined.
constexpr int FILLED = 0;
// Dots lie 2 * PI / 6, about 1.05 pixels, apart along the circle whatever its radius; a radius of
// 10 gives 60 dots.
constexpr float DOTS_PER_RADIUS = 6;

/// `rect` lies inside the image, or is empty.
void blendRect(Image& image, const Rect& rect, const Ink& ink) {
    const auto blendRow = [&ink, depth = image.depth()](int width, uchar* row) {
        for (int x = 0; x < width; ++x) {
            blendPixel(row + x * depth, depth, ink.data());
        }
    };
    forEachRow(rect, blendRow, image);
}

template <typename T>
void setPixels(Image& image, T value) {
    ZR_CHECK_PIXELS(image);
    const auto setRow = [value](int width, uchar* row) {
        for (int x = 0; x < width; ++x) {
            storePixel(row, x, value);
        }
    };
    forEachRow(image.rect(), setRow, image);
}

void setBytes(Image& image, uchar value) {
    ZR_CHECK_PIXELS(image);
    // Sets `rowBytes()` bytes from the start of each row, so the callback has no use for the
    // width.
    forEachRow(
        image.rect(), [&](int, uchar* row) { std::memset(row, value, image.rowBytes()); }, image);
}

// Coordinates may be any `int`: what is derived from them is computed in 64 bits.

Point offsetPoint(const Point& point, int64_t dx, int64_t dy) {
    return {saturateCast<int>(point.x + dx), saturateCast<int>(point.y + dy)};
}

/// The box that a square pen covers on its way from `a` to `b`. A pen thinner than 1 covers
/// nothing, but keeps the box between the points of a sloped line.
Rect penBox(const Point& a, const Point& b, int thickness) {
    // The right and bottom edges are exclusive, and an odd pen puts its middle pixel on the point:
    // thickness 3 at x = 5 gives before 1 and after 2, so the box runs from 4 to 7 and covers 4, 5
    // and 6.
    const int before = thickness / 2;
    const int after = thickness - before;
    const Point first = offsetPoint({std::min(a.x, b.x), std::min(a.y, b.y)}, -before, -before);
    const Point last = offsetPoint({std::max(a.x, b.x), std::max(a.y, b.y)}, after, after);
    return {first.x, first.y, last.x, last.y};
}

/// a * b / divisor toward zero, for a product that may need all 64 bits.
int64_t scale(int64_t a, int64_t b, int64_t divisor) {
    // Capping the result leaves the caller room to add a start column and a row width to it
    // without overflowing `int64_t`.
    constexpr uint64_t FAR_OUTSIDE = uint64_t{1} << 61;
    const uint64_t product = static_cast<uint64_t>(std::abs(a)) * std::abs(b);
    const auto magnitude = static_cast<int64_t>(std::min(product / divisor, FAR_OUTSIDE));
    // Only the magnitudes are divided, so `divisor` must be positive: scale(-7, 2, 4) takes 14 / 4
    // = 3 and returns -3.
    return (a < 0) == (b < 0) ? magnitude : -magnitude;
}

/// `end` lies on a lower row than `start`.
void blendSlopedLine(Image& image, const Rect& box, const Point& start, const Point& end,
                     const Ink& ink, int thickness) {
    const int64_t dx = int64_t{end.x} - start.x;
    const int64_t dy = int64_t{end.y} - start.y;
    // The leading 1.0 makes each product a double, since squares of 64-bit differences could
    // overflow as integers.
    const auto squaredLength = static_cast<float>(1.0 * dx * dx + 1.0 * dy * dy);
    // A slanted stroke is wider along a row than across itself. With dx 40, dy 30 and thickness 3
    // the length is 50, so each row gets 3 * 50 / 30 = 5 pixels.
    const int64_t rowWidth = scale(thickness, static_cast<int64_t>(std::sqrt(squaredLength)), dy);
    // Clamping both ends of a span that lies beside the box gives equal columns, hence an empty
    // rectangle that blends nothing.
    const auto clipColumn = [&](int64_t x) {
        return static_cast<int>(std::clamp<int64_t>(x, box.left, box.right));
    };
    for (int y = box.top; y < box.bottom; ++y) {
        // Rows are placed from `start` independently, so no error builds up. With dx 40 and dy 30,
        // the row 15 below the start is shifted by 15 * 40 / 30 = 20 columns.
        const int64_t left = start.x + scale(int64_t{y} - start.y, dx, dy) - rowWidth / 2;
        blendRect(image, Rect(clipColumn(left), y, clipColumn(left + rowWidth), y + 1), ink);
    }
}

// With y pointing down, a positive angle turns anticlockwise on screen: a quarter turn takes (10,
// 0) to about (0, -10).
Point rotateOffset(double x, double y, float angle) {
    const double cosine = std::cos(double{angle});
    const double sine = std::sin(double{angle});
    return {saturateCast<int>(x * cosine + y * sine), saturateCast<int>(y * cosine - x * sine)};
}

void drawOutline(Image& image, const Rect& rect, const Color& color, int thickness, float angle) {
    // The corners turn about the rectangle's centre. The sum is taken in 64 bits because two large
    // `int` edges could overflow.
    const int64_t centerX = (int64_t{rect.left} + rect.right) / 2;
    const int64_t centerY = (int64_t{rect.top} + rect.bottom) / 2;
    const auto corner = [&](int x, int y) {
        return offsetPoint(rotateOffset(x - centerX, y - centerY, angle), centerX, centerY);
    };
    const Point topLeft = corner(rect.left, rect.top);
    const Point topRight = corner(rect.right, rect.top);
    const Point bottomLeft = corner(rect.left, rect.bottom);
    const Point bottomRight = corner(rect.right, rect.bottom);
    drawLine(image, topLeft, topRight, color, thickness);
    drawLine(image, bottomRight, bottomLeft, color, thickness);
    drawLine(image, topRight, bottomRight, color, thickness);
    drawLine(image, topLeft, bottomLeft, color, thickness);
}

// Subtracts in 64 bits first, so points at opposite ends of the `int` range do not overflow.
float difference(int a, int b) {
    return static_cast<float>(int64_t{a} - b);
}

/// Fills the rows from `apex` to the row of `a`, going down for a `step` of 1 and up for -1.
void fillFromApex(Image& image, const Point& apex, const Point& a, const Point& b, int step,
                  const Color& color) {
    // A triangle without height would divide by zero below, so it draws nothing.
    if (a.y == apex.y || b.y == apex.y) {
        return;
    }
    // The column change per step, whichever way the rows go: from apex (10, 20) up to (4, 17) it
    // is -6 / -3 * -1 = -2, giving columns 10, 8, 6 and 4.
    const float slopeA = difference(a.x, apex.x) / difference(a.y, apex.y) * step;
    const float slopeB = difference(b.x, apex.x) / difference(b.y, apex.y) * step;
    // Stops at most one row beyond the image, so a distant base does not prolong the loop.
    const int64_t lastRow = step > 0 ? std::min(a.y, image.height()) : std::max(a.y, -1);
    auto xa = static_cast<float>(apex.x);
    auto xb = xa;
    for (int64_t y = apex.y; y * step <= lastRow * step; y += step) {
        // Rows ahead of the image are walked without drawing, because `xa` and `xb` must still
        // advance to the right columns.
        if (y >= 0 && y < image.height()) {
            const auto row = static_cast<int>(y);
            drawLine(image, {saturateCast<int>(xa), row}, {saturateCast<int>(xb), row}, color, 1);
        }
        xa += slopeA;
        xb += slopeB;
    }
}

void fillTriangle(Image& image, std::array<Point, 3> points, const Color& color) {
    std::stable_sort(points.begin(), points.end(), comparePointsY);
    const auto& [top, middle, bottom] = points;
    // Three points on one row also come here, and `fillFromApex` then draws nothing.
    if (middle.y == bottom.y) {
        fillBottomFlatTriangle(top, middle, bottom, image, color);
    } else if (top.y == middle.y) {
        fillTopFlatTriangle(top, middle, bottom, image, color);
    } else {
        // The middle row belongs to both halves, and is blended twice.
        const float share = difference(middle.y, top.y) / difference(bottom.y, top.y);
        // The split is where the long side crosses the middle row. For top (0, 0), middle (9, 3)
        // and bottom (8, 12) the share is 3 / 12 = 0.25, so the split is (2, 3).
        const float splitX = static_cast<float>(top.x) + share * difference(bottom.x, top.x);
        const Point split(saturateCast<int>(splitX), middle.y);
        fillBottomFlatTriangle(top, middle, split, image, color);
        fillTopFlatTriangle(middle, split, bottom, image, color);
    }
}

/// True when the circle passes so far from the image that none of its dots can touch it.
bool missesImage(const Image& image, const Point& center, float radius, int thickness) {
    // Distances are measured from the image's origin: no point of the circle is nearer to it than
    // |distance - radius|, and no pixel is farther from it than the diagonal.
    const double distance = std::hypot(center.x, center.y);
    // The additions allow for the pen and for rounding. A 640 x 480 image has a diagonal of 800,
    // so thickness 1 gives a reach of 804, and a circle of radius 10 around (3000, 4000) misses by
    // far.
    const double reach = std::hypot(image.width(), image.height()) + std::abs(2.0 * thickness) + 2;
    return std::abs(distance - radius) > reach;
}

}  // namespace

const ComparePointsY comparePointsY;

void zero(Image& image) {
    ZR_CHECK_FOR_CREATION(image);
    setBytes(image, 0);
}

void fill(Image& image, unsigned char value) {
    ZR_ASSERT(image.colorMode() == COLOR_MODE_MONO || image.colorMode() == COLOR_MODE_RMCT,
              "use mono or rmct image instead of " << image.colorMode());
    setBytes(image, value);
}

void fill(Image& image, unsigned short value) {
    ZR_ASSERT(image.colorMode() == COLOR_MODE_DEPTH || image.colorMode() == COLOR_MODE_GRADIENT ||
                  image.colorMode() == COLOR_MODE_MONO16,
              "use depth or gradient or mono16 image instead of " << image.colorMode());
    setPixels(image, value);
}

void fill(Image& image, float value) {
    ZR_ASSERT(image.colorMode() == COLOR_MODE_FLOAT,
              "use float image instead of " << image.colorMode());
    setPixels(image, value);
}

void fill(Image& image, const Color& color) {
    drawRectangle(image, image.rect(), color, FILLED);
}

// `angle` turns only the outline; a filled rectangle ignores it. The ink is prepared even when the
// clipped rectangle is empty, so the colour is checked there too.
void drawRectangle(Image& image, const Rect& rect, const Color& color, int thickness, float angle) {
    ZR_CHECK_FOR_CREATION(image);
    if (thickness <= FILLED) {
        blendRect(image, rect.intersection(image.rect()), prepareInk(image, color));
    } else {
        drawOutline(image, rect, color, thickness, angle);
    }
}

void drawLine(Image& image, Point p1, Point p2, const Color& color, int thickness) {
    // A line wholly outside the image ends here, before its colour is looked at.
    const Rect box = penBox(p1, p2, thickness).intersection(image.rect());
    if (box.isEmpty()) {
        return;
    }
    // As for every line that has a box, a colour that the image cannot take is refused.
    const Ink ink = prepareInk(image, color);
    if (thickness <= 0) {
        return;
    }
    // For a horizontal or vertical line, or a single point, the pen's box is the whole stroke.
    // Other lines have different rows at their ends, and are passed on with the upper end first,
    // which keeps the divisor positive.
    if (p1.x == p2.x || p1.y == p2.y) {
        blendRect(image, box, ink);
    } else if (p1.y < p2.y) {
        blendSlopedLine(image, box, p1, p2, ink, thickness);
    } else {
        blendSlopedLine(image, box, p2, p1, ink, thickness);
    }
}

void drawPoint(Image& image, const Point& point, const Color& color, int thickness) {
    ZR_CHECK_FOR_CREATION(image);
    ZR_ASSERT(thickness >= 0, "thickness must be positive");
    drawRectangle(image, penBox(point, point, thickness), color, FILLED);
}

void drawCircle(Image& image, const Point& center, float radius, const Color& color,
                int thickness) {
    // A radius of 0 gives no dots, so nothing is drawn or checked.
    int dotCount = saturateCast<int>(radius * DOTS_PER_RADIUS);
    if (missesImage(image, center, radius, thickness)) {
        dotCount = std::min(dotCount, 1);  // One dot is enough to check the image.
    }
    for (int k = 0; k < dotCount; ++k) {
        const double angle = 2 * static_cast<float>(k) * PI / static_cast<float>(dotCount);
        const Point dot = offsetPoint(center, saturateCast<int>(std::cos(angle) * radius),
                                      saturateCast<int>(std::sin(angle) * radius));
        // Each dot is blended on its own, so pixels shared by neighbouring dots are blended more
        // than once.
        drawRectangle(image, penBox(dot, dot, thickness), color, FILLED);
    }
}

void drawTriangle(Image& image, const Point& p1, const Point& p2, const Point& p3,
                  const Color& color, int thickness) {
    ZR_CHECK_FOR_CREATION(image);
    if (thickness <= FILLED) {
        fillTriangle(image, {p1, p2, p3}, color);
    } else {
        drawLine(image, p1, p2, color, thickness);
        drawLine(image, p2, p3, color, thickness);
        drawLine(image, p3, p1, color, thickness);
    }
}

// `p1` is the apex; `p2` and `p3` must share a row, since the last row is taken from `p2` alone.
void fillBottomFlatTriangle(const Point& p1, const Point& p2, const Point& p3, Image& image,
                            const Color& color) {
    fillFromApex(image, p1, p2, p3, 1, color);
}

// Works upward from the apex `p3`; `p1` and `p2` must share a row, as the last one is taken from
// `p1`.
void fillTopFlatTriangle(const Point& p1, const Point& p2, const Point& p3, Image& image,
                         const Color& color) {
    fillFromApex(image, p3, p1, p2, -1, color);
}

void drawRgbaImage(Image& target, const Image& source, const Rect& rect, const Point& point) {
    ZR_CHECK_COLOR_MODE(target, COLOR_MODE_RGBA);
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_RGBA);
    const detail::BlockPlacement block(source, target, rect, point);
    if (block.size.isEmpty()) {
        return;
    }
    Image from;
    // Both views have the block's size, so one (x, y) addresses matching pixels in source and
    // target.
    from.createRef(source, Rect(block.size).shifted(block.from.x, block.from.y));
    Image to;
    to.createRef(target, Rect(block.size).shifted(block.to.x, block.to.y));
    Image copy;
    const Image& blended = detail::apartFrom(from, to, copy);
    for (int y = 0; y < block.size.height; ++y) {
        for (int x = 0; x < block.size.width; ++x) {
            blendPixel(to.data(x, y), to.depth(), blended.data(x, y));
        }
    }
}

void drawRgbaImage(Image& target, const Image& source, const Rect& rect) {
    drawRgbaImage(target, source, rect, Point());
}

void drawRgbaImage(Image& target, const Image& source) {
    drawRgbaImage(target, source, target.rect());
}

// Turns about the origin (0, 0), unlike the outline of a rectangle, which turns about its own
// centre.
Point rotate(const Point& point, float angle) {
    return rotateOffset(point.x, point.y, angle);
}

}  // namespace ZR
