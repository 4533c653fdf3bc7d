/*
 * Fills a target image with a rotated and scaled view of a source: target pixels are mapped back
 * to source positions, and the source is sampled there. The mapping is linear, so forEachRun
 * computes the column steps once per vertical strip and adds a row's start to them. Positions are
 * clamped to limits that the calling function picks to suit its sampler, so the samplers here test
 * no edges. Zooms up to 3 are sampled bilinearly and larger ones by the mean of a box. The
 * returned flag is computed apart from the sampling, from the target's four corners.
 */
#include "ZR_RotateAndZoom.h"

#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_FixedPoint.h"
#include "ZR_GeometryUtilities2d.h"
#include "ZR_ImageStatistics.h"
#include "ZR_Neon.h"
#include "ZR_Pixels.h"
#include "ZR_Resampling.h"

namespace ZR {
namespace {

using detail::TABLE_COLUMNS;

// The zoom counts source pixels per target pixel, so a larger one shrinks the picture. A bilinear
// sample reads 2 x 2 pixels, and with wider steps more and more pixels between the samples would
// go unread.
constexpr float MAX_BILINEAR_ZOOM = 3;
constexpr int LANES = 16;
// A run's count rounded up to whole blocks therefore stays within the tables.
static_assert(TABLE_COLUMNS % LANES == 0);
constexpr const char* DIFFERENT_ZOOMS = "different zooms not implemented yet";

/// From target pixels to source pixels.
struct Mapping {
    /// The source steps for one target column and one target row.
    PointF perColumn;
    PointF perRow;
    // The mapping takes targetCenter exactly to this point.
    PointF sourceCenter;
    PointF targetCenter;

    // With perColumn (2, 0), perRow (0, 2), a source centre (50, 50) and a target centre (10, 10),
    // target pixel (12, 10) maps to (54, 50).
    PointF at(int x, int y) const {
        return perRow * (static_cast<float>(y) - targetCenter.y) +
               perColumn * (static_cast<float>(x) - targetCenter.x) + sourceCenter;
    }

