#include "ZR_FloatFilter.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "ZR_BaseRect.h"
#include "ZR_Neon.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int LANES = 4;
constexpr int WIDE_GROUP = 2 * LANES;

// One output or four neighbouring ones: the sums below are written once for both.

struct Single {
    using Value = float;
    static constexpr int WIDTH = 1;
    static float splat(float value) { return value; }
    static float load(const float* values) { return *values; }
    static void store(float* target, float value) { *target = value; }
    static float add(float a, float b) { return a + b; }
    static float multiply(float a, float b) { return a * b; }
    static float addProduct(float sum, float a, float b) { return sum + a * b; }
};

struct Four {
    using Value = float32x4_t;
    static constexpr int WIDTH = LANES;
    static Value splat(float value) { return vdupq_n_f32(value); }
    static Value load(const float* values) { return vld1q_f32(values); }
    static void store(float* target, Value value) { vst1q_f32(target, value); }
    static Value add(Value a, Value b) { return vaddq_f32(a, b); }
    static Value multiply(Value a, Value b) { return vmulq_f32(a, b); }
    static Value addProduct(Value sum, Value a, Value b) { return vmlaq_f32(sum, a, b); }
};

/// Stores only the last lanes of a vector, for a strip that overlaps the one before it. It writes
/// them one by one rather than blending with a load of the target: those lanes of the target have
/// not been written yet, and the result must not be made from memory that was never written.
class StoreLast {
public:
    explicit StoreLast(int count) : first_(LANES - count) {}

    void operator()(float* target, float32x4_t values) const {
        float lanes[LANES];
        vst1q_f32(lanes, values);
        std::copy(lanes + first_, lanes + LANES, target + first_);
    }

private:
    int first_;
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

// 3 x 3 kernels: what the networks spend their time in.

/// Where the bias and, when adding, the target's value stand in a sum of nine products.
enum class Order {
    GROUP,       ///< Both first.
    BIAS_FIRST,  ///< The bias first and the target last.
    BIAS_LAST,   ///< The bias and then the target last.
};

/// What the three columns of a kernel meet in one source row.
template <typename Ops>
using Taps = std::array<typename Ops::Value, 3>;

template <typename Ops, int STEP>
Taps<Ops> loadTaps(const float* row) {
    if constexpr (STEP == 1 || Ops::WIDTH == 1) {
        return {Ops::load(row), Ops::load(row + 1), Ops::load(row + 2)};
    } else {
        // The odd values from row + 1, since the even ones from row + 2 would read one too many.
        const float32x4x2_t values = loadEvenAndOdd(row);
        return {values.val[0], values.val[1], loadEvenAndOdd(row + 1).val[1]};
    }
}

/// One pass over a source for `KERNELS` outputs. It goes down strips as wide as a vector, so that a
/// source row is loaded once for all the sums it is part of while the weights stay in registers.
template <typename Ops, Mode MODE, size_t KERNELS, int STEP = 1>
class Correlation3x3 {
public:
    /// Rows will count from output row `top`.
    Correlation3x3(Source source, const Output* outputs, int top)
        : source_(source.at(0, top * STEP)) {
        for (size_t k = 0; k < KERNELS; ++k) {
#pragma GCC unroll 9
            for (int i = 0; i < WEIGHTS; ++i) {
                weights_[k][i] = Ops::splat(outputs[k].kernel.weights[i]);
            }
            biases_[k] = Ops::splat(outputs[k].kernel.bias);
            targets_[k] = outputs[k].at(0, top);
            strides_[k] = outputs[k].stride;
        }
    }

    /// Computes the outputs in `block`, whose right edge must be at least a vector from column 0.
    template <Order ORDER>
    void compute(const Rect& block) const {
        int x = block.left;
        for (; x + Ops::WIDTH <= block.right; x += Ops::WIDTH) {
            computeStrip<ORDER>(x, block, Ops::store);
        }
        if constexpr (Ops::WIDTH > 1) {
            if (x < block.right) {
                computeStrip<ORDER>(block.right - Ops::WIDTH, block, StoreLast(block.right - x));
            }
        }
    }

private:
    using Value = typename Ops::Value;
    using Sums = std::array<Value, KERNELS>;
    static constexpr int WEIGHTS = 9;

    template <Order ORDER, typename Store>
    void computeStrip(int x, const Rect& block, Store store) const {
        const auto rowAt = [&](int y) {
            return loadTaps<Ops, STEP>(source_.at(x * STEP, y).values);
        };
        int y = block.top;
        Sums sums = begin<ORDER>(x, y, rowAt(y * STEP));
        Taps<Ops> taps = rowAt(y * STEP + 1);
        sums = addRow<1>(sums, taps);
        for (; y + 1 < block.bottom; ++y) {
            const Taps<Ops> bottom = rowAt(y * STEP + 2);
            const Sums next = begin<ORDER>(x, y + 1, STEP == 1 ? taps : bottom);
            finish<ORDER>(x, y, addRow<2>(sums, bottom), store);
            taps = STEP == 1 ? bottom : rowAt(y * STEP + 3);
            sums = addRow<1>(next, taps);
        }
        finish<ORDER>(x, y, addRow<2>(sums, rowAt(y * STEP + 2)), store);
    }

