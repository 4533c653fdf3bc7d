/*
 * Places a feature of one or two rectangles in an integral image and derives the numbers that its
 * table index is computed from. `set`, `resize`, `rotate` and `flip` change the rectangles, while
 * `reader` turns them into corner offsets and weights for one row length.
 */
#include "WeakClassifierHaar.h"

#include <cmath>

#include "WindowGeometry.h"

namespace {

double areaOf(const ZR::Rect& rect) {
    return static_cast<double>(rect.width()) * rect.height();
}

}  // namespace

void WeakClassifierHaar::set(const ZR::Rect& all, const ZR::Rect& pos, int) {
    allRect = all;
    posRect = pos;
    set();
}

bool WeakClassifierHaar::fitsIn(const ZR::Size& windowSize) const {
    const ZR::Rect window(windowSize);
    return liesInside(allRect, window) && liesInside(posRect, posRect.isEmpty() ? window : allRect);
}

WeakClassifierHaar::Reader WeakClassifierHaar::reader(int rowBytes) const {
    const int rowLength = integralRowLength(rowBytes);
    const double posArea = areaOf(posRect);
    const double restArea = areaOf(allRect) - posArea;
    // Each sum is weighted with the other part's area, which gives half the difference of the two
    // means with a single division: areas of 4 and 12 give the weights 12 and 4 and a norm of 96.
    const double norm = isAbsolute() ? 2 * restArea : 2 * posArea * restArea;
    Reader reader;
    // This happens when `posRect` fills `allRect`, as no rest is left to compare with.
    if (norm == 0) {
        return reader;
    }
    reader.all = BoxCorners(allRect, rowLength);
    if (isAbsolute()) {
        reader.restWeight = -1;
    } else {
        reader.pos = BoxCorners(posRect, rowLength);
        reader.posWeight = restArea;
        reader.restWeight = posArea;
    }
    // Away from zero, so that a whole quotient is not truncated to the one below it.
    reader.inverseNorm = std::nextafter(1 / norm, 2 / norm);
    reader.zeroIndex = ZERO_INDEX;
    return reader;
}

void WeakClassifierHaar::setStripLength(int rowBytes) {
    reader_ = reader(rowBytes);
    rowBytes_ = rowBytes;
}

// Starts from the source's rectangles, so the rounding of one zoom does not add to that of
// another.
void WeakClassifierHaar::resize(const WeakClassifierHaar& source, float zoom) {
    *this = source;
    set(zoomed(allRect, zoom), zoomed(posRect, zoom));
}

void WeakClassifierHaar::rotate(const ZR::Size& windowSize) {
    set(rotateRectOnSize(allRect, windowSize), rotateRectOnSize(posRect, windowSize));
}

void WeakClassifierHaar::flip(const ZR::Size& windowSize) {
    set(flipRectOnSize(allRect, windowSize), flipRectOnSize(posRect, windowSize));
}

bool WeakClassifierHaar::operator==(const WeakClassifierHaar& other) const {
    return allRect == other.allRect && posRect == other.posRect && hasSameVotes(other);
}
