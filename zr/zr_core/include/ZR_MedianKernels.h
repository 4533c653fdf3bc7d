#pragma once

#include "ZR_Neon.h"
#include "ZR_Types.h"

// Median filters that compute sixteen pixels at once, and their parts.

namespace ZR {

struct ByteVector {
    uint8x16_t lanes;
};

// Each output is the median of a square or a rhomb around it, with the border repeated. The planes
// must not overlap; the width must be at least 17 for 3 x 3 and 18 for 5 x 5.
void MedianBlock3x3(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride);
void MedianBlock5x5(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride);
void MedianRhomb3x3(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride);
void MedianRhomb5x5(const uchar* src, unsigned int srcStride, unsigned int width,
                    unsigned int height, uchar* dst, unsigned int dstStride);

/// The lane-wise minimum to `a` and the maximum to `b`.
void SortU8(ByteVector& a, ByteVector& b);

// Each leaves the lane-wise median in the middle slot, and the others partly ordered.
void PartialSort5(ByteVector* slots);
void PartialSort9(ByteVector* slots);
void PartialSort13(ByteVector* slots);
void PartialSort25(ByteVector* slots);

ByteVector Load(const uchar* p);
void Store(uchar* p, const ByteVector& v);
/// The left neighbours of a vector that starts a row.
ByteVector LoadBeforeFirst(const ByteVector& v);
/// The right neighbours of a vector that ends a row.
ByteVector LoadAfterLast(const ByteVector& v);
/// Rounds up to a multiple of `align`, a power of two.
unsigned int AlignHiNeon(unsigned int size, unsigned int align);

// The vectors at 3 or 5 column offsets around `p`. A nose block starts a row and a tail block ends
// one: they repeat its first or last pixel.
void LoadNose3(const uchar* p, ByteVector* out);
void LoadBody3(const uchar* p, ByteVector* out);
void LoadTail3(const uchar* p, ByteVector* out);
void LoadNose5(const uchar* p, ByteVector* out);
void LoadBody5(const uchar* p, ByteVector* out);
void LoadTail5(const uchar* p, ByteVector* out);

// A whole window at column `offset` of 3 or 5 rows, in reading order.
void LoadNoseSquare3x3(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadBodySquare3x3(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadTailSquare3x3(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadNoseSquare5x5(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadBodySquare5x5(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadTailSquare5x5(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadNoseRhomb3x3(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadBodyRhomb3x3(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadTailRhomb3x3(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadNoseRhomb5x5(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadBodyRhomb5x5(const uchar* const* rows, unsigned int offset, ByteVector* out);
void LoadTailRhomb5x5(const uchar* const* rows, unsigned int offset, ByteVector* out);

}  // namespace ZR
