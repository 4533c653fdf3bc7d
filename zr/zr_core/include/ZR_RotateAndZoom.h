#pragma once

#include "ZR_Image.h"
#include "ZR_Matrix.h"

// Target pixel p shows the source at sourceCenter + zoom * rotate(p - targetCenter, angle), with
// `angle` in radians. The caller creates the target, in the source's mode (MONO, DEPTH or three
// bytes); all its pixels are written. The result tells whether they all came from inside the
// source.

namespace ZR {

/// Bilinear up to a zoom of 3, box means above.
bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoom,
                        const PointF& sourceCenter, const PointF& targetCenter);
/// The two zooms must be equal.
bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoomX, float zoomY,
                        const PointF& sourceCenter, const PointF& targetCenter);
/// With `center` of the source in the middle of the target.
bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoom,
                        const PointF& center);
bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoomX, float zoomY,
                        const PointF& center);

/// Bilinear, in spite of its name. Outside the source the border repeats.
bool rotateAndZoomImageNn(const Image& source, Image& target, float angle, float zoom,
                          const PointF& sourceCenter, const PointF& targetCenter);

/// The mean of a box of `zoom` whole pixels, moved inside the source; zeros when none fits.
bool rotateAndZoomImageAverage(const Image& source, Image& target, float angle, float zoom,
                               const PointF& sourceCenter, const PointF& targetCenter);

/// Whether the 2 x 2 `matrix` maps the whole target short of the source's last column and row.
bool allInside(const Size& sourceSize, const Size& targetSize, const Matrix& matrix,
               const PointF& sourceCenter, const PointF& targetCenter);

/// Blends the two sides by the squared cosine and sine. Not the bounding box of the turned frame.
Size getRotatedFrameSize(const Size& size, float angle);

/// The middle of an image, in pixel coordinates.
inline PointF centerOf(const Size& size) {
    return {(static_cast<float>(size.width) - 1) * 0.5f,
            (static_cast<float>(size.height) - 1) * 0.5f};
}

/// The pixel at half the width and height, rounded down.
inline PointF middlePixel(const Size& size) {
    return toFloat(Point(size.width / 2, size.height / 2));
}

}  // namespace ZR
