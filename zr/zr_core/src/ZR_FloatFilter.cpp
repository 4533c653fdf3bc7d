#include "ZR_FloatFilter.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "ZR_BaseSize.h"
#include "ZR_Neon.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int LANES = 4;
constexpr int WIDE_GROUP = 2 * LANES;

// One output or four neighbouring ones: the sums below are written once for both.

struct Single {
    using Value = float;
    static float splat(float value) { return value; }
    static float load(const float* values) { return *values; }
    static float add(float a, float b) { return a + b; }
    static float multiply(float a, float b) { return a * b; }
    static float addProduct(float sum, float a, float b) { return sum + a * b; }
};

struct Four {
    using Value = float32x4_t;
    static Value splat(float value) { return vdupq_n_f32(value); }
    static Value load(const float* values) { return vld1q_f32(values); }
    static Value add(Value a, Value b) { return vaddq_f32(a, b); }
    static Value multiply(Value a, Value b) { return vmulq_f32(a, b); }
    static Value addProduct(Value sum, Value a, Value b) { return vmlaq_f32(sum, a, b); }
};

struct Source {
    const float* values;
    ptrdiff_t stride;

    Source at(ptrdiff_t x, ptrdiff_t y) const { return {values + y * stride + x, stride}; }
};

struct Kernel {
    const float* weights;
    Size size;
    float bias;

    bool is3x3() const { return size == Size(3, 3); }
    Size outputSize(int width, int height, int step = 1) const {
        return {(width - size.width) / step + 1, (height - size.height) / step + 1};
    }
};

/// A kernel and the plane that its results go to.
struct Output {
    Kernel kernel;
    float* values;
    ptrdiff_t stride;

    float* at(ptrdiff_t x, ptrdiff_t y) const { return values + y * stride + x; }
};

enum class Mode { STORE, ADD };

// Kernels of any size.

/// `sum` plus the products in kernel order.
template <typename Ops, typename Load>
typename Ops::Value windowSum(typename Ops::Value sum, const Source& window, const Kernel& kernel,
                              Load load) {
    const float* weight = kernel.weights;
    for (int j = 0; j < kernel.size.height; ++j) {
        for (int i = 0; i < kernel.size.width; ++i) {
            sum = Ops::addProduct(sum, load(window.at(i, j).values), Ops::splat(*weight++));
        }
    }
    return sum;
}

float singleSum(const Source& window, const Kernel& kernel) {
    return windowSum<Single>(kernel.bias, window, kernel, Single::load);
}

/// `loadFour` reads the four source values that lie `step` apart.
template <typename LoadFour>
void correlateWith(const Source& source, const Output& output, const Size& size, int step,
                   LoadFour loadFour) {
    for (int y = 0; y < size.height; ++y) {
        const auto windowAt = [&](int x) { return source.at(x * step, y * step); };
        if (size.width < LANES) {
            for (int x = 0; x < size.width; ++x) {
                *output.at(x, y) = singleSum(windowAt(x), output.kernel);
            }
            continue;
        }
        forEachBlock<LANES>(size.width, [&](int x) {
            const Four::Value bias = Four::splat(output.kernel.bias);
            vst1q_f32(output.at(x, y), windowSum<Four>(bias, windowAt(x), output.kernel, loadFour));
        });
    }
}

void correlate(const Source& source, const Output& output, const Size& size, int step) {
    if (step == 1) {
        correlateWith(source, output, size, 1, [](const float* p) { return vld1q_f32(p); });
    } else if (step == 2) {
        correlateWith(source, output, size, 2, [](const float* p) {
            // From p[3], not p[4]: p[7] may lie beyond the plane.
            const float32x4_t rest = vld1q_f32(p + 3);
            return vuzpq_f32(vld1q_f32(p), vextq_f32(rest, rest, 1)).val[0];
        });
    } else {
        correlateWith(source, output, size, step, [step](const float* p) {
            const float spaced[LANES] = {p[0], p[step], p[2 * step], p[3 * step]};
            return vld1q_f32(spaced);
        });
    }
}

void correlateAndAdd(const Source& source, const Output& output, const Size& size) {
    const int grouped = size.width / WIDE_GROUP * WIDE_GROUP;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < grouped; x += LANES) {
            float* const target = output.at(x, y);
            const Four::Value start =
                Four::add(Four::load(target), Four::splat(output.kernel.bias));
            vst1q_f32(target, windowSum<Four>(start, source.at(x, y), output.kernel, Four::load));
        }
        for (int x = grouped; x < size.width; ++x) {
            *output.at(x, y) += singleSum(source.at(x, y), output.kernel);
        }
    }
}

// 3 x 3 kernels at step 1: what the networks spend their time in.

