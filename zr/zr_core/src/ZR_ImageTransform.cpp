/*
 * Transposes, flips and rotates images, and splits or merges their channels. Quarter turns and
 * transposition go pixel by pixel through turn, the flips rearrange a copy of the source, and
 * copyChannels moves single channels between images. Separately, transposeMatrixNxM works on raw
 * arrays: Tile transposes full square blocks in NEON registers, and a plain loop does the elements
 * that remain.
 */
#include "ZR_ImageTransform.h"

#include <algorithm>
#include <cstring>

#include "ZR_Assert.h"
#include "ZR_Neon.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

/// Copies source pixel (x, y) to pixel (y, x) of `destination`, mirrored along either of its axes.
void turn(const Image& source, Image& destination, bool mirrorColumns, bool mirrorRows) {
    const Size size(source.height(), source.width());
    // Pixels are written in another order than they are read, so a shared buffer would lose some
    // before they are copied.
    ZR_CHECK_DISTINCT(source, destination, size, source.colorMode());
    destination.create(size, source.colorMode());
    for (int y = 0; y < source.height(); ++y) {
        // In an image 4 wide and 3 high, pixel (3, 0) goes to (0, 3), or to (0, 0) with
        // mirrorRows.
        const int column = mirrorColumns ? source.height() - 1 - y : y;
        for (int x = 0; x < source.width(); ++x) {
            const int row = mirrorRows ? source.width() - 1 - x : x;
            std::memcpy(destination.data(column, row), source.data(x, y), source.depth());
        }
    }
}

uint8x16x2_t zip(uint8x16_t a, uint8x16_t b) {
    return vzipq_u8(a, b);
}

uint8x8x2_t zip(uint8x8_t a, uint8x8_t b) {
    return vzip_u8(a, b);
}

/// Each round interleaves the upper and the lower half of the rows; log2(N) rounds transpose.
template <typename Vector, int N>
void transposeRegisters(Vector (&rows)[N]) {
    // N must be a power of two and equal the number of lanes in a Vector. With four rows a, b, c,
    // d, the first round makes a0 c0 a1 c1, a2 c2 a3 c3 and the same from b and d; the second zips
    // these into a0 b0 c0 d0, a1 b1 c1 d1 and so on.
    for (int round = 1; round < N; round *= 2) {
        Vector mixed[N];
        for (int i = 0; i < N / 2; ++i) {
            const auto pair = zip(rows[i], rows[i + N / 2]);
            mixed[2 * i] = pair.val[0];
            mixed[2 * i + 1] = pair.val[1];
        }
        std::copy_n(mixed, N, rows);
    }
}

template <typename T>
struct Tile;

template <>
struct Tile<uchar> {
    static constexpr int SIDE = 16;

    static void transpose(const uchar* src, ptrdiff_t srcStride, uchar* dst, ptrdiff_t dstStride) {
        uint8x16_t rows[SIDE];
        // Loads the whole tile before the first store; 16 rows of 16 bytes fill the registers
        // exactly.
        for (int i = 0; i < SIDE; ++i) {
            rows[i] = vld1q_u8(src + i * srcStride);
        }
        transposeRegisters(rows);
        for (int i = 0; i < SIDE; ++i) {
            vst1q_u8(dst + i * dstStride, rows[i]);
        }
    }
};

template <>
struct Tile<__RGB> {
    static constexpr int SIDE = 8;

    static void transpose(const uchar* src, ptrdiff_t srcStride, uchar* dst, ptrdiff_t dstStride) {
        uint8x8_t planes[sizeof(__RGB)][SIDE];
        for (int i = 0; i < SIDE; ++i) {
            // Loading splits the three channels into planes, which are transposed separately and
            // woven together again on storing. Zipping the interleaved bytes would tear the pixels
            // apart.
            const uint8x8x3_t row = vld3_u8(src + i * srcStride);
            for (size_t c = 0; c < sizeof(__RGB); ++c) {
                planes[c][i] = row.val[c];
            }
        }
        for (auto& plane : planes) {
            transposeRegisters(plane);
        }
        for (int i = 0; i < SIDE; ++i) {
            const uint8x8x3_t row = {{planes[0][i], planes[1][i], planes[2][i]}};
            vst3_u8(dst + i * dstStride, row);
        }
    }
};

ColorMode modeForChannels(int count) {
    // Indexed by channel count less one; two channels mean a depth image, whose pixels take two
    // bytes.
    constexpr ColorMode MODES[] = {COLOR_MODE_MONO, COLOR_MODE_DEPTH, COLOR_MODE_BGR,
                                   COLOR_MODE_RGBA};
    ZR_ASSERT(count >= 1 && count <= 4, "Wrong number of channels: " << count);
    return MODES[count - 1];
}

/// Copies `bytes` bytes of every pixel, from `sourceByte` on to `targetByte` on.
void copyChannels(const Image& source, int sourceByte, Image& target, int targetByte, int bytes) {
    const auto copyRow = [&](int width, const uchar* from, uchar* to) {
        for (int x = 0; x < width; ++x) {
            std::copy_n(from + x * source.depth() + sourceByte, bytes,
                        to + x * target.depth() + targetByte);
        }
    };
    forEachRow(source.rect(), copyRow, source, target);
}

}  // namespace

void transpose(const Image& source, Image& destination) {
    turn(source, destination, false, false);
}

void flipTopBottom(const Image& source, Image& destination) {
    ZR_CHECK_PIXELS(source);
    destination = source;
    // Swaps rows in pairs from the outside inwards; the middle row of an odd height stays in
    // place.
    for (int top = 0, bottom = destination.height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(destination.row(top), destination.row(top) + destination.rowBytes(),
                         destination.row(bottom));
    }
}

