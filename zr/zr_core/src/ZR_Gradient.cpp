/*
 * Turns images into gradient images with two bytes per pixel, into one-byte gradient strengths,
 * and into a Canny edge map. The filters share forEachSpan, which hands out the pixels of a row in
 * sixteens and then singly, so a filter brings a wide and a single-pixel kernel. The Canny path
 * depends on its order: computeGradients writes direction and magnitude, thinGradients suppresses
 * pixels that are no local maximum, suppressRing closes the border, and updateGradients then grows
 * edges from strong pixels.
 */
#include "ZR_Gradient.h"

#include <cmath>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"
#include "ZR_Sobel.h"

namespace ZR {

using namespace detail;

namespace {

constexpr int LANES = 16;
constexpr int HALF = LANES / 2;
// Dividing by 8 brings Sobel sums into byte range: a component of 1020 becomes 127, and two of
// them added give 2040 >> 3 = 255.
constexpr int SCALE_BITS = 3;

enum GradientByte { DIRECTION, MAGNITUDE, GRADIENT_DEPTH };
// Both marks are 255 but live in different bytes: SUPPRESSED replaces a direction, which is
// otherwise 0 to 3, and EDGE replaces a magnitude.
constexpr uchar SUPPRESSED = 255;
constexpr uchar EDGE = 255;

using Derivatives = BasePoint<schar>;

Rect innerRect(const Image& image) {
    return image.rect().resize(-1, -1);
}

/// Calls `sixteen(pixels, out)` while that many pixels of a row of `rect` remain, then `one`.
template <typename Sixteen, typename One>
void forEachSpan(const Image& source, Image& target, const Rect& rect, Sixteen sixteen, One one) {
    for (int y = rect.top; y < rect.bottom && source.isCreated(); ++y) {
        int x = rect.left;
        // A span 35 pixels wide takes two wide steps and three single ones, so the wide kernel
        // never runs past the right edge of rect.
        for (; x + LANES <= rect.right; x += LANES) {
            sixteen(source.row(y) + x, target.data(x, y));
        }
        for (; x < rect.right; ++x) {
            one(source.row(y) + x, target.data(x, y));
        }
    }
}

/// The two dividers do the same to a vector and to a number.
template <typename DivideLanes, typename Divide>
void storeDerivatives(const Image& source, Image& target, const Rect& rect, DivideLanes divideLanes,
                      Divide divide) {
    const ptrdiff_t pitch = source.pitch();
    const auto sixteen = [&](const uchar* pixels, uchar* out) {
        // Eight 16-bit gradients fill a register, so sixteen pixels take two rounds. The second
        // writes at out + 16, eight pixels of two bytes further on.
        for (const int half : {0, HALF}) {
            const SobelLanes g = sobelLanesAt(pixels + half, pitch);
            vst1q_u8(out + half * GRADIENT_DEPTH,
                     packBytePairs(divideLanes(g.x), divideLanes(g.y)));
        }
    };
    forEachSpan(source, target, rect, sixteen, [&](const uchar* pixel, uchar* out) {
        const Point g = sobelAt(pixel, pitch);
        storePixel(out, 0, Derivatives(divide(g.x), divide(g.y)));
    });
}

uchar magnitudeOf(const Point& gradient) {
    return (std::abs(gradient.x) + std::abs(gradient.y)) >> SCALE_BITS;
}

// Folds opposite gradients into one of four axes. The angle in eighth turns runs from -4 to 4;
// adding 4.5 makes it positive, so that the cast rounds to the nearest, and the remainder merges
// half turns. Gradient (5, 0) gives 2 + 4.5 = 6.5, then 6 % 4 = 2; (-5, 0) gives 2.5, which is 2
// as well.
uchar directionOf(const Point& gradient) {
    const double eighthTurns = std::atan2(gradient.x, gradient.y) * 4.0 / double{PI};
    return static_cast<int>(eighthTurns + 4.5) % 4;
}

void suppressRing(Image& gradient) {
    const Rect inner = innerRect(gradient);
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x) {
            if (!inner.containsPixel({x, y})) {
                gradient.data(x, y)[DIRECTION] = SUPPRESSED;
            }
        }
    }
}

}  // namespace

