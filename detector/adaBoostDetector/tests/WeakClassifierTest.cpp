#include "AbsFeature.h"
#include "CascadeTesting.h"

namespace {

using namespace Testing;

int haarIndex(const ZR::Image& integral, const ZR::Rect& all, const ZR::Rect& pos) {
    WeakClassifierHaar weak = HandMade::haar(all, pos, indexVotes());
    weak.setStripLength(integral.stripLength());
    return weak.classify(integral.row<uint32_t>(0)) + 128;
}

ZR::Image integralOf(const ZR::Image& mono) {
    ZR::Image integral;
    ZR::computeIntegral(mono, integral);
    return integral;
}

TEST(WeakClassifierRmct, VotesOnTheCodeAtItsPoint) {
    const ZR::Image codes = randomImage({9, 7}, ZR::COLOR_MODE_RMCT);
    WeakClassifierRmct weak = HandMade::rmct(5, 3, indexVotes());
    weak.setStripLength(9);
    EXPECT_EQ(weak.classify(codes.data(1, 2)), *codes.data(6, 5) - 128);
    EXPECT_ASSERTION(WeakClassifierRmct().classify(codes.data()), " == NULL");
}

TEST(WeakClassifierRmct, TurnsAndMirrorsACopyOfItsTable) {
    WeakClassifierRmct original = HandMade::rmct(2, 5, indexVotes());
    original.setStripLength(16);
    WeakClassifierRmct weak = original;
    weak.rotate({10, 8});
    EXPECT_EQ(weak.getPoint(), ZR::Point(5, 7));
    EXPECT_EQ(weak.votes()[32], original.votes()[1]);
    EXPECT_FALSE(weak == original);
    for (const ZR::Size& window : {ZR::Size(8, 10), ZR::Size(10, 8), ZR::Size(8, 10)}) {
        weak.rotate(window);
    }
    EXPECT_TRUE(weak == original);

    weak.flip({10, 8});
    EXPECT_EQ(weak.getPoint(), ZR::Point(7, 5));
    EXPECT_EQ(weak.votes()[4], original.votes()[1]);
    EXPECT_ASSERTION(weak.flip({200, 8}), "too large");
    EXPECT_FALSE(WeakClassifierRmct() == WeakClassifierRmct());
}

TEST(WeakClassifierHaar, MatchesTheIntegerFormulaOnRandomRectangles) {
    std::mt19937 random;
    const ZR::Image mono = randomImage({40, 30}, ZR::COLOR_MODE_MONO);
    const ZR::Image integral = integralOf(mono);
    for (int i = 0; i < 3000; ++i) {
        const ZR::Rect all = randomRect(random, mono.rect());
        const ZR::Rect pos = i % 5 == 0 ? ZR::Rect() : randomRect(random, all);
        ASSERT_EQ(haarIndex(integral, all, pos), naiveHaarIndex(integral, all, pos)) << all << pos;
    }
}

// Where multiplying by a reciprocal would go wrong: quotients that are whole or all but whole.
TEST(WeakClassifierHaar, IsExactAroundEveryWholeQuotient) {
    for (const ZR::Size& size : {ZR::Size(7, 7), ZR::Size(49, 33), ZR::Size(2201, 2199)}) {
        // Two cells for each rectangle, with all the sum in the last.
        const ZR::Rect all(size);
        const ZR::Rect pos(0, 0, size.width / 2, size.height - 1);
        auto reader = HandMade::haar(all, pos, nullptr).reader(0);
        reader.pos = BoxCorners({0, 0, 1, 1}, 4);
        reader.all = BoxCorners({2, 0, 3, 1}, 4);
        const int64_t posArea = pos.area();
        const int64_t restArea = all.area() - posArea;
        for (int shade = 0; shade <= 254; ++shade) {
            for (const int restShade : {1, 254}) {
                for (const int extra : {-1, 0, 1}) {
                    const int64_t posSum = shade * posArea;
                    const int64_t restSum = restShade * restArea + extra;
                    uint32_t cells[8] = {};
                    cells[5] = static_cast<uint32_t>(posSum);
                    cells[7] = static_cast<uint32_t>(posSum + restSum);
                    ASSERT_EQ(reader.index(cells), 127 + (restArea * posSum - posArea * restSum) /
                                                             (2 * posArea * restArea));
                }
            }
        }
    }
}

TEST(WeakClassifierHaar, GivesTheFirstVoteWithoutPixelsForAMean) {
    const ZR::Image integral = integralOf(uniformImage({8, 8}, ZR::COLOR_MODE_MONO, 255));
    EXPECT_EQ(haarIndex(integral, {0, 0, 8, 8}, {}), 254);
    EXPECT_EQ(haarIndex(integral, {0, 0, 8, 8}, {1, 2, 5, 2}), 0);
    EXPECT_EQ(haarIndex(integral, {0, 0, 8, 8}, {0, 0, 8, 8}), 0);
}

TEST(WeakClassifierHaar, KeepsSixteenBitsOfTheRowLength) {
    const ZR::Image integral = integralOf(uniformImage({20000, 4}, ZR::COLOR_MODE_MONO, 255));
    EXPECT_EQ(haarIndex(integral, {19990, 1, 20000, 4}, {}), 254);
    const WeakClassifierHaar weak = HandMade::haar({1, 2, 3, 4}, {}, nullptr);
    EXPECT_EQ(weak.reader(4 * (65536 + 7)).all.bottomLeft, 4 * 7 + 1);
}

TEST(WeakClassifierHog, MatchesTheIntegerFormulaInsideItsRegion) {
    std::mt19937 random;
    const ZR::Image mono = randomImage({30, 26}, ZR::COLOR_MODE_MONO);
    const ZR::Rect roi(3, 2, 28, 25);
    ZR::Image whole, part;
    ZR::computeIntegralHog(mono, whole, mono.rect(), ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
    ZR::computeIntegralHog(mono, part, roi, ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
    for (int i = 0; i < 3000; ++i) {
        const ZR::Rect block = randomRect(random, roi.resize(-1, -1));
        const ZR::Rect cell = randomRect(random, block);
        WeakClassifierHog weak = HandMade::hog(block, cell, i % 6, indexVotes());
        weak.moveHogRoi(roi);
        ASSERT_EQ(weak.classify(part) + 128, naiveHogIndex(whole, block, cell, i % 6));
    }
}

TEST(WeakClassifierHog, TurnsAndMirrorsItsSector) {
    const int turned[] = {3, 4, 5, 0, 1, 2};
    const int mirrored[] = {0, 5, 4, 3, 2, 1};
    for (int sector = 0; sector < 6; ++sector) {
        WeakClassifierHog a = HandMade::hog({1, 2, 6, 5}, {2, 2, 4, 3}, sector, indexVotes());
        WeakClassifierHog b = a;
        a.rotate({10, 8});
        b.flip({10, 8});
        EXPECT_TRUE(a == HandMade::hog({2, 4, 5, 9}, {2, 6, 3, 8}, turned[sector], indexVotes()));
        EXPECT_TRUE(b == HandMade::hog({4, 2, 9, 5}, {6, 2, 8, 3}, mirrored[sector], indexVotes()));
    }
}

TEST(WeakClassifier, FeaturesFarOutsideTheWindowStayOutsideWhenTurnedOrMirrored) {
    const ZR::Size window(24, 12);
    const ZR::Rect far(INT_MIN, 0, 1, 1);
    WeakClassifierHaar haar = HandMade::haar(far, {}, indexVotes());
    WeakClassifierHog hog = HandMade::hog(far, far, 0, indexVotes());
    haar.rotate(window);
    hog.flip(window);
    EXPECT_EQ(haar.allRect, ZR::Rect(0, 23, 1, INT_MAX));
    EXPECT_EQ(hog.getBlock(), ZR::Rect(23, 0, INT_MAX, 1));
    EXPECT_FALSE(haar.fitsIn({12, 24}));
    EXPECT_FALSE(hog.fitsIn(window));
}

TEST(WeakClassifierHog, TakesItsRegionAlongWhenTurnedOrMirrored) {
    const ZR::Size window(14, 11);
    using Change = std::function<void(WeakClassifierHog&)>;
    const std::pair<Change, ZR::Rect> cases[] = {
        {[&](auto& weak) { weak.rotate(window); }, {2, 2, 10, 13}},
        {[&](auto& weak) { weak.flip(window); }, {2, 2, 13, 10}},
    };
    const ZR::Image mono = randomImage({14, 14}, ZR::COLOR_MODE_MONO);
    ZR::Image whole;
    ZR::computeIntegralHog(mono, whole, mono.rect(), ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
    for (const auto& [change, moved] : cases) {
        WeakClassifierHog weak = HandMade::hog({2, 3, 9, 9}, {3, 4, 6, 8}, 1, indexVotes());
        weak.moveHogRoi({1, 2, 12, 10});
        change(weak);
        ZR::Image part;
        ZR::computeIntegralHog(mono, part, moved, ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
        EXPECT_EQ(weak.classify(part) + 128,
                  naiveHogIndex(whole, weak.getBlock(), weak.getCell(), weak.getSector()));
    }
}

TEST(WeakClassifier, StaysInsideItsTableOnAnInconsistentIntegral) {
    const ZR::Image noise = randomImage({30, 30}, ZR::COLOR_MODE_INTEGRAL);
    const auto haar = HandMade::haar({0, 0, 2, 1}, {0, 0, 1, 1}, nullptr).reader(30 * 4);
    const auto hog = HandMade::hog({0, 0, 1, 1}, {0, 0, 1, 1}, 2, nullptr).reader({0, 0, 1, 1});
    for (int i = 0; i < 800; ++i) {
        const uint32_t* const cells = noise.row<uint32_t>(0) + i;
        for (const int index : {haar.index(cells), hog.index(cells)}) {
            ASSERT_TRUE(index >= 0 && index <= 255) << index;
        }
    }
}

TEST(AbsFeature, AcceptsTheSumsFromTheFirstToTheLastPassingVote) {
    const auto accepts = [](ZR::schar* votes, uint32_t sum) {
        const AbsFeature feature(HandMade::haar({0, 0, 3, 1}, {}, votes), 1);
        feature.setStripLength(4 * 4);
        const uint32_t cells[8] = {0, 0, 0, 0, 0, 0, 0, sum};
        return feature.accepts(cells);
    };
    ZR::schar* const twoRuns = HandMade::table([](int i) { return i == 137 || i == 147; });
    ZR::schar* const none = HandMade::table([](int) { return 0; });
    for (uint32_t sum = 0; sum <= 3 * 255; ++sum) {
        EXPECT_EQ(accepts(twoRuns, sum), sum / 6 >= 10 && sum / 6 <= 20) << sum;
        EXPECT_FALSE(accepts(none, sum));
    }
}

TEST(AbsFeature, AcceptsEverySumOfARectangleTooLargeForThirtyTwoBits) {
    // Twice its area is 5e9.
    const ZR::Rect huge(0, 0, 50000, 50000);
    const AbsFeature feature(HandMade::haar(huge, {}, HandMade::table([](int) { return 1; })), 1);
    feature.setStripLength(4 * 4);
    std::vector<uint32_t> cells(4 * huge.bottom + huge.right + 1);
    for (const uint32_t sum : {0u, 1u << 31, ~0u >> 1, ~0u}) {
        cells.back() = sum;
        EXPECT_TRUE(feature.accepts(cells.data())) << sum;
    }
}

TEST(IntegralMean, AveragesThePartInsideTheImage) {
    const ZR::Image integral = integralOf(makeImage({2, 2}, ZR::COLOR_MODE_MONO, {1, 2, 3, 5}));
    EXPECT_EQ(ZR::integralMean(integral, {0, 0, 2, 2}), 2.75f);
    EXPECT_EQ(ZR::integralMean(integral, {1, -4, 9, 9}), 3.5f);
    EXPECT_EQ(ZR::integralMean(integral, {2, 0, 9, 2}), 0);
    EXPECT_EQ(ZR::integralMean(integral, {5, 5, 9, 9}), 0);
    const ZR::Image mono = uniformImage({16, 16}, ZR::COLOR_MODE_MONO, 1);
    EXPECT_ASSERTION(ZR::integralMean(mono, {0, 0, 15, 15}), "but need COLOR_MODE_INTEGRAL");
    ZR::Image header;
    header.createHeader(integral.size(), ZR::COLOR_MODE_INTEGRAL);
    EXPECT_ASSERTION(ZR::integralMean(header, {0, 0, 2, 2}), "integral has no pixels");
}

}  // namespace
