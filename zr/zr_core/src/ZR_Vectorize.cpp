#include "ZR_Vectorize.h"

#include "ZR_Assert.h"
#include "ZR_Gradient.h"
#include "ZR_ImageTransform.h"
#include "ZR_Pixels.h"
#include "ZR_Resampling.h"
#include "ZR_Sobel.h"

namespace ZR {

using namespace detail;

namespace {

constexpr int POSITION_BITS = 16;
constexpr int WEIGHT_BITS = 7;
constexpr uint32_t FULL_WEIGHT = 1 << WEIGHT_BITS;
constexpr int RGB_DEPTH = sizeof(__RGB);
/// From this ratio of heights on, the passes would mostly move rows that nothing needs.
constexpr float SCALAR_SHRINK_RATIO = 5;

uint32_t weightOf(uint32_t fraction) {
    return fraction >> (POSITION_BITS - WEIGHT_BITS);
}

uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    return (FULL_WEIGHT - weight) * a + weight * b;
}

void blendRows(int bytes, const uchar* a, const uchar* b, uint32_t weight, uchar* target) {
    constexpr int BLOCK = 32;
    constexpr int LANES = 8;
    int i = 0;
    for (; i < bytes % BLOCK; ++i) {
        target[i] = blend(a[i], b[i], weight) >> WEIGHT_BITS;
    }
    const uint8x8_t weightA = vdup_n_u8(FULL_WEIGHT - weight);
    const uint8x8_t weightB = vdup_n_u8(weight);
    for (; i < bytes; i += LANES) {
        const uint16x8_t sums =
            vmlal_u8(vmull_u8(vld1_u8(a + i), weightA), vld1_u8(b + i), weightB);
        vst1_u8(target + i, vmovn_u16(vrshrq_n_u16(sums, WEIGHT_BITS)));
    }
}

void transposeRgb(Image& source, Image& target) {
    transposeMatrixNxM(source.row<__RGB>(0), target.row<__RGB>(0), source.width(), source.height(),
                       static_cast<int>(source.pitch()), static_cast<int>(target.pitch()));
}

}  // namespace

void Vectorize::bilinearScale(const Image& source, Image& target) {
    ZR_CHECK_PIXELS(source);
    ZR_CHECK_PIXELS(target);
    ZR_ASSERT_EQ(source.depth(), target.depth());
    Image& src = const_cast<Image&>(source);
    switch (source.colorMode()) {
        case COLOR_MODE_MONO:
            return bilinearScaleRGB_cStyle(src, target);
        case COLOR_MODE_BGR:
        case COLOR_MODE_RGB:
            return scaleBilinearRGB8bit(src, target);
        default:
            ZR_ASSERT(0, "Unknown colorMode of bilinearScale: " << source.colorMode());
    }
}

void Vectorize::bilinearScaleRGB_cStyle(Image& src, Image& dst) {
    ZR_CHECK_DISTINCT(src, dst);
    ZR_ASSERT_GT(src.width(), 1);
    ZR_ASSERT_GT(src.height(), 1);
    ZR_ASSERT_GT(dst.width(), 1);
    ZR_ASSERT_GT(dst.height(), 1);
    if (src.depth() != 1 && src.depth() != RGB_DEPTH) {
        return;
    }
    ZR_ASSERT_EQ(src.depth(), dst.depth());
    const auto blendFour = [](uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                              uint32_t bottomRight, uint32_t fx, uint32_t fy) {
        const uint32_t left = blend(topLeft, bottomLeft, weightOf(fy));
        const uint32_t right = blend(topRight, bottomRight, weightOf(fy));
        return blend(left, right, weightOf(fx)) >> (2 * WEIGHT_BITS);
    };
    sampleBilinear(src, dst, dst.rect(),
                   SampleGrid::cornerAligned(src.width(), dst.width(), POSITION_BITS),
                   SampleGrid::cornerAligned(src.height(), dst.height(), POSITION_BITS), blendFour);
}