enum class Order { BIAS_FIRST, BIAS_LAST };

/// The nine weights and the bias, in every lane.
template <typename Ops>
struct Weights3x3 {
    using Value = typename Ops::Value;
    static constexpr int TAPS = 9;

    Value weights[TAPS];
    Value bias;

    void set(const Kernel& kernel) {
        std::transform(kernel.weights, kernel.weights + TAPS, weights, Ops::splat);
        bias = Ops::splat(kernel.bias);
    }

    template <int FIRST_TAP = 0>
    Value addProducts(Value sum, const Source& window) const {
#pragma GCC unroll 9
        for (int k = FIRST_TAP; k < TAPS; ++k) {
            sum = Ops::addProduct(sum, Ops::load(window.at(k % 3, k / 3).values), weights[k]);
        }
        return sum;
    }

    template <Order ORDER>
    Value sum(const Source& window) const {
        if constexpr (ORDER == Order::BIAS_FIRST) {
            return addProducts(bias, window);
        } else {
            return Ops::add(
                addProducts<1>(Ops::multiply(Ops::load(window.values), weights[0]), window), bias);
        }
    }
};

/// One pass over a source for `KERNELS` outputs. Rows are taken in pairs, which share their loads.
template <Mode MODE, size_t KERNELS>
class Correlation3x3 {
public:
    Correlation3x3(const Source& source, const std::array<Output, KERNELS>& outputs,
                   const Size& size)
        : source_(source), outputs_(outputs), size_(size) {
        for (size_t k = 0; k < KERNELS; ++k) {
            weights_[k].set(outputs[k].kernel);
        }
    }

    /// Paired rows are cut into groups of `pairGroup` columns, an odd last row into groups of
    /// eight.
    template <Order ODD_ROW_TAIL>
    void run(int pairGroup) const {
        const int grouped = size_.width / pairGroup * pairGroup;
        int y = 0;
        for (; y + 2 <= size_.height; y += 2) {
            computeRows<2, Order::BIAS_LAST>(y, grouped);
        }
        if (y < size_.height) {
            computeRows<1, ODD_ROW_TAIL>(y, size_.width / WIDE_GROUP * WIDE_GROUP);
        }
    }

private:
    template <int ROWS, Order TAIL>
    void computeRows(int y, int grouped) const {
        for (int x = 0; x < grouped; x += LANES) {
            computeGroup<ROWS>(x, y);
        }
        for (int x = grouped; x < size_.width; x += LANES) {
            for (size_t k = 0; k < KERNELS; ++k) {
                for (int row = y; row < y + ROWS; ++row) {
                    computeTail<TAIL>(k, x, row);
                }
            }
        }
    }

    template <int ROWS>
    void computeGroup(int x, int y) const {
        Four::Value sums[KERNELS][ROWS];
        for (size_t k = 0; k < KERNELS; ++k) {
            for (int r = 0; r < ROWS; ++r) {
                Four::Value start = weights_[k].bias;
                if constexpr (MODE == Mode::ADD) {
                    start = Four::add(Four::load(outputs_[k].at(x, y + r)), start);
                }
                sums[k][r] = weights_[k].addProducts(start, source_.at(x, y + r));
            }
        }
        for (size_t k = 0; k < KERNELS; ++k) {
            for (int r = 0; r < ROWS; ++r) {
                vst1q_f32(outputs_[k].at(x, y + r), sums[k][r]);
            }
        }
    }

    /// Up to four columns from `x` on. Where the plane is wide enough they are the last lanes of a
    /// vector that ends with them.
    template <Order ORDER>
    void computeTail(size_t k, int x, int y) const {
        const int end = std::min(x + LANES, size_.width);
        const int first = std::max(end - LANES, 0);
        float sums[LANES];
        if (size_.width >= LANES) {
            vst1q_f32(sums, weights_[k].template sum<ORDER>(source_.at(first, y)));
        } else {
            Weights3x3<Single> weights;
            weights.set(outputs_[k].kernel);
            for (int column = x; column < end; ++column) {
                sums[column] = weights.template sum<ORDER>(source_.at(column, y));
            }
        }
        float* const row = outputs_[k].at(0, y);
        for (int column = x; column < end; ++column) {
            const float sum = sums[column - first];
            row[column] = MODE == Mode::ADD ? sum + row[column] : sum;
        }
    }

    const Source source_;
    const std::array<Output, KERNELS> outputs_;
    const Size size_;
    Weights3x3<Four> weights_[KERNELS];
};

template <Mode MODE>
[[gnu::flatten]] void correlate3x3(const Source& source, const Output& output, int width,
                                   int height, int pairGroup) {
    Correlation3x3<MODE, 1>(source, {output}, output.kernel.outputSize(width, height))
        .template run<Order::BIAS_FIRST>(pairGroup);
}

