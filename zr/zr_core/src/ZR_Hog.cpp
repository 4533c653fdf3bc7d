#include "ZR_Hog.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "ZR_Assert.h"
#include "ZR_Draw.h"
#include "ZR_Math.h"
#include "ZR_Pixels.h"
#include "ZR_Sobel.h"

namespace ZR {
namespace {

constexpr int CENTRE = 256;
constexpr int MAX_COMPONENT = 255;
constexpr int UNSIGNED_BINS = 6;
constexpr int SIGNED_BINS = 12;

struct MagnitudeTable {
    GradientTable entries{};

    MagnitudeTable() {
        for (int a = -MAX_COMPONENT; a <= MAX_COMPONENT; ++a) {
            for (int b = 0; b <= MAX_COMPONENT; ++b) {
                const auto length = saturateCast<uchar>(std::sqrt(a * a + b * b));
                entries[CENTRE + a][CENTRE + b] = entries[CENTRE + a][CENTRE - b] = length;
            }
        }
    }
};

struct OrientationTable {
    GradientTable entries{};

    /// Computes one quadrant and mirrors it into the others.
    explicit OrientationTable(int binCount) {
        constexpr int HALF_TURN = SIGNED_BINS / 2;
        const auto set = [&](int a, int b, int bin) {
            entries[CENTRE + a][CENTRE + b] = (bin + SIGNED_BINS) % SIGNED_BINS % binCount;
        };
        for (int a = 0; a <= MAX_COMPONENT; ++a) {
            for (int b = 0; b <= MAX_COMPONENT; ++b) {
                const int bin = firstQuadrantBin(a, b);
                set(-a, -b, HALF_TURN + bin);
                set(a, -b, HALF_TURN - bin);
                set(-a, b, -bin);
                set(a, b, bin);
            }
        }
    }

    /// The borders lie at 15, 45 and 75 degrees; the diagonal goes to the upper bin.
    static int firstQuadrantBin(int a, int b) {
        constexpr double TAN_15_DEGREES = 0.2679491924311227;
        if (a <= b * TAN_15_DEGREES) {
            return 0;
        }
        if (a < b) {
            return 1;
        }
        return b < a * TAN_15_DEGREES ? 3 : 2;
    }
};

/// The running sums of one row, in vectors that cover a cell. The last one overlaps the one before.
template <int BINS>
class RowSums {
public:
    static constexpr int CHANNELS = BINS + 1;

    RowSums() { std::fill_n(sums_, VECTORS, vdupq_n_u32(0)); }

    void add(int bin, uint32_t magnitude) {
        const uint32x4_t amount = vdupq_n_u32(magnitude);
        for (int v = 0; v < VECTORS; ++v) {
            const uint32x4_t mask = vld1q_u32(&MASKS.lanes[bin][firstChannel(v)]);
            sums_[v] = vaddq_u32(sums_[v], vandq_u32(amount, mask));
        }
    }

    void storeOnTopOf(const uchar* above, uchar* cell) const {
        for (int v = 0; v < VECTORS; ++v) {
            const size_t offset = firstChannel(v) * sizeof(uint32_t);
            const uint32x4_t base = vreinterpretq_u32_u8(vld1q_u8(above + offset));
            vst1q_u8(cell + offset, vreinterpretq_u8_u32(vaddq_u32(base, sums_[v])));
        }
    }

private:
    static constexpr int VECTORS = (CHANNELS + 3) / 4;

    static constexpr int firstChannel(int vector) { return std::min(4 * vector, CHANNELS - 4); }

    /// Selects a bin's own channel and the total.
    struct Masks {
        uint32_t lanes[BINS][CHANNELS];
    };
    static constexpr Masks MASKS = [] {
        Masks masks{};
        for (int bin = 0; bin < BINS; ++bin) {
            masks.lanes[bin][bin] = masks.lanes[bin][BINS] = UINT32_MAX;
        }
        return masks;
    }();

    uint32x4_t sums_[VECTORS];
};

constexpr int RUN = 64;

constexpr int TABLE_ROW_BITS = 9;
static_assert(std::extent_v<GradientTable, 1> == 1 << TABLE_ROW_BITS);

/// Where up to `RUN` pixels are found in a gradient table, in bytes from its start.
struct GradientRun {
    uint32_t offsets[RUN];

    GradientRun(const uchar* pixels, ptrdiff_t stride, int count) {
        constexpr int LANES = 8;
        if (count < LANES) {
            for (int i = 0; i < count; ++i) {
                // In plain ints, which a quarter of a Sobel derivative keeps far from their
                // limits: the compiler then folds the sums into the addressing.
                const Point gradient = detail::sobelAt(pixels + i, stride);
                const int column = gradient.x / 4 + CENTRE;
                const int row = gradient.y / 4 + CENTRE;
                offsets[i] = column << TABLE_ROW_BITS | row;
            }
            return;
        }
        forEachBlock<LANES>(
            count, [&](int i) { store(detail::sobelLanesAt(pixels + i, stride), offsets + i); });
    }