    // Four corners are enough: the mapping is linear and the allowed area is a rectangle, so the
    // other target pixels land between them. The upper bound leaves room for the right and lower
    // neighbour: in a source 10 wide, x = 8.5 passes and x = 9 does not.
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

// perRow is derived from perColumn, so one angle and one zoom fix the whole mapping. Different
// zooms for x and y cannot be expressed this way.
Mapping makeMapping(float angle, float zoom, const PointF& sourceCenter,
                    const PointF& targetCenter) {
    const PointF perColumn = rotate(PointF(1, 0), angle) * zoom;
    return {perColumn, getOrthogonal(perColumn), sourceCenter, targetCenter};
}

/// Source positions, in 1/256 pixel, of a run of target pixels. The last block of `LANES` is always
/// filled up with positions that are safe to sample.
struct Positions {
    int32_t x[TABLE_COLUMNS];
    int32_t y[TABLE_COLUMNS];
};

/// `lowest` is not negative. The steps are clamped before they are added, so no sum overflows.
void addAndClamp(const int32_t* steps, int count, int start, int lowest, int highest,
                 int32_t* positions) {
    // Keeps lowest - base within an int: for lowest 0 and the smallest int as start, base is
    // raised by one. No result changes, because even the largest step from such a start ends below
    // lowest and is clamped to it.
    const int base = std::max(start, lowest - maxValue<int>());
    const int32x4_t bases = vdupq_n_s32(base);
    const int32x4_t minSteps = vdupq_n_s32(lowest - base);
    // Taken in 64 bits because base may be far below zero. Where the difference saturates, base
    // plus the largest step still does not pass highest. An ordinary case: for start 2000 and
    // limits 0 to 2303 the steps are held to -2000 to 303, so a step of 512 ends at 2303.
    const int32x4_t maxSteps = vdupq_n_s32(saturateCast<int>(int64_t{highest} - base));
    // Goes on to the end of the last block, so steps must be readable and positions writable
    // beyond count.
    for (int block = 0; block < count; block += LANES) {
        for (int i = block; i < block + LANES; i += 4) {
            const int32x4_t step = vminq_s32(vmaxq_s32(vld1q_s32(steps + i), minSteps), maxSteps);
            vst1q_s32(positions + i, vaddq_s32(step, bases));
        }
    }
}

/// Calls `sample(positions, count, pixels)` for runs that cover the target, with the positions
/// clamped to the edges of `limits`, both included.
template <typename Sample>
void forEachRun(Image& target, const Mapping& mapping, const Rect& limits, Sample sample) {
    // Zeroed because addAndClamp also reads the steps between count and the end of its block. In a
    // narrow last strip these are zeros or leftovers of the strip before, and the clamping turns
    // both into usable positions.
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
            // Column 0 of the target and not of the strip, since the steps already include left.
            const PointF start = mapping.at(0, y);
            // A start of 10.6 and a step of 0.6, in 1/256 pixel, give 10 + 0 = 10 here, where
            // truncating their sum would give 11.
            addAndClamp(steps.x, count, toFixedPoint(start.x), limits.left, limits.right,
                        positions.x);
            addAndClamp(steps.y, count, toFixedPoint(start.y), limits.top, limits.bottom,
                        positions.y);
            sample(positions, count, target.data(left, y));
        }
    }
}

/// a * (256 - fraction) + b * fraction for bytes a and b. The terms may wrap; their sum does not.
uint16x8_t blend(uint16x8_t a, uint16x8_t b, uint16x8_t fraction) {
    // For a = 200, b = 100 and fraction 64, b - a wraps to 65436, yet the result is 51200 - 6400 =
    // 44800, the same as 200 * 192 + 100 * 64. The largest result, 255 * 256, still fits 16 bits.
    return vmlaq_u16(vshlq_n_u16(a, FRACTION_BITS), vsubq_u16(b, a), fraction);
}

uint16x8_t lowBytes(uint16x8_t lanes) {
    return vandq_u16(lanes, vdupq_n_u16(UINT8_MAX));
}

uint16x8_t highBytes(uint16x8_t lanes) {
    return vshrq_n_u16(lanes, 8);
}

/// The fractions of eight positions.
uint16x8_t fractionsOf(const int32_t* positions) {
    // The even 16-bit lanes are the low halves of the positions, and their low byte is the
    // fraction: position 2624 is pixel 10 with fraction 64.
    const uint16x8_t first = vreinterpretq_u16_s32(vld1q_s32(positions));
    const uint16x8_t second = vreinterpretq_u16_s32(vld1q_s32(positions + 4));
    return lowBytes(vuzpq_u16(first, second).val[0]);
}

/// The pixel at each of eight offsets, with its right neighbour in the high byte.
template <int... LANE>
uint16x8_t gatherPairs(const uchar* source, const uint32_t* offsets,
                       std::integer_sequence<int, LANE...>) {
    // NEON has no gather load, so the pack expands to eight separate two-byte loads, one for each
    // lane.
    return uint16x8_t{loadPixel<uint16_t>(source + offsets[LANE])...};
}

/// Eight bilinear samples, in the high bytes.
inline uint16x8_t interpolateLanes(const uchar* source, ptrdiff_t pitch, const uint32_t* offsets,
                                   uint16x8_t fx, uint16x8_t fy) {
    const auto blendAlongRow = [&](const uchar* origin) {
        const uint16x8_t pairs = gatherPairs(origin, offsets, std::make_integer_sequence<int, 8>());
        return blend(lowBytes(pairs), highBytes(pairs), fx);
    };
    // Both row results are 256 times a pixel value, and weighting them by fy takes another 8 bits.
    // The high bytes are blended at full weight and the blend of the low bytes is added after a
    // shift by 8. With both rows 0x1280 that is 0x1200 + 0x80 = 0x1280, whose high byte 0x12 is
    // the pixel.
    const uint16x8_t upper = blendAlongRow(source);
    const uint16x8_t lower = blendAlongRow(source + pitch);
    // The 24-bit sum is formed byte by byte, which keeps it exact in 16-bit lanes.
    return vsraq_n_u16(blend(highBytes(upper), highBytes(lower), fy),
                       blend(lowBytes(upper), lowBytes(lower), fy), 8);
}

/// Every position has a right and a lower neighbour, and every byte offset fits an `int`.
void interpolateMono(const uchar* source, int pitch, const Positions& at, int count,
                     uchar* pixels) {
    uint32_t offsets[TABLE_COLUMNS];
    // The sampling below takes 16 offsets at a time, so a count of 37 needs 48 of them. The
    // positions beyond count were filled in by addAndClamp.
    const int paddedCount = (count + LANES - 1) / LANES * LANES;
    for (int i = 0; i < paddedCount; i += 4) {
        const int32x4_t columns = vshrq_n_s32(vld1q_s32(at.x + i), FRACTION_BITS);
        const int32x4_t rows = vshrq_n_s32(vld1q_s32(at.y + i), FRACTION_BITS);
        vst1q_u32(offsets + i, vreinterpretq_u32_s32(vmlaq_n_s32(columns, rows, pitch)));
    }
    // The last block may write more than count bytes. They land here and not in the target, where
    // they would spill past the run.
    uchar samples[TABLE_COLUMNS];
    const auto samplesAt = [&](int i) {
        return vreinterpretq_u8_u16(interpolateLanes(source, pitch, offsets + i,
                                                     fractionsOf(at.x + i), fractionsOf(at.y + i)));
    };
    for (int i = 0; i < count; i += LANES) {
        // Keeps the odd bytes, which are the high bytes of the 16-bit samples. The fraction is cut
        // off, not rounded.
        vst1q_u8(samples + i, vuzpq_u8(samplesAt(i), samplesAt(i + LANES / 2)).val[1]);
    }
    std::memcpy(pixels, samples, count);
}

/// The box around a position, which the caller has kept far enough from the edges.
Rect boxAround(const Positions& at, int i, int side) {
    // Right and bottom are exclusive. At column 10 a side of 4 covers columns 8 to 11, and a side
    // of 3 covers 9 to 11.
    const int left = (at.x[i] >> FRACTION_BITS) - side / 2;
    const int top = (at.y[i] >> FRACTION_BITS) - side / 2;
    return {left, top, left + side, top + side};
}

/// A known side unrolls the sum and spares the division.
template <int SIDE>
void averageMono(const Image& source, const Positions& at, int count, uchar* pixels) {
    const ptrdiff_t pitch = source.pitch();
    for (int i = 0; i < count; ++i) {
        const Rect box = boxAround(at, i, SIDE);
        const uchar* const corner = source.row(box.top) + box.left;
        uint32_t sum = 0;
        for (int y = 0; y < SIDE; ++y) {
            sum = std::accumulate(corner + y * pitch, corner + y * pitch + SIDE, sum);
        }
        // The mean is truncated: a 3 x 3 sum of 1304 gives 144. Even 64 pixels of 255 are far from
        // overflowing the sum.
        pixels[i] = static_cast<uchar>(sum / (SIDE * SIDE));
    }
}

void averageBoxes(const Image& source, int side, const Positions& at, int count, uchar* pixels) {
    constexpr int FIRST_SIDE = 3;
    static constexpr std::array MONO_KERNELS = {averageMono<3>, averageMono<4>, averageMono<5>,
                                                averageMono<6>, averageMono<7>, averageMono<8>};
    // For sides 1 and 2 the difference is negative and turns into a huge size_t, so the single
    // comparison below sends small and large sides alike to imageMean.
    const auto kernel = static_cast<size_t>(side - FIRST_SIDE);
    if (source.colorMode() == COLOR_MODE_MONO && kernel < MONO_KERNELS.size()) {
        MONO_KERNELS[kernel](source, at, count, pixels);
        return;
    }
    for (int i = 0; i < count; ++i) {
        imageMean(source, pixels + i * source.depth(), boxAround(at, i, side));
    }
}

/// Just short of the last pixel, so that its neighbour exists.
int lastPosition(int length) {
    // A length of 10 gives 9 * 256 - 1 = 2303, which is pixel 8 with fraction 255, and its
    // neighbour 9 exists. A length of 1 would give -1 and is raised to 0.
    return std::max(saturateCast<int>((int64_t{length} - 1) * ONE_PIXEL - 1), 0);
}

}  // namespace

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoom,
                        const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_CHECK_COLOR_MODE(source, target.colorMode());
    // A zoom of exactly 3 is still bilinear, while 3.1 averages boxes of side 3.
    const auto path = zoom > MAX_BILINEAR_ZOOM ? rotateAndZoomImageAverage : rotateAndZoomImageNn;
    return path(source, target, angle, zoom, sourceCenter, targetCenter);
}

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoomX, float zoomY,
                        const PointF& sourceCenter, const PointF& targetCenter) {
    // Past this check the two zooms count as one, and zoomX stands for both.
    ZR_ASSERT(equal(zoomX, zoomY), DIFFERENT_ZOOMS);
    return rotateAndZoomImage(source, target, angle, zoomX, sourceCenter, targetCenter);
}

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoom,
                        const PointF& center) {
    // The given source point appears in the middle of the target.
    return rotateAndZoomImage(source, target, angle, zoom, center, centerOf(target.size()));
}

