#include "LayerTesting.h"
#include "TestAllocations.h"
#include "TestImages.h"

namespace {

using namespace Testing;

using Names = std::vector<std::string>;

/// Its output is its converted input.
NnDetector inputOnly(ZR::ColorMode colorMode) {
    NnDetector net;
    net.setInputColorMode(colorMode);
    net.addLayer(new DataLayer("data"));
    return net;
}

TEST(NnDetector, ConvertsPixelsToPlanes) {
    const GuardedImage image(
        makeImage({2, 2}, ZR::COLOR_MODE_GRADIENT, {10, 110, 20, 120, 30, 130, 40, 140}), 3);
    NnDetector net = inputOnly(ZR::COLOR_MODE_GRADIENT);
    net.setMeanValues({10, 100});
    net.setMultiplier(0.5);
    EXPECT_EQ(valuesOf(net.detect(image)), (Floats{0, 5, 10, 15, 5, 10, 15, 20}));

    net.setTranspose(true);
    EXPECT_EQ(valuesOf(net.detect(image)), (Floats{5, 15, 10, 20, 0, 10, 5, 15}));
    EXPECT_BLOB(net.detect(makeImage({2, 1}, ZR::COLOR_MODE_GRADIENT, {10, 110, 20, 120})),
                makeBlob(1, 2, 2, 1, {5, 10, 0, 5}));

    net.setSamplewiseMeanImageSubtraction(true);
    EXPECT_EQ(*net.detect(image).data(), -7.5);
    EXPECT_EQ(net.getMeanValues(), (Floats{25, 125}));
}

TEST(NnDetector, RunsABatchOfOneSizeAndMode) {
    const NnDetector net = inputOnly(ZR::COLOR_MODE_MONO);
    const ZR::Image dark = uniformImage({1, 1}, ZR::COLOR_MODE_MONO, 64);
    const ZR::Image light = uniformImage({1, 1}, ZR::COLOR_MODE_MONO, 128);
    EXPECT_BLOB(net.detect({dark, light}), makeBlob(2, 1, 1, 1, {0.25, 0.5}));

    EXPECT_ASSERTION(net.detect({dark, uniformImage({2, 1}, ZR::COLOR_MODE_MONO, 0)}),
                     "Size(2, 1)");
    EXPECT_ASSERTION(net.detect(std::vector<ZR::Image>()), "0 <= 0");
    EXPECT_ASSERTION(net.detect(uniformImage({1, 1}, ZR::COLOR_MODE_BGR, 0)), "COLOR_MODE_BGR");
    EXPECT_ASSERTION(NnDetector().detect(dark), "0 <= 0");
}

TEST(NnDetector, RefusesAnInputThatHasASizeButNoPixels) {
    const NnDetector net = inputOnly(ZR::COLOR_MODE_MONO);
    ZR::Image header;
    header.createHeader({8, 8}, ZR::COLOR_MODE_MONO);
    Blob blob;
    EXPECT_ASSERTION(net.detect(header), "has no pixels");
    EXPECT_ASSERTION(net.detect({header}), "has no pixels");
    EXPECT_ASSERTION(net.convert(header, blob, 0, 1), "has no pixels");
    EXPECT_ASSERTION(Blob::convert(header, blob, 0, 1), "has no pixels");
}

TEST(NnDetector, NeverConvertsPastTheMeansOrTheBlob) {
    NnDetector net = inputOnly(ZR::COLOR_MODE_BGR);
    EXPECT_ASSERTION(net.setMeanValues({1, 2}), "3 != 2");
    net.setMeanValues({1, 2, 3, 4});
    net.setInputColorMode(ZR::COLOR_MODE_MONO);
    EXPECT_EQ(net.getMeanValues(), Floats{1});

    Blob blob;
    EXPECT_ASSERTION(net.convert(randomImage({1, 1}, ZR::COLOR_MODE_BGR), blob, 0, 1), "3 > 1");
    EXPECT_ASSERTION(net.convert(randomImage({1, 1}, ZR::COLOR_MODE_MONO), blob, 1, 1), "1 >= 1");
}

TEST(NnDetector, SizeCompletesTheNetworkUntilItIsReset) {
    NnDetector net = inputOnly(ZR::COLOR_MODE_BGR);
    for (const ZR::Size& empty : {ZR::Size(-2, -3), ZR::Size(0, 5), ZR::Size(4, -1)}) {
        EXPECT_ASSERTION(net.setSize(empty), "pattern can't be empty") << empty;
    }
    EXPECT_FALSE(net.isLoaded());
    net.setSize({65536, 65536});  // Its area wraps to 0 in 32 bits.
    EXPECT_TRUE(net.isLoaded());
    net.setSize({2, 3});
    EXPECT_ASSERTION(net.addLayer(new DataLayer("late")), "size must be inicialized after");
    net.reset();
    EXPECT_FALSE(net.isLoaded());
    net.addLayer(new DataLayer("new"));
    EXPECT_EQ(net.getOutputNames(), Names{"new"});
    EXPECT_EQ(net.getInputColorMode(), ZR::COLOR_MODE_BGR);
}

TEST(NnDetector, OutputsAreTheUnreadLayersUnlessNamed) {
    NnDetector net = everyKindNetwork();
    EXPECT_EQ(net.getOutputNames(), (Names{"points", "boxes", "joined", "distance"}));
    net.setOutputLayers({"fc", "unknown", "pool"});
    net.detect(randomImage({6, 6}, ZR::COLOR_MODE_BGR));
    EXPECT_EQ(net.getOutputNames(), (Names{"pool", "fc"}));
    EXPECT_EQ(net.getOutputBlobs().at(1).shape(), "1 x 16 x 1 x 1");

    NnDetector rectified = inputOnly(ZR::COLOR_MODE_MONO);
    addLinked(rectified, new ReluLayer("relu"), {"data"});
    rectified.setSize({1, 1});
    EXPECT_EQ(rectified.getOutputNames(), Names{});
}

TEST(NnDetector, CloneComputesTheSameAndLeavesItsSourceAlone) {
    const NnDetector net = everyKindNetwork();
    const ZR::Image image = randomImage({6, 6}, ZR::COLOR_MODE_BGR);
    const auto expected = allOutputs(net, image);
    const auto clone = net.clone();
    EXPECT_TRUE(*clone == net);
    EXPECT_EQ(allOutputs(*clone, image), expected);

    clone->detect(randomImage({6, 6}, ZR::COLOR_MODE_BGR, 2));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(valuesOf(net.getNetwork()[i]->getBlob()), expected[i]) << "layer " << i;
    }

