#pragma once

#include "ZR_Color.h"
#include "ZR_Image.h"

// Drawing in place. Shapes are clipped to the image and blended into it by their colour's alpha;
// they need a MONO, BGR, RGB, YUV or RGBA image.

namespace ZR {

/// Clears any created image.
void zero(Image& image);

/// For MONO and RMCT images.
void fill(Image& image, unsigned char value);
/// For MONO16, DEPTH and GRADIENT images.
void fill(Image& image, unsigned short value);
/// For FLOAT images.
void fill(Image& image, float value);
/// Blends: a translucent colour tints the image.
void fill(Image& image, const Color& color);

/// A `thickness` of 0 or less fills `rect`. Otherwise draws its outline, through the exclusive
/// right and bottom edges too, turned about its centre by `angle` radians.
void drawRectangle(Image& image, const Rect& rect, const Color& color, int thickness = 1,
                   float angle = 0);

/// Both ends are included. A `thickness` of 0 or less draws nothing, but a sloped line that
/// reaches the image still asserts on a colour that the image cannot take.
void drawLine(Image& image, Point p1, Point p2, const Color& color, int thickness = 1);

/// A square of side `thickness`.
void drawPoint(Image& image, const Point& point, const Color& color, int thickness = 1);

/// A ring of six dots for each pixel of `radius`.
void drawCircle(Image& image, const Point& center, float radius, const Color& color,
                int thickness = 1);

/// A `thickness` of 0 or less fills the triangle.
void drawTriangle(Image& image, const Point& p1, const Point& p2, const Point& p3,
                  const Color& color, int thickness = 1);
/// `p1` is the top; `p2` and `p3` share a lower row.
void fillBottomFlatTriangle(const Point& p1, const Point& p2, const Point& p3, Image& image,
                            const Color& color);
/// `p1` and `p2` share a row; `p3` is the bottom.
void fillTopFlatTriangle(const Point& p1, const Point& p2, const Point& p3, Image& image,
                         const Color& color);

/// Blends `rect` of `source` into `target` at `point` by the source's alpha. Both are RGBA; they
/// may share pixels, and the blend is then that of a copy of the source.
void drawRgbaImage(Image& target, const Image& source, const Rect& rect, const Point& point);
void drawRgbaImage(Image& target, const Image& source, const Rect& rect);
void drawRgbaImage(Image& target, const Image& source);

/// Turns a pixel position about the origin, counter-clockwise on screen, and truncates. The
/// overload for `PointF` turns the opposite way.
Point rotate(const Point& point, float angle);

struct ComparePointsY {
    bool operator()(const Point& a, const Point& b) const { return a.y < b.y; }
};

extern const ComparePointsY comparePointsY;

}  // namespace ZR