    static void store(const detail::SobelLanes& gradients, uint32_t* target) {
        const auto toCoordinates = [](int16x8_t derivatives) {
            return vreinterpretq_u16_s16(
                vaddq_s16(detail::shiftTowardZero<2>(derivatives), vdupq_n_s16(CENTRE)));
        };
        const uint16x8_t rows = toCoordinates(gradients.x);
        const uint16x8_t lowHalves =
            vorrq_u16(vshlq_n_u16(rows, TABLE_ROW_BITS), toCoordinates(gradients.y));
        const uint16x8x2_t words = vzipq_u16(lowHalves, vshrq_n_u16(rows, 16 - TABLE_ROW_BITS));
        vst1q_u32(target, vreinterpretq_u32_u16(words.val[0]));
        vst1q_u32(target + 4, vreinterpretq_u32_u16(words.val[1]));
    }
};

uchar entryAt(const GradientTable& table, uint32_t offset) {
    return reinterpret_cast<const uchar*>(&table)[offset];
}

/// `corner` is the first pixel of a rectangle of at least 3 x 3.
template <int BINS>
void integrate(const uchar* corner, ptrdiff_t stride, const GradientTable& bins, Image& hog) {
    constexpr size_t CELL_BYTES = RowSums<BINS>::CHANNELS * sizeof(uint32_t);
    const GradientTable& magnitudes = getMagnitudes();
    const Size size(hog.width() - 1, hog.height() - 1);
    const ptrdiff_t pitch = hog.pitch();
    std::memset(hog.row(0), 0, hog.rowBytes());
    std::memset(hog.row(1), 0, hog.rowBytes());
    for (int y = 1; y < size.height - 1; ++y) {
        std::memset(hog.row(y + 1), 0, 2 * CELL_BYTES);
        uchar* cell = hog.data(2, y + 1);
        RowSums<BINS> sums;
        for (int x = 1; x < size.width - 1; x += RUN) {
            const int count = std::min(RUN, size.width - 1 - x);
            const GradientRun run(corner + y * stride + x, stride, count);
            for (int i = 0; i < count; ++i, cell += CELL_BYTES) {
                sums.add(entryAt(bins, run.offsets[i]), entryAt(magnitudes, run.offsets[i]));
                sums.storeOnTopOf(cell - pitch, cell);
            }
        }
        sums.storeOnTopOf(cell - pitch, cell);
    }
    std::memcpy(hog.row(size.height), hog.row(size.height - 1), hog.rowBytes());
}

}  // namespace

const GradientTable& getMagnitudes() {
    static const MagnitudeTable table;
    return table.entries;
}

const GradientTable& getHogUnsigned6() {
    static const OrientationTable table(UNSIGNED_BINS);
    return table.entries;
}

const GradientTable& getHogSigned12() {
    static const OrientationTable table(SIGNED_BINS);
    return table.entries;
}

void computeIntegralHog(const uchar* data, int stride, Image& hog, const Rect& rect,
                        ColorMode mode) {
    if (mode != COLOR_MODE_INTEGRAL_HOG_UNSIGNED6 && mode != COLOR_MODE_INTEGRAL_HOG_SIGNED12) {
        ZR_ASSERT(0, "incorrect color mode: " << mode);
    }
    ZR_ASSERT(!rect.isInverted(), "inverted rect: " << rect);
    hog.create(Rect(-1, -1, rect.width(), rect.height()).size(), mode);
    if (rect.width() < 3 || rect.height() < 3) {
        zero(hog);
        return;
    }
    const uchar* const corner = data + ptrdiff_t{rect.top} * stride + rect.left;
    if (mode == COLOR_MODE_INTEGRAL_HOG_UNSIGNED6) {
        integrate<UNSIGNED_BINS>(corner, stride, getHogUnsigned6(), hog);
    } else {
        integrate<SIGNED_BINS>(corner, stride, getHogSigned12(), hog);
    }
}

void computeIntegralHog(const Image& image, Image& hog, const Rect& rect, ColorMode mode) {
    ZR_CHECK_FOR_CREATION(image);
    // The gradients are taken between bytes.
    ZR_ASSERT(image.depth() == 1, "a pixel of " << image.colorMode() << " is no byte");
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    ZR_CHECK_DISTINCT(image, hog, Rect(-1, -1, rect.width(), rect.height()).size(), mode);
    computeIntegralHog(image.data(), static_cast<int>(image.pitch()), hog, rect, mode);
}

std::ostream& operator<<(std::ostream& stream, const GradientTable& table) {
    constexpr int REACH = 10;
    for (int a = -REACH; a <= REACH; ++a) {
        for (int b = -REACH; b <= REACH; ++b) {
            if (a == 0 && b == 0) {
                stream << "! ";
            } else {
                stream << table[CENTRE + a][CENTRE + b] % 10 << " ";
            }
        }
        stream << "\n";
    }
    return stream;
}

}  // namespace ZR