    NnDetector ambiguous = inputOnly(ZR::COLOR_MODE_MONO);
    ambiguous.addLayer(new ReluLayer("data"));
    ambiguous.addLayer(new ReluLayer("last"));
    ambiguous.joinLayers();
    EXPECT_ASSERTION(ambiguous.clone(), "vector[2](data, data) != vector[1](data)");
}

TEST(NnDetector, LayersOfOneNameButAnotherKindDiffer) {
    NnDetector other;
    other.addLayer(new ReluLayer("data"));
    EXPECT_FALSE(inputOnly(ZR::COLOR_MODE_MONO) == other);
}

TEST(NnDetector, RepeatedPassAllocatesNothing) {
    const NnDetector net = everyKindNetwork();
    const ZR::Image image = randomImage({6, 6}, ZR::COLOR_MODE_BGR);
    net.detect(image);
    EXPECT_EQ(countAllocations([&] { net.detect(image); }), 0u);
}

TEST(NnDetector, AccuracyIsTheSoftmaxProbabilityOfAnyScores) {
    EXPECT_NEAR(NnDetector::getAccuracy({0, 3}, 1), 0.952574, 1e-6);
    EXPECT_EQ(NnDetector::getAccuracy({200, 200}, 0), 0.5);
    EXPECT_ASSERTION(NnDetector::getAccuracy({1, 2}, 2), "incorrect class number 2");
}

}  // namespace
