/*
 * Compares float correlation routines with a naive loop, down to the last bit. Float addition is
 * not associative, so results depend on when the bias and the old target value join the sum, and
 * the tests state that order for each pixel. `Planes` holds the data of one run: the routine
 * writes the target through raw pointers and strides, then `follows` recomputes each pixel from
 * the untouched `before` copy. Routines that add need fresh `Planes` for each call.
 */
#include "ZR_FloatFilter.h"

#include <functional>

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

// Not a round binary fraction, so adding it at another point of the sum tends to change the last
// bits.
constexpr float BIAS = 0.37f;

// The two orders that add the old target value at the end must stay last, as `naive` recognizes
// them with `>=`.
enum Order { BIAS_FIRST, BIAS_LAST, TARGET_FIRST, BIAS_FIRST_THEN_TARGET, BIAS_LAST_THEN_TARGET };
using OrderAt = std::function<Order(int x, int y)>;

/// One source, kernel and target on guarded memory, with the naive result to the last bit. The
/// source has `extra` columns and rows beyond the last window, fewer than a step.
struct Planes {
    int step;
    GuardedImage source;
    Image kernel;
    // Declared ahead of `target`, which is built from it. It keeps the old values that the adding
    // orders need after the target is overwritten.
    Image before;
    GuardedImage target;

    // For 19 outputs at step 3 and a kernel 3 wide, the source is 18 * 3 + 3 = 57 wide. An `extra`
    // of 2 makes it 59, still short of the 60 that another window would need.
    Planes(const Size& output, const Size& kernelSize, int step, int gap, unsigned seed = 2,
           int extra = 0)
        : step(step),
          source(randomImage({(output.width - 1) * step + kernelSize.width + extra,
                              (output.height - 1) * step + kernelSize.height + extra},
                             COLOR_MODE_FLOAT),
                 gap * 4),
          kernel(randomImage(kernelSize, COLOR_MODE_FLOAT, seed)),
          before(randomImage(output, COLOR_MODE_FLOAT, seed + 1)),
          target(before, gap * 8) {}

    float* src() { return source.row<float>(0); }
    float* dst() { return target.row<float>(0); }
    float* filter() { return kernel.row<float>(0); }
    // Strides count floats, not bytes. A `gap` of 1 lengthens source rows by one float and target
    // rows by two, so the two strides cannot stand in for each other.
    int srcStride() const { return source.pitch() / 4; }
    int dstStride() const { return target.pitch() / 4; }

    // Adds one product at a time, row by row, in float. A wider type or another loop order would
    // round differently and break the comparison of bytes.
    float naive(int x, int y, Order order) const {
        const float held = pixelOf<float>(before, x, y);
        const bool isBiasLast = order == BIAS_LAST || order == BIAS_LAST_THEN_TARGET;
        float sum = isBiasLast ? 0 : order == TARGET_FIRST ? held + BIAS : BIAS;
        for (int j = 0; j < kernel.height(); ++j) {
            for (int i = 0; i < kernel.width(); ++i) {
                sum += pixelOf<float>(kernel, i, j) *
                       pixelOf<float>(source, x * step + i, y * step + j);
            }
        }
        sum += isBiasLast ? BIAS : 0;
        return order >= BIAS_FIRST_THEN_TARGET ? sum + held : sum;
    }

    testing::AssertionResult follows(const OrderAt& orderAt) const {
        return sameBytes(target, imageOf<float>(target.size(), COLOR_MODE_FLOAT, [&](int x, int y) {
                             return naive(x, y, orderAt(x, y));
                         }));
    }
};

/// The orders of a 3 x 3 kernel: in whole groups, in the tail of paired rows and of an odd last
/// row.
OrderAt orders3x3(const Size& size, int pairGroup, Order grouped, Order pairTail, Order oddTail) {
    // The captures are copies, since the function outlives this call. For size 7 x 5 and groups of
    // 4, rows 0 to 3 are paired with columns 4 to 6 as their tail, while row 4 has 7 / 8 = 0 whole
    // groups and is all tail.
    return [=](int x, int y) {
        const bool isPaired = y < size.height / 2 * 2;
        const int group = isPaired ? pairGroup : 8;
        return x < size.width / group * group ? grouped : isPaired ? pairTail : oddTail;
    };
}

std::vector<Size> everyTail() {
    std::vector<Size> sizes = {{70, 33}, {67, 34}, {3, 687}};  // These are cut into bands.
    // These widths meet each remainder of 4 and of 8, with up to two whole groups of 8. Heights 1,
    // 2 and 5 give a lone row, one pair, and two pairs with an odd row.
    for (int width = 1; width <= 19; ++width) {
        sizes.emplace_back(width, 1 + width % 2);
        sizes.emplace_back(width, 5);
    }
    return sizes;
}

Order biasFirst(int, int) {
    return BIAS_FIRST;
}