void computeGradients(const Image& source, Image& target) {
    createCleared(source, target, COLOR_MODE_GRADIENT);
    const auto one = [&](const uchar* pixel, uchar* out) {
        const Point gradient = sobelAt(pixel, source.pitch());
        out[DIRECTION] = directionOf(gradient);
        out[MAGNITUDE] = magnitudeOf(gradient);
    };
    const auto sixteen = [&](const uchar* pixels, uchar* out) {
        for (int i = 0; i < LANES; ++i) {
            one(pixels + i, out + i * GRADIENT_DEPTH);
        }
    };
    forEachSpan(source, target, innerRect(source), sixteen, one);
}

// Rounds toward zero, so opposite gradients stay mirror images: 9 and -9 become 1 and -1. Both
// dividers have to round alike, or a pixel's value would depend on whether it fell into a wide
// step or the tail.
void SobelGradient(const Image& source, Image& target) {
    createCleared(source, target, COLOR_MODE_GRADIENT);
    storeDerivatives(source, target, innerRect(source), shiftTowardZero<SCALE_BITS>,
                     [](int value) { return value / (1 << SCALE_BITS); });
}

// Needs a target that already has the gradient mode and the source's size, and zeroes all of it,
// so pixels outside rect end up zero. Rounds down, unlike SobelGradient: -9 >> 3 is -2, where the
// division gives -1.
void SobelGradientInRect(const Image& source, Image& target, const Rect& rect) {
    ZR_CHECK_PIXELS(source);
    ZR_CHECK_COLOR_MODE(target, COLOR_MODE_GRADIENT);
    ZR_CHECK_SIZE(target, source.size());
    zero(target);
    ZR_ASSERT(Rect(source.rect()).resize(-1, -1).contains(rect),
              "input rect should lie inside input image");
    storeDerivatives(
        source, target, rect, [](int16x8_t values) { return vshrq_n_s16(values, SCALE_BITS); },
        [](int value) { return value >> SCALE_BITS; });
}

void SobelAbsolute(const Image& source, Image& target) {
    createCleared(source, target, COLOR_MODE_MONO);
    const ptrdiff_t pitch = source.pitch();
    const auto magnitudes = [pitch](const uchar* pixels) {
        const SobelLanes g = sobelLanesAt(pixels, pitch);
        const int16x8_t sums = vaddq_s16(vabsq_s16(g.x), vabsq_s16(g.y));
        return vreinterpretq_u8_s16(vshrq_n_s16(sums, SCALE_BITS));
    };
    const auto sixteen = [&](const uchar* pixels, uchar* out) {
        // Keeps the low byte of each 16-bit lane, the first eight pixels before the last eight.
        // High bytes are dropped without saturation, just as magnitudeOf does when it converts to
        // uchar.
        vst1q_u8(out, vuzpq_u8(magnitudes(pixels), magnitudes(pixels + HALF)).val[0]);
    };
    forEachSpan(source, target, innerRect(source), sixteen,
                [&](const uchar* pixel, uchar* out) { *out = magnitudeOf(sobelAt(pixel, pitch)); });
}

void robertCross(const Image& source, Image& target) {
    createCleared(source, target, COLOR_MODE_MONO);
    const ptrdiff_t pitch = source.pitch();
    const auto sixteen = [pitch](const uchar* p, uchar* out) {
        vst1q_u8(out, halvingAdd(vabdq_u8(vld1q_u8(p), vld1q_u8(p + pitch + 1)),
                                 vabdq_u8(vld1q_u8(p + 1), vld1q_u8(p + pitch))));
    };
    const auto one = [pitch](const uchar* p, uchar* out) {
        *out = (std::abs(p[0] - p[pitch + 1]) + std::abs(p[1] - p[pitch])) / 2;
    };
    // The kernel looks one pixel right and one down, so just the last column and row are left out,
    // not a whole ring.
    forEachSpan(source, target, Rect(0, 0, source.width() - 1, source.height() - 1), sixteen, one);
}

