/*
 * Builds Gaussian kernels as float images and blurs uchar and ushort images with them. A square
 * kernel can have two sigmas and be turned, while a one-row kernel serves both directions of a
 * separable blur. GaussianFilter keeps such a row from init, which has to run before apply; apply
 * then takes it along the rows into a member buffer and down the columns into the destination.
 * That buffer is shared between calls, so one object cannot run two apply calls at once.
 */
#include "ZR_GaussianFilter.h"

#include <cmath>

#include "ZR_Assert.h"
#include "ZR_FilterSize.h"
#include "ZR_GeometryUtilities2d.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr float MIN_SIGMA = 0.1f;
constexpr float MIN_TURNED_SIGMA = 0.4f;

/// Sets each weight to `normalize(weightAt(x, y), sum of all weights)`.
template <typename WeightAt, typename Normalize>
void makeKernel(Image& filter, const Size& size, WeightAt weightAt, Normalize normalize) {
    filter.create(size, COLOR_MODE_FLOAT);
    float sum = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const float weight = weightAt(x - size.width / 2, y - size.height / 2);
            storePixel(filter.row(y), x, weight);
            sum += weight;
        }
    }
    // Needs a second pass, since the sum is known only after the last weight. Both Gaussians weigh
    // the centre offset 1, so the sum is at least 1 and the division is defined.
    const auto normalizeRow = [&](int width, uchar* row) {
        for (int x = 0; x < width; ++x) {
            storePixel<float>(row, x, normalize(loadPixel<float>(row, x), sum));
        }
    };
    forEachRow(filter.rect(), normalizeRow, filter);
}

/// The taps lie `direction` apart.
template <class T>
void applyFilter1d(const Image& source, Image& destination, const Image& filter,
                   const Point& direction) {
    ZR_ASSERT_EQ(filter.size().height, 1);
    ZR_ASSERT_GT(filter.size().width, 1);
    ZR_ASSERT(filter.width() % 2 == 1, "incorrect filter size: " << filter.size());
    ZR_CHECK_COLOR_MODE(filter, COLOR_MODE_FLOAT);
    ZR_ASSERT_EQ(source.depth(), int{sizeof(T)});
    ZR_CHECK_DISTINCT(source, destination, source.size(), source.colorMode());
    destination.create(source.size(), source.colorMode());

    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            float sum = 0;
            for (int j = 0; j < filter.width(); ++j) {
                // Taps beyond the edge repeat the edge pixel: with five taps at x = 0 the offsets
                // -2, -1 and 0 all read pixel 0.
                const Point tap = Point(x, y) + direction * (j - filter.width() / 2);
                const uchar* const row = source.row(std::clamp(tap.y, 0, source.height() - 1));
                const float value = loadPixel<T>(row, std::clamp(tap.x, 0, source.width() - 1));
                sum += value * loadPixel<float>(filter.data(), j);
            }
            storePixel(destination.row(y), x, saturateCast<T>(sum + 0.5f));
        }
    }
}

}  // namespace

float gaussianValue(float x, float y) {
    return static_cast<float>(std::exp(double{(x * x + y * y) * -0.5f}));
}

void initGaussianFilter(Image& filter, int size, float sigmaX, float sigmaY, float angle) {
    ZR_CHECK_FILTER_SIZE();
    // Neither would be raised to a least sigma, and every weight would be NaN.
    ZR_ASSERT(!std::isnan(sigmaX) && !std::isnan(sigmaY),
              "sigmas " << sigmaX << " and " << sigmaY << " are no numbers");
    ZR_ASSERT(std::isfinite(angle), "angle " << angle << " is not finite");
    const float minSigma = angle == 0 ? MIN_SIGMA : MIN_TURNED_SIGMA;
    // A negative sigmaY means the same as sigmaX: 2 and -1 give 2 and 2. Zero does not, and is
    // raised to the least sigma.
    sigmaY = std::max(sigmaY < 0 ? sigmaX : sigmaY, minSigma);
    sigmaX = std::max(sigmaX, minSigma);
    const auto weightAt = [&](int dx, int dy) {
        // The offset is turned, not the ellipse, so the sigmaX axis points along (cos angle, -sin
        // angle) in the kernel. After a quarter turn the offset (1, 0) becomes (0, 1) and is
        // measured by sigmaY.
        const PointF turned = rotate(toFloat(Point(dx, dy)), angle);
        return gaussianValue(turned.x / sigmaX, turned.y / sigmaY);
    };
    makeKernel(filter, Size(size, size), weightAt,
               [](float weight, float sum) { return weight * (1 / sum); });
}

void initGaussianFilter1d(Image& filter, int size, float sigma) {
    ZR_CHECK_FILTER_SIZE();
    // There is no least sigma here, and zero would make the centre 0 / 0. Size 3 with sigma 1
    // gives 0.607, 1, 0.607, normalized to about 0.274, 0.452, 0.274.
    ZR_ASSERT_NE(sigma, 0);
    ZR_ASSERT(!std::isnan(sigma), "sigma " << sigma << " is no number");
    const auto weightAt = [sigma](int dx, int) {
        const float t = static_cast<float>(dx) / sigma;
        return std::exp(-(t * t) * 0.5f);
    };
    makeKernel(filter, Size(size, 1), weightAt,
               [](float weight, float sum) { return weight / sum; });
}

template <class T>
void applyFilter1dHorizontal(const Image& source, Image& destination, const Image& filter) {
    applyFilter1d<T>(source, destination, filter, Point(1, 0));
}

template <class T>
void applyFilter1dVertical(const Image& source, Image& destination, const Image& filter) {
    applyFilter1d<T>(source, destination, filter, Point(0, 1));
}

// The template bodies are visible only here, so another pixel type needs its own instantiation.
template void applyFilter1dHorizontal<uchar>(const Image&, Image&, const Image&);
template void applyFilter1dHorizontal<ushort>(const Image&, Image&, const Image&);
template void applyFilter1dVertical<uchar>(const Image&, Image&, const Image&);
template void applyFilter1dVertical<ushort>(const Image&, Image&, const Image&);

void GaussianFilter::init(int size, float sigma) {
    initGaussianFilter1d(kernel_, size, sigma);
}

void GaussianFilter::apply(const Image& source, Image& destination, const Rect& rect) {
    ZR_CHECK_PIXELS(source);
    if (!destination.isCreated()) {
        destination.create(source.size(), source.colorMode());
    }
    // A created destination is written as it is.
    ZR_CHECK_PIXELS(destination);
    Image from;
    Image to;
    from.createRef(source, wholeIfNoArea(rect, source));
    // Both areas are derived from the source, so the two views agree in size even if the
    // destination is larger.
    to.createRef(destination, wholeIfNoArea(rect, source));
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return applyPasses<uchar>(from, to);
        case COLOR_MODE_MONO16:
            return applyPasses<ushort>(from, to);
        default:
            ZR_ASSERT(0, "color mode is not supported " << source.colorMode());
    }
}

template <class T>
void GaussianFilter::applyPasses(const Image& source, Image& destination) {
    ZR_CHECK_COLOR_MODE(destination, source.colorMode());
    // The first pass is complete in the buffer before the destination is written. It stores T, so
    // values are converted to pixels after each pass, not just at the end.
    applyFilter1dHorizontal<T>(source, buffer_, kernel_);
    applyFilter1dVertical<T>(buffer_, destination, kernel_);
}

}  // namespace ZR
