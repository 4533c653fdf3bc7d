#include "ZR_RotateAndZoom.h"

#include <cmath>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_GeometryUtilities2d.h"
#include "ZR_ImageStatistics.h"
#include "ZR_Neon.h"
#include "ZR_Resampling.h"

namespace ZR {
namespace {

using detail::TABLE_COLUMNS;

constexpr float MAX_BILINEAR_ZOOM = 3;
constexpr int FRACTION_BITS = 8;
constexpr int ONE_PIXEL = 1 << FRACTION_BITS;
constexpr const char* DIFFERENT_ZOOMS = "different zooms not implemented yet";

/// From target pixels to source pixels.
struct Mapping {
    /// The source steps for one target column and one target row.
    PointF perColumn;
    PointF perRow;
    PointF sourceCenter;
    PointF targetCenter;

    PointF at(int x, int y) const {
        return perRow * (static_cast<float>(y) - targetCenter.y) +
               perColumn * (static_cast<float>(x) - targetCenter.x) + sourceCenter;
    }

    bool staysInside(const Size& source, const Size& target) const {
        const auto isInside = [&](int x, int y) {
            const PointF point = at(x, y);
            return point.x >= 0 && point.x < static_cast<float>(source.width) - 1 && point.y >= 0 &&
                   point.y < static_cast<float>(source.height) - 1;
        };
        const Point last(target.width - 1, target.height - 1);
        return isInside(0, 0) && isInside(last.x, 0) && isInside(0, last.y) &&
               isInside(last.x, last.y);
    }
};

Mapping makeMapping(float angle, float zoom, const PointF& sourceCenter,
                    const PointF& targetCenter) {
    const PointF perColumn = rotate(PointF(1, 0), angle) * zoom;
    return {perColumn, getOrthogonal(perColumn), sourceCenter, targetCenter};
}

int toFixedPoint(float pixels) {
    return saturateCast<int>(ONE_PIXEL * pixels);
}

/// Source positions, in 1/256 pixel, of a run of target pixels.
struct Positions {
    int32_t x[TABLE_COLUMNS];
    int32_t y[TABLE_COLUMNS];
};

/// A saturating sum clamps as the exact one would.
void addAndClamp(const int32_t* steps, int count, int start, int lowest, int highest,
                 int32_t* positions) {
    for (int i = 0; i < count; i += 4) {
        const int32x4_t sum = vqaddq_s32(vld1q_s32(steps + i), vdupq_n_s32(start));
        vst1q_s32(positions + i,
                  vminq_s32(vmaxq_s32(sum, vdupq_n_s32(lowest)), vdupq_n_s32(highest)));
    }
}

/// Calls `sample(positions, count, pixels)` for runs that cover the target, with the positions
/// clamped to the edges of `limits`, both included.
template <typename Sample>
void forEachRun(Image& target, const Mapping& mapping, const Rect& limits, Sample sample) {
    Positions steps{};
    Positions positions;
    for (int left = 0, count = 0; left < target.width(); left += count) {
        count = std::min(TABLE_COLUMNS, target.width() - left);
        // The row's start and the column's step are truncated apart: the trained models depend on
        // these exact bytes.
        for (int i = 0; i < count; ++i) {
            const PointF step = mapping.perColumn * static_cast<float>(left + i);
            steps.x[i] = toFixedPoint(step.x);
            steps.y[i] = toFixedPoint(step.y);
        }
        for (int y = 0; y < target.height(); ++y) {
            const PointF start = mapping.at(0, y);
            addAndClamp(steps.x, count, toFixedPoint(start.x), limits.left, limits.right,
                        positions.x);
            addAndClamp(steps.y, count, toFixedPoint(start.y), limits.top, limits.bottom,
                        positions.y);
            sample(positions, count, target.data(left, y));
        }
    }
}

/// Every position has a right and a lower neighbour.
void interpolateMono(const uchar* source, ptrdiff_t pitch, const Positions& positions, int count,
                     uchar* pixels) {
    for (int i = 0; i < count; ++i) {
        const int x = positions.x[i];
        const int y = positions.y[i];
        const uchar* const upper = source + (y >> FRACTION_BITS) * pitch + (x >> FRACTION_BITS);
        const uchar* const lower = upper + pitch;
        const uint32_t fx = x & (ONE_PIXEL - 1);
        const uint32_t fy = y & (ONE_PIXEL - 1);
        // Both columns at once, one in each half of a word.
        const uint32_t top = upper[0] | upper[1] << 16;
        const uint32_t bottom = lower[0] | lower[1] << 16;
        const uint32_t columns = top * (ONE_PIXEL - fy) + bottom * fy;
        pixels[i] = ((columns & UINT16_MAX) * (ONE_PIXEL - fx) + (columns >> 16) * fx) >> 16;
    }
}

/// Just short of the last pixel, so that its neighbour exists.
int lastPosition(int length) {
    return std::max(saturateCast<int>((int64_t{length} - 1) * ONE_PIXEL - 1), 0);
}

}  // namespace

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoom,
                        const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_CHECK_COLOR_MODE(source, target.colorMode());
    const auto path = zoom > MAX_BILINEAR_ZOOM ? rotateAndZoomImageAverage : rotateAndZoomImageNn;
    return path(source, target, angle, zoom, sourceCenter, targetCenter);
}

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoomX, float zoomY,
                        const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_ASSERT(equal(zoomX, zoomY), DIFFERENT_ZOOMS);
    return rotateAndZoomImage(source, target, angle, zoomX, sourceCenter, targetCenter);
}

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoom,
                        const PointF& center) {
    return rotateAndZoomImage(source, target, angle, zoom, center, centerOf(target.size()));
}

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoomX, float zoomY,
                        const PointF& center) {
    return rotateAndZoomImage(source, target, angle, zoomX, zoomY, center, centerOf(target.size()));
}