bool rotateAndZoomImage(const Image& source, Image& target, float angle, float zoomX, float zoomY,
                        const PointF& center) {
    return rotateAndZoomImage(source, target, angle, zoomX, zoomY, center, centerOf(target.size()));
}

bool rotateAndZoomImageNn(const Image& source, Image& target, float angle, float zoom,
                          const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_CHECK_COLOR_MODE(source, target.colorMode());
    ZR_CHECK_DISTINCT(source, target);
    ZR_CHECK_PIXELS(target);
    ZR_ASSERT(!source.size().isEmpty(), "the source has no pixels");
    const Mapping mapping = makeMapping(angle, zoom, sourceCenter, targetCenter);
    const Rect limits(0, 0, lastPosition(source.width()), lastPosition(source.height()));
    // interpolateMono reads right and lower neighbours unchecked and computes 32-bit offsets. It
    // therefore needs two columns and two rows, which empty limits rule out, and pixel data that
    // an int can span. Other sources go pixel by pixel through fractionalPixel256.
    const bool isPlainMono = source.colorMode() == COLOR_MODE_MONO && !limits.isEmpty() &&
                             int64_t{source.stripLength()} * source.height() <= maxValue<int>();
    forEachRun(target, mapping, limits, [&](const Positions& at, int count, uchar* pixels) {
        if (isPlainMono) {
            interpolateMono(source.data(), static_cast<int>(source.pitch()), at, count, pixels);
            return;
        }
        for (int i = 0; i < count; ++i) {
            source.fractionalPixel256(at.x[i], at.y[i], pixels + i * source.depth());
        }
    });
    // False does not mean an unfilled target: outlying positions were clamped, so the source's
    // edge is repeated there.
    return mapping.staysInside(source.size(), target.size());
}

