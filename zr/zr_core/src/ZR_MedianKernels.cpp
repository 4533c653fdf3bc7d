/*
 * Median filters for planes of bytes, computed sixteen pixels at a time with NEON. `filterPlane`
 * splits a row into blocks; for each, `loadWindow` fills one vector per window position, so that
 * one lane across all vectors holds the neighbourhood of one pixel, and a selection network leaves
 * the medians in the middle vector, which is stored. Positions outside the plane take the nearest
 * edge pixel: rows by clamping their index, columns through the nose and tail loaders.
 */
#include "ZR_MedianKernels.h"

#include <algorithm>
#include <cstdlib>

#include "ZR_Assert.h"

/// In 64 bits, so that a width below the radius does not wrap.
#define CHECK_WIDTH(radius)                                                    \
    ZR_ASSERT_AS(int64_t{width} - radius >= A, "(width - " #radius ") >= (A)", \
                 int64_t{width} - radius << " < " << A << "\n")

namespace ZR {
namespace {

/// Bytes in a vector.
constexpr int A = 16;

// Selection networks.

struct Step {
    enum Kind { SORT, KEEP_MIN, KEEP_MAX } kind;
    int i;
    int j;
};

/// The minimum to slot `i` and the maximum to slot `j`.
constexpr Step sort(int i, int j) {
    return {Step::SORT, i, j};
}

// Half a `sort`, where nothing would read the other result: only slot `i` changes.
constexpr Step keepMin(int i, int j) {
    return {Step::KEEP_MIN, i, j};
}
constexpr Step keepMax(int i, int j) {
    return {Step::KEEP_MAX, i, j};
}

// The first three steps order slots 1 to 3, the next two drop one value too small and one too
// large to be the median, and the last three take the median of the rest. {9, 1, 4, 7, 3} leaves 4
// in slot 2; the other slots do not end up sorted.
constexpr Step NETWORK_5[] = {sort(2, 3),    sort(1, 2), sort(2, 3),    keepMax(4, 1),
                              keepMin(0, 3), sort(2, 0), keepMax(2, 4), keepMin(2, 0)};

// Sorts three triples, then gathers the largest minimum in slot 6, the median of the middles in
// slot 4 and the smallest maximum in slot 2. The median of those three is that of all nine and
// ends in slot 4.
constexpr Step NETWORK_9[] = {sort(1, 2),    sort(4, 5),    sort(7, 8),    sort(0, 1),
                              sort(3, 4),    sort(6, 7),    sort(1, 2),    sort(4, 5),
                              sort(7, 8),    keepMax(3, 0), keepMin(5, 8), sort(4, 7),
                              keepMax(4, 1), keepMin(4, 7), keepMin(2, 5), keepMax(6, 3),
                              sort(4, 2),    keepMax(4, 6), keepMin(4, 2)};

// Leaves the median in slot 6.
constexpr Step NETWORK_13[] = {
    sort(0, 1),     sort(3, 4),     sort(2, 4),     sort(2, 3),     sort(6, 7),     sort(5, 7),
    sort(5, 6),     sort(9, 10),    sort(8, 10),    sort(8, 9),     sort(11, 12),   sort(5, 8),
    sort(2, 8),     sort(2, 5),     sort(6, 9),     sort(3, 9),     sort(3, 6),     sort(7, 10),
    sort(4, 10),    sort(4, 7),     sort(3, 12),    sort(0, 9),     keepMin(1, 7),  keepMin(1, 9),
    keepMin(1, 10), keepMax(11, 2), keepMax(11, 3), keepMax(11, 5), sort(0, 6),     sort(1, 8),
    sort(6, 8),     keepMin(4, 8),  sort(0, 1),     sort(4, 6),     sort(0, 4),     keepMax(11, 0),
    sort(6, 11),    keepMin(1, 11), sort(1, 4),     sort(6, 12),    keepMin(4, 12), keepMax(6, 1),
    keepMax(6, 4)};

// Leaves the median in slot 12. A half step discards a value on the premise that no later step
// needs it, so a change to one step has to be checked against those that follow.
constexpr Step NETWORK_25[] = {
    sort(0, 1),      sort(3, 4),     sort(2, 4),      sort(2, 3),      sort(6, 7),
    sort(5, 7),      sort(5, 6),     sort(9, 10),     sort(8, 10),     sort(8, 9),
    sort(12, 13),    sort(11, 13),   sort(11, 12),    sort(15, 16),    sort(14, 16),
    sort(14, 15),    sort(18, 19),   sort(17, 19),    sort(17, 18),    sort(21, 22),
    sort(20, 22),    sort(20, 21),   sort(23, 24),    sort(2, 5),      sort(3, 6),
    sort(0, 6),      sort(0, 3),     sort(4, 7),      sort(1, 7),      sort(1, 4),
    sort(11, 14),    sort(8, 14),    sort(8, 11),     sort(12, 15),    sort(9, 15),
    sort(9, 12),     sort(13, 16),   sort(10, 16),    sort(10, 13),    sort(20, 23),
    sort(17, 23),    sort(17, 20),   sort(21, 24),    sort(18, 24),    sort(18, 21),
    sort(19, 22),    sort(9, 18),    sort(0, 18),     keepMax(17, 8),  keepMax(9, 0),
    sort(10, 19),    sort(1, 19),    sort(1, 10),     sort(11, 20),    sort(2, 20),
    sort(12, 21),    keepMax(11, 2), sort(3, 21),     sort(3, 12),     sort(13, 22),
    keepMin(4, 22),  sort(4, 13),    sort(14, 23),    sort(5, 23),     sort(5, 14),
    sort(15, 24),    keepMin(6, 24), sort(6, 15),     keepMin(13, 21), keepMax(11, 3),
    keepMin(15, 23), keepMax(9, 1),  keepMin(7, 13),  keepMin(7, 15),  keepMin(7, 16),
    keepMin(7, 19),  keepMax(17, 5), keepMax(17, 9),  keepMax(17, 11), sort(4, 10),
    sort(6, 12),     sort(7, 14),    sort(4, 6),      keepMax(7, 4),   sort(12, 14),
    keepMin(10, 14), sort(6, 7),     sort(10, 12),    sort(6, 10),     keepMax(17, 6),
    sort(12, 17),    keepMin(7, 17), sort(7, 10),     sort(12, 18),    keepMax(12, 7),
    keepMin(10, 18), sort(12, 20),   keepMin(10, 20), keepMax(12, 10)};

// The steps do not depend on pixel values, and minimum and maximum work lane by lane, so sixteen
// medians are found at once. The unroll count exceeds the length of the longest network.
template <size_t STEPS>
[[gnu::always_inline]] inline void runNetwork(const Step (&network)[STEPS], ByteVector* slots) {
#pragma GCC unroll 128
    for (const Step& step : network) {
        ByteVector& first = slots[step.i];
        ByteVector& second = slots[step.j];
        if (step.kind == Step::SORT) {
            SortU8(first, second);
        } else if (step.kind == Step::KEEP_MIN) {
            first.lanes = vminq_u8(first.lanes, second.lanes);
        } else {
            first.lanes = vmaxq_u8(first.lanes, second.lanes);
        }
    }
}

// Window loaders.

enum Block { NOSE, BODY, TAIL };
enum Shape { SQUARE, RHOMB };

/// Fills `2 * radius + 1` slots from one row and returns the slot after them.
template <Block BLOCK>
ByteVector* loadRow(const uchar* p, int radius, ByteVector* out) {
    ByteVector* const centre = out + radius;
    *centre = Load(p);
    // `d` has to grow, as nose and tail blocks build a shifted vector from the one before. For a
    // row starting 5, 6, 7 the nose gives 5, 5, 6, 7 at d = 1 and 5, 5, 5, 6 at d = 2.
    for (int d = 1; d <= radius; ++d) {
        centre[-d] = BLOCK == NOSE ? LoadBeforeFirst(centre[1 - d]) : Load(p - d);
        centre[d] = BLOCK == TAIL ? LoadAfterLast(centre[d - 1]) : Load(p + d);
    }
    return centre + radius + 1;
}

template <Block BLOCK, Shape SHAPE, int RADIUS>
void loadWindow(const uchar* const* rows, unsigned int offset, ByteVector* out) {
#pragma GCC unroll 5
    for (int dy = -RADIUS; dy <= RADIUS; ++dy) {
        // A rhomb of radius 2 has rows of 1, 3, 5, 3 and 1 pixels, 13 slots in all.
        const int reach = SHAPE == SQUARE ? RADIUS : RADIUS - std::abs(dy);
        out = loadRow<BLOCK>(rows[RADIUS + dy] + offset, reach, out);
    }
}

// `SLOTS` has to match the number of vectors that the shape and radius load, and `SELECT` must
// leave the median in slot `SLOTS / 2`.
template <Shape SHAPE, int RADIUS, int SLOTS, void (*SELECT)(ByteVector*)>
void filterPlane(const uchar* src, size_t srcStride, unsigned int width, unsigned int height,
                 uchar* dst, size_t dstStride) {
    // For a width of 40 this is 48 - 16 = 32: the nose covers 0 to 15, one body block 16 to 31 and
    // the closing tail 24 to 39.
    const unsigned int bodyLimit = AlignHiNeon(width, A) - A;
    for (int64_t y = 0; y < height; ++y) {
        const uchar* rows[2 * RADIUS + 1];
        for (int k = 0; k <= 2 * RADIUS; ++k) {
            // Signed 64-bit arithmetic lets a row above the plane be negative and clamp to 0. At y
            // = 0 a radius of 2 reads rows 0, 0, 0, 1, 2, given three rows or more.
            rows[k] = src + std::clamp<int64_t>(y + k - RADIUS, 0, height - 1) * srcStride;
        }
        const auto filterBlock = [&](auto load, unsigned int column) {
            ByteVector window[SLOTS];
            load(rows, column, window);
            SELECT(window);
            // `dst` must not overlap `src`, since the following rows still read this source row.
            Store(dst + y * dstStride + column, window[SLOTS / 2]);
        };
        filterBlock(loadWindow<NOSE, SHAPE, RADIUS>, 0);
        for (unsigned int column = A; column < bodyLimit; column += A) {
            // A block whose window would leave the row gets its last lanes from the tail block.
            if (column + A + RADIUS <= width) {
                filterBlock(loadWindow<BODY, SHAPE, RADIUS>, column);
            } else {
                // With width 33 and radius 2, a body block at 16 would read pixel 33, one past the
                // row. The tail loader repeats pixel 31 instead, which can spoil pixels 30 and 31
                // until the closing block at 17 rewrites them.
                filterBlock(loadWindow<TAIL, SHAPE, RADIUS>, column);
            }
        }
        // Must come last: it ends flush with the row and overwrites the columns it shares with
        // earlier blocks.
        filterBlock(loadWindow<TAIL, SHAPE, RADIUS>, width - A);
    }
}

}  // namespace

void SortU8(ByteVector& a, ByteVector& b) {
    // Held aside because the maximum still needs the old `a.lanes`.
    const uint8x16_t smaller = vminq_u8(a.lanes, b.lanes);
    b.lanes = vmaxq_u8(a.lanes, b.lanes);
    a.lanes = smaller;
}

void PartialSort5(ByteVector* slots) {
    runNetwork(NETWORK_5, slots);
}

void PartialSort9(ByteVector* slots) {
    runNetwork(NETWORK_9, slots);
}

void PartialSort13(ByteVector* slots) {
    runNetwork(NETWORK_13, slots);
}

void PartialSort25(ByteVector* slots) {
    runNetwork(NETWORK_25, slots);
}

ByteVector Load(const uchar* p) {
    return {vld1q_u8(p)};
}

void Store(uchar* p, const ByteVector& v) {
    vst1q_u8(p, v.lanes);
}

// The inner call rotates lane 0 to the end; the outer one takes that lane, then lanes 0 to 14 of
// `v`, so a, b, c becomes a, a, b.
ByteVector LoadBeforeFirst(const ByteVector& v) {
    return {vextq_u8(vextq_u8(v.lanes, v.lanes, 1), v.lanes, A - 1)};
}

// The mirror case: lanes 1 to 15, then lane 15 again.
ByteVector LoadAfterLast(const ByteVector& v) {
    return {vextq_u8(v.lanes, vextq_u8(v.lanes, v.lanes, A - 1), 1)};
}

// `align` must be a power of two for the mask to work: 40 with 16 gives 55 & ~15 = 48, and 32
// stays 32.
unsigned int AlignHiNeon(unsigned int size, unsigned int align) {
    return (size + align - 1) & ~(align - 1);
}

// The right neighbour comes from memory, so 17 bytes from `p` on must be readable.
void LoadNose3(const uchar* p, ByteVector* out) {
    loadRow<NOSE>(p, 1, out);
}

void LoadBody3(const uchar* p, ByteVector* out) {
    loadRow<BODY>(p, 1, out);
}

// Reads one byte before `p`, but none past the sixteenth.
void LoadTail3(const uchar* p, ByteVector* out) {
    loadRow<TAIL>(p, 1, out);
}

void LoadNose5(const uchar* p, ByteVector* out) {
    loadRow<NOSE>(p, 2, out);
}

void LoadBody5(const uchar* p, ByteVector* out) {
    loadRow<BODY>(p, 2, out);
}

void LoadTail5(const uchar* p, ByteVector* out) {
    loadRow<TAIL>(p, 2, out);
}

void LoadNoseSquare3x3(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<NOSE, SQUARE, 1>(rows, offset, out);
}

void LoadBodySquare3x3(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<BODY, SQUARE, 1>(rows, offset, out);
}

void LoadTailSquare3x3(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<TAIL, SQUARE, 1>(rows, offset, out);
}

void LoadNoseSquare5x5(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<NOSE, SQUARE, 2>(rows, offset, out);
}

void LoadBodySquare5x5(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<BODY, SQUARE, 2>(rows, offset, out);
}

void LoadTailSquare5x5(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<TAIL, SQUARE, 2>(rows, offset, out);
}

// Fills 5 slots: the pixel above, three of the middle row, the pixel below.
void LoadNoseRhomb3x3(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<NOSE, RHOMB, 1>(rows, offset, out);
}

void LoadBodyRhomb3x3(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<BODY, RHOMB, 1>(rows, offset, out);
}

void LoadTailRhomb3x3(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<TAIL, RHOMB, 1>(rows, offset, out);
}

void LoadNoseRhomb5x5(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<NOSE, RHOMB, 2>(rows, offset, out);
}

void LoadBodyRhomb5x5(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<BODY, RHOMB, 2>(rows, offset, out);
}

void LoadTailRhomb5x5(const uchar* const* rows, unsigned int offset, ByteVector* out) {
    loadWindow<TAIL, RHOMB, 2>(rows, offset, out);
}

void MedianBlock3x3(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride) {
    // The nose block reads up to pixel 16 and the tail block from 17 before the end, so the width
    // must be at least 17.
    CHECK_WIDTH(1);
    filterPlane<SQUARE, 1, 9, PartialSort9>(src, srcStride, width, height, dst, dstStride);
}

void MedianBlock5x5(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride) {
    // Two neighbours on either side raise the smallest width to 18.
    CHECK_WIDTH(2);
    filterPlane<SQUARE, 2, 25, PartialSort25>(src, srcStride, width, height, dst, dstStride);
}

void MedianRhomb3x3(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride) {
    CHECK_WIDTH(1);
    filterPlane<RHOMB, 1, 5, PartialSort5>(src, srcStride, width, height, dst, dstStride);
}

void MedianRhomb5x5(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride) {
    CHECK_WIDTH(2);
    filterPlane<RHOMB, 2, 13, PartialSort13>(src, srcStride, width, height, dst, dstStride);
}

}  // namespace ZR