TEST(FloatFilter, EveryStepStartsAtTheBias) {
    for (const Size& size : everyTail()) {
        for (int step = 1; step <= 5; ++step) {
            // At step 1 this call sums 3 x 3 kernels in orders of their own, which
            // `ThreeByThreeKernelsKeepTheirOrders` covers.
            const Size k = step == 1 ? Size(2, 4) : Size(3, 3);
            Planes p(size, k, step, 0);
            // A step of 0 must leave the target alone.
            applyFilter(p.src(), p.dst(), p.source.width(), p.source.height(), p.filter(), k.width,
                        k.height, BIAS, 0);
            EXPECT_SAME_BYTES(p.target, p.before);
            applyFilter(p.src(), p.dst(), p.source.width(), p.source.height(), p.filter(), k.width,
                        k.height, BIAS, step);
            EXPECT_TRUE(p.follows(biasFirst)) << "step " << step;
        }
        Planes p(size, {3, 3}, 1, 1);
        applyFilter(p.src(), p.dst(), size.width + 2, size.height + 2, p.filter(), 3, 3, BIAS,
                    p.srcStride(), p.dstStride());
        EXPECT_TRUE(p.follows(biasFirst));
    }
}

TEST(FloatFilter, EveryStepTakesKernelsOfAnySize) {
    const Size kernels[] = {{1, 1}, {2, 4}, {5, 2}, {1, 6}, {7, 3}};
    for (const Size& size : everyTail()) {
        for (int step = 2; step <= 5; ++step) {
            for (const Size& k : kernels) {
                // `step - 1` is the largest surplus that leaves no room for another window.
                for (const int extra : {0, step - 1}) {
                    Planes p(size, k, step, 0, 2, extra);
                    applyFilter(p.src(), p.dst(), p.source.width(), p.source.height(), p.filter(),
                                k.width, k.height, BIAS, step);
                    ASSERT_TRUE(p.follows(biasFirst))
                        << size << " " << k << " at step " << step << " with " << extra;
                }
            }
        }
    }
}

TEST(FloatFilter, ThreeByThreeKernelsKeepTheirOrders) {
    for (const Size& size : everyTail()) {
        const int w = size.width + 2;
        const int h = size.height + 2;
        Planes plain(size, {3, 3}, 1, 0);
        applyFilter(plain.src(), plain.dst(), w, h, plain.filter(), 3, 3, BIAS, 1);
        // The bias comes last only in the tail of paired rows: for 7 x 5, columns 4 to 6 of rows 0
        // to 3.
        EXPECT_TRUE(plain.follows(orders3x3(size, 4, BIAS_FIRST, BIAS_LAST, BIAS_FIRST)));

        const auto adding = [&](int group) {
            return orders3x3(size, group, TARGET_FIRST, BIAS_LAST_THEN_TARGET,
                             BIAS_FIRST_THEN_TARGET);
        };
        for (const auto add :
             {applyFilterAddResToDst_Flt3x3_step4_StLen1_x3264, applyFilterAddResToDst_StLn1_x64}) {
            Planes p(size, {3, 3}, 1, 1);
            add(p.src(), p.dst(), w, h, p.filter(), 3, 3, BIAS, p.srcStride(), p.dstStride());
            EXPECT_TRUE(p.follows(adding(4)));
        }
        Planes p(size, {3, 3}, 1, 1);
        // Paired rows go in groups of 8 here. At width 6 they are all tail, where groups of 4
        // would leave just columns 4 and 5.
        applyFilterAddResToDst_Flt3x3_step8_StLen1_x32(p.src(), p.dst(), w, h, p.filter(), BIAS,
                                                       p.srcStride(), p.dstStride());
        EXPECT_TRUE(p.follows(adding(8)));
    }
}

TEST(FloatFilter, AddsAKernelOfAnySize) {
    for (const Size& size : everyTail()) {
        Planes p(size, {5, 2}, 1, 1);
        applyFilterAddResToDst_StLn1_x64(p.src(), p.dst(), size.width + 4, size.height + 1,
                                         p.filter(), 5, 2, BIAS, p.srcStride(), p.dstStride());
        // Both tails have the same order, so rows need no pairing: columns in whole groups of 8
        // start from the target, the others add it at the end.
        EXPECT_TRUE(p.follows(
            orders3x3(size, 8, TARGET_FIRST, BIAS_FIRST_THEN_TARGET, BIAS_FIRST_THEN_TARGET)));
    }
}

TEST(FloatFilter, TwoKernelsShareOnePass) {
    for (const Size& size : everyTail()) {
        const struct {
            // Taking this type requires `applyFilterAdd` to have a single overload here; the type
            // in turn selects the matching overload of `applyFilter`.
            decltype(&applyFilterAdd) run;
            int step;
            OrderAt orders;
        } cases[] = {
            {applyFilter, 1, orders3x3(size, 4, BIAS_FIRST, BIAS_LAST, BIAS_LAST)},
            {applyFilterAdd, 1,
             orders3x3(size, 4, TARGET_FIRST, BIAS_LAST_THEN_TARGET, BIAS_LAST_THEN_TARGET)},
            {applyFilter, 2, biasFirst},
        };
        for (const auto& [run, step, orders] : cases) {
            Planes a(size, {3, 3}, step, 2 - step);
            // Only `a.src()` is passed to the call. `b.naive` may read its own source because both
            // are random images of the same size and default seed; seed 5 changes just the kernel
            // and the old target.
            Planes b(size, {3, 3}, step, 0, 5);
            run(a.src(), a.dst(), b.dst(), a.source.width(), a.source.height(), a.filter(),
                b.filter(), 3, 3, BIAS, BIAS, a.srcStride(), a.dstStride(), b.dstStride(), step);
            EXPECT_TRUE(a.follows(orders));
            EXPECT_TRUE(b.follows(orders));
        }
    }
}

}  // namespace
}  // namespace ZR