    /// The sums up to the end of the kernel's first row.
    template <Order ORDER>
    Sums begin(int x, int y, const Taps<Ops>& taps) const {
        Sums sums;
        for (size_t k = 0; k < KERNELS; ++k) {
            if constexpr (ORDER == Order::BIAS_LAST) {
                sums[k] = Ops::multiply(taps[0], weights_[k][0]);
            } else if constexpr (ORDER == Order::GROUP && MODE == Mode::ADD) {
                sums[k] = Ops::add(Ops::load(targetAt(k, x, y)), biases_[k]);
            } else {
                sums[k] = biases_[k];
            }
        }
        return addRow < 0, ORDER == Order::BIAS_LAST ? 1 : 0 > (sums, taps);
    }

    template <int ROW, int FIRST_COLUMN = 0>
    Sums addRow(Sums sums, const Taps<Ops>& taps) const {
        for (size_t k = 0; k < KERNELS; ++k) {
            for (int i = FIRST_COLUMN; i < 3; ++i) {
                sums[k] = Ops::addProduct(sums[k], taps[i], weights_[k][3 * ROW + i]);
            }
        }
        return sums;
    }

    template <Order ORDER, typename Store>
    void finish(int x, int y, const Sums& sums, Store store) const {
        for (size_t k = 0; k < KERNELS; ++k) {
            float* const target = targetAt(k, x, y);
            Value sum = sums[k];
            if constexpr (ORDER == Order::BIAS_LAST) {
                sum = Ops::add(sum, biases_[k]);
            }
            if constexpr (ORDER != Order::GROUP && MODE == Mode::ADD) {
                sum = Ops::add(sum, Ops::load(target));
            }
            store(target, sum);
        }
    }

    float* targetAt(size_t k, ptrdiff_t x, ptrdiff_t y) const {
        return targets_[k] + y * strides_[k] + x;
    }

    Source source_;
    float* targets_[KERNELS];
    ptrdiff_t strides_[KERNELS];
    Value weights_[KERNELS][WEIGHTS];
    Value biases_[KERNELS];
};

/// Calls `action(top, size)` for bands of rows, each low enough for a strip to find its cache lines
/// where the strip before it left them. Only the last band can have an odd height.
template <typename Action>
void forEachBand(const Size& size, Action action) {
    constexpr int SMALL_PLANE = 2048;  // Floats; a source and a target fit any first-level cache.
    constexpr int BAND_HEIGHT = 4;
    const int bandHeight = size.area() <= SMALL_PLANE ? size.height : BAND_HEIGHT;
    for (int top = 0; top < size.height; top += bandHeight) {
        action(top, Size(size.width, std::min(bandHeight, size.height - top)));
    }
}

/// Rows that have a partner are summed in groups of `pairGroup` columns, a power of two, and an odd
/// last row in groups of eight; the columns left over have orders of their own. Kept out of the
/// loop over the bands, whose precomputed addresses would cost a tiny plane more than its sums.
template <typename Ops, Mode MODE, Order ODD_ROW_TAIL, size_t KERNELS>
[[gnu::flatten, gnu::noinline]] void correlateBand(Source source, const Output* outputs, int top,
                                                   Size size, int pairGroup) {
    const Correlation3x3<Ops, MODE, KERNELS> correlation(source, outputs, top);
    const int paired = size.height & -2;
    if (paired > 0) {
        const int grouped = size.width & -pairGroup;
        correlation.template compute<Order::GROUP>({0, 0, grouped, paired});
        correlation.template compute<Order::BIAS_LAST>({grouped, 0, size.width, paired});
    }
    if (paired < size.height) {
        const int grouped = size.width & -WIDE_GROUP;
        correlation.template compute<Order::GROUP>({0, paired, grouped, paired + 1});
        correlation.template compute<ODD_ROW_TAIL>({grouped, paired, size.width, paired + 1});
    }
}

template <Mode MODE, Order ODD_ROW_TAIL, size_t KERNELS>
void correlateAtStep1(Source source, const Output* outputs, int width, int height, int pairGroup) {
    forEachBand({width - 2, height - 2}, [&](int top, Size band) {
        if (band.width >= LANES) {
            correlateBand<Four, MODE, ODD_ROW_TAIL, KERNELS>(source, outputs, top, band, pairGroup);
        } else if (band.width > 0) {
            correlateBand<Single, MODE, ODD_ROW_TAIL, KERNELS>(source, outputs, top, band,
                                                               pairGroup);
        }
    });
}

template <Mode MODE>
void correlate3x3(const Source& source, const Output& output, int width, int height,
                  int pairGroup) {
    correlateAtStep1<MODE, Order::BIAS_FIRST, 1>(source, &output, width, height, pairGroup);
}

template <Mode MODE>
void correlateTwo3x3(const Source& source, const Output& first, const Output& second, int width,
                     int height) {
    const Output outputs[] = {first, second};
    correlateAtStep1<MODE, Order::BIAS_LAST, 2>(source, outputs, width, height, LANES);
}

/// For an output at least one vector wide.
[[gnu::flatten]] void correlate3x3AtStep2(const Source& source, const Output& output,
                                          const Size& size) {
    forEachBand(size, [&](int top, Size band) {
        Correlation3x3<Four, Mode::STORE, 1, 2>(source, &output, top)
            .compute<Order::GROUP>(Rect(band));
    });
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
    } else if (kernel.is3x3() && step == 2 && size.width >= LANES) {
        correlate3x3AtStep2({src, width}, {kernel, dst, size.width}, size);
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
