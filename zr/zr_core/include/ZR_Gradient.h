#pragma once

#include "ZR_Image.h"

// Derivatives of a source that is read as one byte a pixel, whatever its mode. x grows where it
// gets brighter to the right, y where it gets brighter downward. Pixels without all their
// neighbours become 0. A GRADIENT image does not record which of its two layouts it holds.

namespace ZR {

/// GRADIENT pixels of a direction (0 vertical, 1 and 3 diagonal, 2 horizontal) and the magnitude
/// (|x| + |y|) / 8, which is at most 191.
void computeGradients(const Image& source, Image& target);

/// GRADIENT pixels of two signed bytes, x / 8 and y / 8, divided toward zero.
void SobelGradient(const Image& source, Image& target);
/// The same, but rounded down, inside `rect` of an existing target; the rest is cleared.
void SobelGradientInRect(const Image& source, Image& target, const Rect& rect);

/// MONO images of the Sobel magnitude and of the Roberts cross.
void SobelAbsolute(const Image& source, Image& target);
void robertCross(const Image& source, Image& target);

/// Makes `target`, which may be the MONO source, 255 on edges and 0 elsewhere. An edge starts at a
/// magnitude above `maxThreshold` and runs on while it stays above `minThreshold`.
void canny(const Image& source, Image& target, int minThreshold, int maxThreshold);

/// Sets the direction to 255 where the magnitude is no maximum along it.
void thinGradients(Image& gradient);

/// Sets the magnitude to 255 on the ridges above `threshold` that connect to `pixel`, and to 0 next
/// to them. It knows no bounds: a ring of pixels that fail the test must enclose it.
void updateGradients(uchar* pixel, int threshold, int stripLength);

}  // namespace ZR
