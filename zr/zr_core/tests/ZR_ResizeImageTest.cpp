#include "ZR_ResizeImage.h"

#include <cmath>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(Resize, MatchesWorkedExamples) {
    const struct {
        void (*resize)(const Image&, Image&, float, Rect);
        Image source;
        float zoom;
        Image expected;
    } cases[] = {
        {resizeImageNn, monoImage(2, {1, 2}), 2, monoImage(4, {1, 1, 2, 2, 1, 1, 2, 2})},
        {resizeImageBilinear, monoImage(2, {10, 20, 30, 40}), 0.5f, monoImage(1, {25})},
        {resizeImageBilinear, monoImage(2, {1, 2, 3, 4}), 1, monoImage(2, {1, 2, 3, 4})},
        {resizeImageBilinear, monoImage(2, {0, 255}), 2,
         monoImage(4, {0, 84, 169, 254, 0, 84, 169, 254})},
        {resizeImageBilinear, monoImage(1, {9}), 1.5f, monoImage(1, {9})},
        {resizeImageAccurate, monoImage(4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 175}),
         0.25f, monoImage(1, {10})},
    };
    for (const auto& c : cases) {
        Image target;
        c.resize(GuardedImage(c.source), target, c.zoom, Rect());
        EXPECT_SAME_BYTES(target, c.expected);
        EXPECT_ASSERTION(c.resize(c.expected, target, NAN, Rect()), "(zoom) >= (0)");
        EXPECT_ASSERTION(c.resize(c.expected, target, 1, Rect(0, 0, 9, 1)), "is out of");
        EXPECT_ASSERTION(c.resize(Image(Size(4, 4), COLOR_MODE_RMCT), target, 0.3f, Rect()),
                         "not supported");
    }
}

TEST(Resize, BilinearDropsInvalidDepthsAndKeepsToItsRectangle) {
    Image target = makeImage<uint16_t>(Size(2, 2), COLOR_MODE_DEPTH, {9, 9, 9, 9});
    resizeImageBilinear(makeImage<uint16_t>(Size(2, 2), COLOR_MODE_DEPTH, {1, 2, 5000, 4999}),
                        target, 1, Rect(0, 1, 2, 2));
    EXPECT_EQ(elementsOf<uint16_t>(target), (std::vector<uint16_t>{9, 9, 0, 4999}));
}

TEST(Resize, AreaMeansCoverWholeBlocksToTheLast) {
    for (const float zoom : {1.3f, 2.5f, 4.f, 9.7f}) {
        const GuardedImage source(randomImage(Size(40, 20), COLOR_MODE_RGBA), 3);
        Image target;
        zoomImageAverage(source, target, zoom);
        std::vector<Image> sourceChannels;
        std::vector<Image> targetChannels;
        splitChannels(source, sourceChannels);
        splitChannels(target, targetChannels);
        for (int c = 0; c < 4; ++c) {
            const Image expected =
                imageOf(Size(40 / zoom, 20 / zoom), COLOR_MODE_MONO, [&](int x, int y) {
                    const Rect block(x * zoom, y * zoom, (x + 1) * zoom, (y + 1) * zoom);
                    return naiveSum(source, block, c) / block.area();
                });
            EXPECT_SAME_BYTES(targetChannels[c], expected);
            Image integral;
            computeIntegral(sourceChannels[c], integral);
            zoomImageIntegral(integral, target, zoom);
            EXPECT_SAME_BYTES(target, expected);
        }
        EXPECT_ASSERTION(zoomImageAverage(source, target, 1), "1 <= 1");
    }
}

TEST(Resize, GrayTreatsTheLastRowLikeAnyOther) {
    const std::pair<Image, Image> cases[] = {
        {monoImage(4, {10, 20, 30, 40}), monoImage(2, {15, 35})},
        {monoImage(2, {10, 20}), monoImage(3, {10, 15, 20, 10, 15, 20})},
        {monoImage(1, {0, 100, 200}), monoImage(1, {0, 66, 133, 199})},
        {monoImage(1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}), monoImage(1, {7, 32, 57, 82})},
    };
    for (const auto& [source, expected] : cases) {
        GuardedImage target(expected.size(), COLOR_MODE_MONO);
        resizeBilinearGray(GuardedImage(source), target);
        EXPECT_SAME_BYTES(target, expected);
        EXPECT_ASSERTION(resizeBilinearGray(Image(Size(), COLOR_MODE_MONO), target), "no pixels");
    }
}

}  // namespace
}  // namespace ZR