void flipLeftRight(const Image& source, Image& destination) {
    ZR_CHECK_FOR_CREATION(source);
    destination = source;
    const auto mirrorRow = [depth = source.depth()](int width, uchar* row) {
        // Reversing the row also reverses each pixel; the loop turns those back.
        std::reverse(row, row + width * depth);
        // Two pixels b0 g0 r0 b1 g1 r1 reverse to r1 g1 b1 r0 g0 b0, and this loop makes them b1
        // g1 r1 b0 g0 r0. Single-byte pixels need no second pass.
        for (int x = 0; depth > 1 && x < width; ++x) {
            std::reverse(row + x * depth, row + (x + 1) * depth);
        }
    };
    forEachRow(destination.rect(), mirrorRow, destination);
}

void rotatePi4(const Image& source, Image& destination, int quarterTurns) {
    ZR_CHECK_FOR_CREATION(source);
    // The mask folds any count into 0 to 3, negative ones included: 5 acts as 1, and -1 as 3.
    switch (quarterTurns & 3) {
        case 0:
            destination = source;
            break;
        case 1:
            // The top right corner moves to the top left, a quarter turn counterclockwise.
            turn(source, destination, false, true);
            break;
        case 2:
            flipLeftRight(source, destination);
            // Runs in place, which relies on assigning an image to itself leaving it unchanged.
            // Quarter turns cannot do this, because turn demands distinct images.
            flipTopBottom(destination, destination);
            break;
        default:
            // The top left corner moves to the top right, a quarter turn clockwise.
            turn(source, destination, true, false);
    }
}

template <typename T>
void transposeMatrixNxM(T* src, T* dst, int w, int h) {
    // Without strides both arrays count as packed: w elements a row in src, h in dst.
    transposeMatrixNxM(src, dst, w, h, w * sizeof(T), h * sizeof(T));
}

template <typename T>
void transposeMatrixNxM(T* src, T* dst, int w, int h, int srcStride, int dstStride) {
    // Strides are in bytes, not elements. The arrays must not overlap, as a finished tile is
    // stored before the next one is loaded.
    constexpr int SIDE = Tile<T>::SIDE;
    const auto from = [&](ptrdiff_t x, ptrdiff_t y) {
        return reinterpret_cast<const uchar*>(src + x) + y * srcStride;
    };
    const auto to = [&](ptrdiff_t x, ptrdiff_t y) {
        return reinterpret_cast<uchar*>(dst + y) + x * dstStride;
    };
    const Size tiled(w / SIDE * SIDE, h / SIDE * SIDE);
    for (int y = 0; y < tiled.height; y += SIDE) {
        for (int x = 0; x < tiled.width; x += SIDE) {
            Tile<T>::transpose(from(x, y), srcStride, to(x, y), dstStride);
        }
    }
    for (int y = 0; y < h; ++y) {
        // Rows beside the tiles start after them, and rows below start at 0. For uchar with w = 20
        // and h = 35, the tiles cover 16 by 32; rows 0 to 31 copy columns 16 to 19 here, and rows
        // 32 to 34 copy all 20.
        for (int x = y < tiled.height ? std::max(tiled.width, 0) : 0; x < w; ++x) {
            std::memcpy(to(x, y), from(x, y), sizeof(T));
        }
    }
}

// Only element types with a Tile specialization can be instantiated.
template void transposeMatrixNxM(uchar*, uchar*, int, int);
template void transposeMatrixNxM(__RGB*, __RGB*, int, int);
template void transposeMatrixNxM(uchar*, uchar*, int, int, int, int);
template void transposeMatrixNxM(__RGB*, __RGB*, int, int, int, int);

void splitChannels(const Image& source, std::vector<Image>& channels) {
    ZR_CHECK_FOR_CREATION(source);
    ZR_ASSERT(source.depth() > 1, "not enougth channels: " << source.depth());
    // Resizing would free a source among them, and making a channel would free or overwrite the
    // pixels of a source that refers to its memory.
    for (const Image& channel : channels) {
        ZR_CHECK_DISTINCT(source, channel, source.size(), COLOR_MODE_MONO);
    }
    channels.resize(source.depth());
    for (int c = 0; c < source.depth(); ++c) {
        channels[c].create(source.size(), COLOR_MODE_MONO);
        // Channel c is byte c of each pixel, so a depth image splits into its two bytes.
        copyChannels(source, c, channels[c], 0, 1);
    }
}

void mergeChannels(const std::vector<Image>& images, Image& target, ColorMode targetColorMode) {
    ZR_ASSERT_GE(images.size(), 2);
    int channelCount = 0;
    for (const Image& image : images) {
        ZR_ASSERT_EQ(image.size(), images[0].size());
        // Inputs may have several channels themselves: a BGR image followed by a mono one makes
        // four, for which modeForChannels picks RGBA.
        channelCount += image.depth();
    }
    if (targetColorMode == COLOR_MODE_UNDEFINED) {
        targetColorMode = modeForChannels(channelCount);
    }
    ZR_ASSERT_EQ(channelCount, depth(targetColorMode));
    // Every input is compared with the target before create, which could otherwise free or
    // overwrite pixels still to be copied.
    for (const Image& image : images) {
        ZR_CHECK_DISTINCT(image, target, images[0].size(), targetColorMode);
    }

    target.create(images[0].size(), targetColorMode);
    int channel = 0;
    for (const Image& image : images) {
        copyChannels(image, 0, target, channel, image.depth());
        // The next image starts right behind this one's bytes, so the order of the images sets the
        // order of the channels.
        channel += image.depth();
    }
}

}  // namespace ZR