template <Mode MODE>
void correlateTwo3x3(const Source& source, const Output& first, const Output& second, int width,
                     int height) {
    Correlation3x3<MODE, 2>(source, {first, second}, first.kernel.outputSize(width, height))
        .template run<Order::BIAS_LAST>(LANES);
}

}  // namespace

template <typename T>
void applyFilter(const T* src, T* dst, int width, int height, T* filter, int filterWidth,
                 int filterHeight, T bias, int step) {
    if (step <= 0) {
        return;
    }
    const Kernel kernel{filter, {filterWidth, filterHeight}, bias};
    const Size size = kernel.outputSize(width, height, step);
    if (kernel.is3x3() && step == 1) {
        applyFilter_3x3_step4(src, dst, width, height, filter, 3, 3, bias, width, size.width);
    } else {
        correlate({src, width}, {kernel, dst, size.width}, size, step);
    }
}

template <typename T>
void applyFilter(const T* src, T* dst, int width, int height, T* filter, int filterWidth,
                 int filterHeight, T bias, int srcStride, int dstStride) {
    const Kernel kernel{filter, {filterWidth, filterHeight}, bias};
    correlate({src, srcStride}, {kernel, dst, dstStride}, kernel.outputSize(width, height), 1);
}

template void applyFilter(const float*, float*, int, int, float*, int, int, float, int);
template void applyFilter(const float*, float*, int, int, float*, int, int, float, int, int);

void applyFilter_3x3_step4(const float* src, float* dst, int width, int height, float* filter,
                           int filterWidth, int filterHeight, float bias, int srcStride,
                           int dstStride) {
    const Output output{{filter, {filterWidth, filterHeight}, bias}, dst, dstStride};
    correlate3x3<Mode::STORE>({src, srcStride}, output, width, height, LANES);
}

void applyFilterAddResToDst_Flt3x3_step8_StLen1_x32(const float* src, float* dst, int width,
                                                    int height, float* filter, float bias,
                                                    int srcStride, int dstStride) {
    const Output output{{filter, {3, 3}, bias}, dst, dstStride};
    correlate3x3<Mode::ADD>({src, srcStride}, output, width, height, WIDE_GROUP);
}

void applyFilterAddResToDst_Flt3x3_step4_StLen1_x3264(const float* src, float* dst, int width,
                                                      int height, float* filter, int filterWidth,
                                                      int filterHeight, float bias, int srcStride,
                                                      int dstStride) {
    const Output output{{filter, {filterWidth, filterHeight}, bias}, dst, dstStride};
    correlate3x3<Mode::ADD>({src, srcStride}, output, width, height, LANES);
}

void applyFilterAddResToDst_StLn1_x64(const float* src, float* dst, int width, int height,
                                      float* filter, int filterWidth, int filterHeight, float bias,
                                      int srcStride, int dstStride) {
    const Output output{{filter, {filterWidth, filterHeight}, bias}, dst, dstStride};
    if (output.kernel.is3x3()) {
        correlate3x3<Mode::ADD>({src, srcStride}, output, width, height, LANES);
    } else {
        correlateAndAdd({src, srcStride}, output, output.kernel.outputSize(width, height));
    }
}

void applyFilter(const float* src, float* dst0, float* dst1, int width, int height, float* filter0,
                 float* filter1, int filterWidth, int filterHeight, float bias0, float bias1,
                 int srcStride, int dst0Stride, int dst1Stride, int step) {
    const Output first{{filter0, {filterWidth, filterHeight}, bias0}, dst0, dst0Stride};
    const Output second{{filter1, {filterWidth, filterHeight}, bias1}, dst1, dst1Stride};
    if (first.kernel.is3x3() && step == 1) {
        correlateTwo3x3<Mode::STORE>({src, srcStride}, first, second, width, height);
    } else {
        applyFilter(src, dst0, width, height, filter0, filterWidth, filterHeight, bias0, step);
        applyFilter(src, dst1, width, height, filter1, filterWidth, filterHeight, bias1, step);
    }
}

void applyFilterAdd(const float* src, float* dst0, float* dst1, int width, int height,
                    float* filter0, float* filter1, int filterWidth, int filterHeight, float bias0,
                    float bias1, int srcStride, int dst0Stride, int dst1Stride, int /*step*/) {
    const Size size(filterWidth, filterHeight);
    correlateTwo3x3<Mode::ADD>({src, srcStride}, {{filter0, size, bias0}, dst0, dst0Stride},
                               {{filter1, size, bias1}, dst1, dst1Stride}, width, height);
}

}  // namespace ZR