// Works in place whatever the row order: it writes direction bytes but compares magnitudes, so a
// pixel suppressed earlier still counts against its neighbours.
void thinGradients(Image& gradient) {
    ZR_CHECK_PIXELS(gradient);
    // Pixels are walked two bytes at a time, so an image of narrower pixels would be read and
    // written past the end of its rows. One without inner pixels is left alone, whatever its mode.
    ZR_ASSERT(gradient.depth() >= GRADIENT_DEPTH || innerRect(gradient).isEmpty(),
              "not a gradient image: " << gradient.colorMode());
    const ptrdiff_t down = gradient.pitch();
    // Indexed by the result of directionOf: down, down-right, right, down-left. The step follows
    // the gradient, so a pixel is compared across the edge, not along it.
    const ptrdiff_t forward[] = {down, down + GRADIENT_DEPTH, GRADIENT_DEPTH,
                                 down - GRADIENT_DEPTH};
    const auto thinRow = [&](int width, uchar* row) {
        for (uchar* pixel = row; pixel < row + width * GRADIENT_DEPTH; pixel += GRADIENT_DEPTH) {
            // The clamp keeps a direction byte of SUPPRESSED from indexing past the table.
            const ptrdiff_t step = forward[std::min<int>(pixel[DIRECTION], 3)];
            const uchar* const magnitude = pixel + MAGNITUDE;
            // Strict on one side only, so that one of two equal maxima survives.
            if (*magnitude < magnitude[step] || *magnitude <= magnitude[-step]) {
                pixel[DIRECTION] = SUPPRESSED;
            }
        }
    };
    forEachRow(innerRect(gradient), thinRow, gradient);
}

// Flood fill with its own stack instead of recursion, so large edges cannot exhaust the call
// stack. Writing EDGE before pushing the neighbours marks a pixel as visited and ends the loop.
// Neighbours are pushed without a bounds check, so the caller must have suppressed the outer ring.
void updateGradients(uchar* pixel, int threshold, int stripLength) {
    std::vector<uchar*> pending = {pixel};
    while (!pending.empty()) {
        uchar* const next = pending.back();
        pending.pop_back();
        if (next[DIRECTION] == SUPPRESSED || next[MAGNITUDE] <= threshold) {
            next[MAGNITUDE] = 0;
        } else if (next[MAGNITUDE] != EDGE) {
            next[MAGNITUDE] = EDGE;
            for (const int i : {8, 7, 6, 5, 3, 2, 1, 0}) {
                // Numbers the 3x3 block row by row: i = 5 is row 0, column +1. The centre, 4, is
                // skipped.
                pending.push_back(next + (i / 3 - 1) * stripLength + (i % 3 - 1) * GRADIENT_DEPTH);
            }
        }
    }
}

void canny(const Image& source, Image& target, int minThreshold, int maxThreshold) {
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_MONO);
    Image gradient;
    computeGradients(source, gradient);
    thinGradients(gradient);
    ZR_ASSERT_LT(minThreshold, maxThreshold);
    suppressRing(gradient);  // Stops the flood under a negative threshold too.

    const auto floodFromSeeds = [&](int width, uchar* row) {
        for (uchar* pixel = row; pixel < row + width * GRADIENT_DEPTH; pixel += GRADIENT_DEPTH) {
            // A pixel flooded from an earlier seed passes this test again, but updateGradients
            // leaves it as it is.
            if (pixel[DIRECTION] != SUPPRESSED && pixel[MAGNITUDE] > maxThreshold) {
                updateGradients(pixel, minThreshold, static_cast<int>(gradient.pitch()));
            }
        }
    };
    forEachRow(gradient.rect(), floodFromSeeds, gradient);

    target.create(gradient.size(), COLOR_MODE_MONO);
    const auto markEdges = [](int width, const uchar* row, uchar* out) {
        for (int x = 0; x < width; ++x) {
            // Weak pixels that no seed reached still hold their computed magnitude, so anything
            // but EDGE becomes 0.
            out[x] = row[x * GRADIENT_DEPTH + MAGNITUDE] == EDGE ? EDGE : 0;
        }
    };
    forEachRow(gradient.rect(), markEdges, gradient, target);
}

}  // namespace ZR