bool rotateAndZoomImageNn(const Image& source, Image& target, float angle, float zoom,
                          const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_CHECK_COLOR_MODE(source, target.colorMode());
    ZR_ASSERT(!source.size().isEmpty(), "the source has no pixels");
    const Mapping mapping = makeMapping(angle, zoom, sourceCenter, targetCenter);
    const Rect limits(0, 0, lastPosition(source.width()), lastPosition(source.height()));
    const bool isPlainMono = source.colorMode() == COLOR_MODE_MONO && !limits.isEmpty();
    forEachRun(target, mapping, limits, [&](const Positions& at, int count, uchar* pixels) {
        if (isPlainMono) {
            interpolateMono(source.data(), source.pitch(), at, count, pixels);
            return;
        }
        for (int i = 0; i < count; ++i) {
            source.fractionalPixel256(at.x[i], at.y[i], pixels + i * source.depth());
        }
    });
    return mapping.staysInside(source.size(), target.size());
}

bool rotateAndZoomImageAverage(const Image& source, Image& target, float angle, float zoom,
                               const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_CHECK_COLOR_MODE(source, target.colorMode());
    const int side = std::max(saturateCast<int>(zoom), 1);
    if (side > source.width() || side > source.height()) {
        zero(target);
        return false;
    }
    const Mapping mapping = makeMapping(angle, zoom, sourceCenter, targetCenter);
    const Rect centredBox = Rect(Size(side, side)).shifted(-(side / 2), -(side / 2));
    const Rect anywhere(minValue<int>(), minValue<int>(), maxValue<int>(), maxValue<int>());
    forEachRun(target, mapping, anywhere, [&](const Positions& at, int count, uchar* pixels) {
        for (int i = 0; i < count; ++i) {
            Rect box = centredBox.shifted(at.x[i] / ONE_PIXEL, at.y[i] / ONE_PIXEL);
            box.shiftInBoundary(source.rect());
            imageMean(source, pixels + i * source.depth(), box);
        }
    });
    return mapping.staysInside(source.size(), target.size());
}

bool allInside(const Size& sourceSize, const Size& targetSize, const Matrix& matrix,
               const PointF& sourceCenter, const PointF& targetCenter) {
    const Mapping mapping{
        {matrix[0], matrix[2]}, {matrix[1], matrix[3]}, sourceCenter, targetCenter};
    return mapping.staysInside(sourceSize, targetSize);
}

Size getRotatedFrameSize(const Size& size, float angle) {
    const double cosine = std::cos(double{angle});
    const auto kept = static_cast<float>(cosine * cosine);
    const auto blend = [kept](int own, int other) {
        const float length =
            static_cast<float>(other) * (1 - kept) + static_cast<float>(own) * kept;
        return saturateCast<int>(length + 0.5);
    };
    return {blend(size.width, size.height), blend(size.height, size.width)};
}

}  // namespace ZR
