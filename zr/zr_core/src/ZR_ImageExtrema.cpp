#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_ImageStatistics.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"
#include "ZR_RegressionDetail.h"

namespace ZR {
namespace {

enum Term { CONSTANT, X, Y, XX, YY, XY, TERM_COUNT };

constexpr double MIN_FIT_QUALITY = 0.95;
constexpr double MIN_CURVATURE = 0.001;

/// Calls `action` with a value of the image's pixel type.
template <typename Action>
auto withPixelType(const Image& image, Action action) {
    switch (image.colorMode()) {
        case COLOR_MODE_MONO:
            return action(uchar());
        case COLOR_MODE_MONO16:
        case COLOR_MODE_DEPTH:
            return action(ushort());
        case COLOR_MODE_FLOAT:
            return action(float());
        default:
            ZR_ASSERT(0, "color mode not handled: " << image.colorMode());
    }
}

template <typename T, typename Beats>
Point findBest(const Image& image, const Rect& rect, T best, Beats beats) {
    ZR_CHECK_PIXELS(image);
    Point position;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const T value = loadPixel<T>(image.row(y), x);
            if (beats(value, best)) {
                best = value;
                position = Point(x, y);
            }
        }
    }
    return position;
}

/// Fits on offsets from `origin`: on image coordinates the normal equations drown in rounding.
/// None where floats cannot hold the fit, as where the pixels lie below the normal floats.
template <typename T>
std::optional<float> fitQuadratic(const Image& image, const Point& origin, const Rect& offsets,
                                  float* terms) {
    const int n = offsets.area();
    std::vector<float> response;
    std::vector<float> regressors(static_cast<size_t>(n) * TERM_COUNT);
    for (int dy = offsets.top; dy < offsets.bottom; ++dy) {
        for (int dx = offsets.left; dx < offsets.right; ++dx) {
            const auto [x, y] = toFloat(Point(dx, dy));
            const float values[TERM_COUNT] = {1, x, y, x * x, y * y, x * y};
            for (size_t term = 0; term < TERM_COUNT; ++term) {
                regressors[term * n + response.size()] = values[term];
            }
            response.push_back(loadPixel<T>(image.row(origin.y + dy), origin.x + dx));
        }
    }
    return detail::regressionHeldInFloats(regressors.data(), response.data(), terms, n, TERM_COUNT);
}

}  // namespace

Point findGlobalMaximum(const Image& image, const Rect& rect) {
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    return withPixelType(image, [&](auto pixel) {
        return findBest(image, wholeIfNoArea(rect, image), minValue<decltype(pixel)>(),
                        std::greater());
    });
}

Point findGlobalMinimum(const Image& image, const Rect& rect) {
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    return withPixelType(image, [&](auto pixel) {
        return findBest(image, wholeIfNoArea(rect, image), maxValue<decltype(pixel)>(),
                        std::less());
    });
}

template <typename T>
PointF findPreciseLocalExtremumT(const Image& image, const Point& point, const Size& size) {
    ZR_ASSERT_EQ(image.depth(), int{sizeof(T)});
    ZR_CHECK_PIXELS(image);
    ZR_ASSERT(image.rect().containsPixel(point), point << " is out of " << image.rect());
    ZR_ASSERT(size.width >= 0 && size.height >= 0, "negative window " << size);
    const Rect offsets = Rect(0, 0, 1, 1)
                             .resize(size.width / 2, size.height / 2)
                             .intersection(image.rect().shifted(-point.x, -point.y));
    if (offsets.area() <= TERM_COUNT) {
        return toFloat(point);
    }

    float c[TERM_COUNT] = {};
    const std::optional<float> quality = fitQuadratic<T>(image, point, offsets, c);
    if (!quality) {
        return toFloat(point);
    }
    const float det = 4 * c[XX] * c[YY] - c[XY] * c[XY];
    const PointF stationary((c[XY] * c[Y] - c[YY] * (2 * c[X])) / det,
                            (c[XY] * c[X] - c[XX] * (2 * c[Y])) / det);
    const BaseRect<float> window = toFloat(offsets);
    const bool isUsable = *quality > MIN_FIT_QUALITY && std::abs(det) > MIN_CURVATURE &&
                          stationary.x >= window.left && stationary.x <= window.right - 1 &&
                          stationary.y >= window.top && stationary.y <= window.bottom - 1;
    if (!isUsable) {
        return toFloat(point);
    }
    return toFloat(point) +
           PointF(std::clamp(stationary.x, -0.5f, 0.5f), std::clamp(stationary.y, -0.5f, 0.5f));
}

template PointF findPreciseLocalExtremumT<uchar>(const Image&, const Point&, const Size&);
template PointF findPreciseLocalExtremumT<ushort>(const Image&, const Point&, const Size&);
template PointF findPreciseLocalExtremumT<float>(const Image&, const Point&, const Size&);

PointF findPreciseLocalExtremum(const Image& image, const Point& point, const Size& size) {
    return withPixelType(image, [&](auto pixel) {
        return findPreciseLocalExtremumT<decltype(pixel)>(image, point, size);
    });
}

PointF findPreciseGlobalMaximum(const Image& image, const Size& size) {
    return findPreciseLocalExtremum(image, findGlobalMaximum(image), size);
}

PointF findPreciseGlobalMinimum(const Image& image, const Size& size) {
    return findPreciseLocalExtremum(image, findGlobalMinimum(image), size);
}

}  // namespace ZR