bool rotateAndZoomImageAverage(const Image& source, Image& target, float angle, float zoom,
                               const PointF& sourceCenter, const PointF& targetCenter) {
    ZR_CHECK_COLOR_MODE(source, target.colorMode());
    ZR_CHECK_DISTINCT(source, target);
    ZR_CHECK_PIXELS(target);
    // A zoom below 1 still needs a box of one pixel.
    const int side = std::max(saturateCast<int>(zoom), 1);
    // No box of this side fits into the source, so there is nothing to average and the target is
    // blanked.
    if (side > source.width() || side > source.height()) {
        zero(target);
        return false;
    }
    const Mapping mapping = makeMapping(angle, zoom, sourceCenter, targetCenter);
    // Clamping a box's centre is moving the box inside the source.
    const int reach = side / 2;
    // For length 10 and side 4 the last centre is 10 - 4 + 2 = 8, whose box covers 6 to 9 and so
    // ends on the last pixel.
    const auto lastCentre = [&](int length) {
        return saturateCast<int>(int64_t{length - side + reach} * ONE_PIXEL);
    };
    const Rect limits(reach * ONE_PIXEL, reach * ONE_PIXEL, lastCentre(source.width()),
                      lastCentre(source.height()));
    forEachRun(target, mapping, limits, [&](const Positions& at, int count, uchar* pixels) {
        averageBoxes(source, side, at, count, pixels);
    });
    // Judges the centres before clamping, so a box that was moved inward at the edge can still
    // count as inside.
    return mapping.staysInside(source.size(), target.size());
}

bool allInside(const Size& sourceSize, const Size& targetSize, const Matrix& matrix,
               const PointF& sourceCenter, const PointF& targetCenter) {
    // Elements 0 and 2 are the source step per target column, 1 and 3 the step per row. Nothing is
    // sampled here.
    const Mapping mapping{
        {matrix[0], matrix[2]}, {matrix[1], matrix[3]}, sourceCenter, targetCenter};
    return mapping.staysInside(sourceSize, targetSize);
}

Size getRotatedFrameSize(const Size& size, float angle) {
    const double cosine = std::cos(double{angle});
    // The squared cosine weighs a side against the other one: no turn keeps the size and a quarter
    // turn swaps the sides. At 45 degrees 640 x 480 becomes 560 x 560, so this is not the bounding
    // box of the rotated frame. The angle is in radians.
    const auto kept = static_cast<float>(cosine * cosine);
    const auto blend = [kept](int own, int other) {
        const float length =
            static_cast<float>(other) * (1 - kept) + static_cast<float>(own) * kept;
        return saturateCast<int>(length + 0.5);
    };
    return {blend(size.width, size.height), blend(size.height, size.width)};
}

}  // namespace ZR
