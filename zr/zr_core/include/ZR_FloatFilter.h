#pragma once

// Correlation of float planes with a small packed kernel, over the positions where it fits whole.
// The kernel is not flipped. Strides count floats. Nothing is checked or allocated, nothing outside
// the planes is read, and the planes must not overlap.
//
// The order of each sum is fixed, so that every processor gives the same bits while no value is
// subnormal: the NEON vectors of 32-bit ARM flush subnormal floats to zero, its scalar code and
// other processors keep them. The sum starts at the bias and follows the kernel, except in the
// columns that a 3 x 3 kernel at step 1 has left over after its whole vectors.

namespace ZR {

/// From a packed plane to a packed plane, at every `step`-th position; a step below 1 writes
/// nothing. For `float` only.
template <typename T>
void applyFilter(const T* src, T* dst, int width, int height, T* filter, int filterWidth,
                 int filterHeight, T bias, int step);

/// At step 1, with strides. Every sum starts at the bias, for a 3 x 3 kernel too.
template <typename T>
void applyFilter(const T* src, T* dst, int width, int height, T* filter, int filterWidth,
                 int filterHeight, T bias, int srcStride, int dstStride);

/// For a 3 x 3 kernel at step 1.
void applyFilter_3x3_step4(const float* src, float* dst, int width, int height, float* filter,
                           int filterWidth, int filterHeight, float bias, int srcStride,
                           int dstStride);

// These add their result, at step 1, to what `dst` holds.

/// For a 3 x 3 kernel, in groups of eight columns.
void applyFilterAddResToDst_Flt3x3_step8_StLen1_x32(const float* src, float* dst, int width,
                                                    int height, float* filter, float bias,
                                                    int srcStride, int dstStride);
/// For a 3 x 3 kernel, in groups of four columns.
void applyFilterAddResToDst_Flt3x3_step4_StLen1_x3264(const float* src, float* dst, int width,
                                                      int height, float* filter, int filterWidth,
                                                      int filterHeight, float bias, int srcStride,
                                                      int dstStride);
/// For any kernel.
void applyFilterAddResToDst_StLn1_x64(const float* src, float* dst, int width, int height,
                                      float* filter, int filterWidth, int filterHeight, float bias,
                                      int srcStride, int dstStride);

/// Two kernels of one size over one source. The strides count only for 3 x 3 at step 1: otherwise
/// all three planes are packed.
void applyFilter(const float* src, float* dst0, float* dst1, int width, int height, float* filter0,
                 float* filter1, int filterWidth, int filterHeight, float bias0, float bias1,
                 int srcStride, int dst0Stride, int dst1Stride, int step);
/// Adds the results of two 3 x 3 kernels at step 1, whatever `step` says.
void applyFilterAdd(const float* src, float* dst0, float* dst1, int width, int height,
                    float* filter0, float* filter1, int filterWidth, int filterHeight, float bias0,
                    float bias1, int srcStride, int dst0Stride, int dst1Stride, int step);

}  // namespace ZR