void Vectorize::scaleBilinearRGB8bit(Image& src, Image& dst) {
    ZR_ASSERT_EQ(src.depth(), dst.depth());
    ZR_CHECK_DISTINCT(src, dst);
    if (static_cast<float>(src.height()) / static_cast<float>(dst.height()) >=
        SCALAR_SHRINK_RATIO) {
        bilinearScaleRGB_cStyle(src, dst);
        return;
    }
    const Size sizes[] = {
        {src.width(), dst.height()}, {dst.height(), src.width()}, {dst.height(), dst.width()}};
    const int64_t needed = RGB_DEPTH * (dst.width() + 2 * int64_t{src.width()}) * dst.height();
    ZR_ASSERT_LE(needed, maxValue<int>() / 2);
    if (buffer_.size() < static_cast<size_t>(needed)) {
        buffer_.assign(static_cast<size_t>(static_cast<float>(needed) * 1.5f), 0);
    }
    Image stages[3];
    uchar* memory = buffer_.data();
    for (int i = 0; i < 3; ++i) {
        stages[i].createRef(memory, sizes[i], COLOR_MODE_BGR);
        memory += RGB_DEPTH * sizes[i].area();
    }
    scaleBilinearV_N32(src, stages[0]);
    transposeRgb(stages[0], stages[1]);
    scaleBilinearV_N32(stages[1], stages[2]);
    transposeRgb(stages[2], dst);
}

void scaleBilinearV_N32(Image& src, Image& dst) {
    ZR_ASSERT_EQ(src.width(), dst.width());
    ZR_ASSERT_EQ(src.depth(), dst.depth());
    ZR_CHECK_DISTINCT(src, dst);
    ZR_ASSERT(!src.size().isEmpty(), "the source has no pixels");
    const SampleGrid rows = SampleGrid::cornerAligned(src.height(), dst.height(), POSITION_BITS);
    for (int y = 0; y < dst.height(); ++y) {
        const SampleGrid::Sample row = rows.at(y, src.height());
        blendRows(static_cast<int>(src.rowBytes()), src.row(row.first), src.row(row.second),
                  weightOf(row.fraction), dst.row(y));
    }
}

void computeSobelGradient(const Image& src, Image& dst) {
    ZR_ASSERT_GE(src.width(), 3);
    ZR_ASSERT_GE(src.height(), 3);
    ZR_ASSERT_EQ(src.depth(), 1);
    SobelGradient(src, dst);
}

void computeSobelGradient(const Image& src, Image& dx, Image& dy) {
    ZR_ASSERT_GE(src.width(), 3);
    ZR_ASSERT_GE(src.height(), 3);
    ZR_ASSERT_EQ(src.depth(), 1);
    // Before either is made: making one must neither free nor overwrite the other where that one
    // keeps its pixels.
    const auto isKept = [&](const Image& image) {
        return image.size() == src.size() && image.colorMode() == COLOR_MODE_MONO16 &&
               !image.lacksPixels();
    };
    if (&dx == &dy || isKept(dx)) {
        ZR_CHECK_DISTINCT(dx, dy, src.size(), COLOR_MODE_MONO16);
    }
    if (isKept(dy)) {
        ZR_CHECK_DISTINCT(dy, dx, src.size(), COLOR_MODE_MONO16);
    }
    ZR_CHECK_DISTINCT(src, dx, src.size(), COLOR_MODE_MONO16);
    ZR_CHECK_DISTINCT(src, dy, src.size(), COLOR_MODE_MONO16);
    createCleared(src, dx, COLOR_MODE_MONO16);
    createCleared(src, dy, COLOR_MODE_MONO16);
    const auto computeRow = [&](int width, const uchar* pixels, uchar* xRow, uchar* yRow) {
        for (int x = 0; x < width; ++x) {
            const Point gradient = sobelAt(pixels + x, src.pitch());
            storePixel<int16_t>(xRow, x, gradient.x);
            storePixel<int16_t>(yRow, x, gradient.y);
        }
    };
    forEachRow(src.rect().resize(-1, -1), computeRow, src, dx, dy);
}

}  // namespace ZR
