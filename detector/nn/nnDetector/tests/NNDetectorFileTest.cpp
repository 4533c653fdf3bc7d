#include <climits>

#include "LayerTesting.h"
#include "TestFiles.h"
#include "TestImages.h"

namespace {

using namespace Testing;

std::string fileOf(const NnDetector& net) {
    std::ostringstream stream;
    ZR::ArchiveO archive(stream);
    archive& net;
    return stream.str();
}

void readInto(NnDetector& net, const std::string& file) {
    std::istringstream stream(file);
    ZR::ArchiveI archive(stream);
    archive& net;
}

std::string header(int width, int height, int colorMode, int layers) {
    return raw("Version 8", '\n', "n", '\n', width, height, '\n', colorMode, '\n', layers, '\n');
}

const std::string DATA_LAYER = raw("DataLayer", "in", 0, '\n');

TEST(NetworkFile, EveryKindSurvivesWithTheSameOutputs) {
    const NnDetector original = everyKindNetwork();
    const TempDirectory directory;
    NnDetector loaded;
    ASSERT_TRUE(loaded.load(directory.write("net", fileOf(original))));
    EXPECT_TRUE(loaded == original);

    // The file does not hold these.
    EXPECT_EQ(loaded.getMeanValues(), Floats(3));
    loaded.setMeanValues(original.getMeanValues());
    loaded.setMultiplier(original.getMultiplier());
    loaded.setTranspose(true);
    const ZR::Image image = randomImage({6, 6}, ZR::COLOR_MODE_BGR);
    EXPECT_EQ(allOutputs(loaded, image), allOutputs(original, image));

    EXPECT_FALSE(loaded.load(directory.write("empty", fileOf(NnDetector()))));
    EXPECT_ASSERTION(loaded.load(directory.path("missing")), "cannot open ");
}

TEST(NetworkFile, HasTheSameBytesOnEveryProcessorAndReplacesAUsedNetwork) {
    const std::string file = header(4, 3, ZR::COLOR_MODE_RGB, 2) + DATA_LAYER +
                             raw("ConcatLayer", "out", true, 2, "in", "in", '\n');
    NnDetector net = everyKindNetwork();
    readInto(net, file);
    EXPECT_EQ(fileOf(net), file);
    EXPECT_EQ(net.getSize(), ZR::Size(4, 3));
    EXPECT_EQ(net.getOutputNames(), std::vector<std::string>{"out"});
}

TEST(NetworkFile, ReadsBackWhatItWrites) {
    NnDetector net;
    net.setInputColorMode(ZR::COLOR_MODE_UNDEFINED);  // For networks that run on blobs.
    net.setSize({65536, 65536});
    NnDetector loaded = everyKindNetwork();
    readInto(loaded, fileOf(net));
    EXPECT_TRUE(loaded == net);

    readInto(loaded, header(-4, -3, 1, 0));
    EXPECT_FALSE(loaded.isLoaded());
}

TEST(NetworkFile, ABottomOfTheLayersOwnNameIsTheLayerBeforeIt) {
    const std::string file = header(4, 3, 1, 3) + DATA_LAYER +
                             raw("ReluLayer", "r", 1, "in", '\n') +
                             raw("ReluLayer", "r", 1, "r", '\n');
    NnDetector net;
    readInto(net, file);
    const auto& layers = net.getNetwork();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[2]->getBottomLayer(0).get(), layers[1].get());
    EXPECT_EQ(fileOf(net), file);
    Blob input = makeBlob(1, 1, 1, 2, {-1, 2});
    EXPECT_EQ(valuesOf(net.detect(input)), (Floats{0, 2}));
}

TEST(NetworkFile, WritesNothingThatWouldReadBackOtherwiseLinked) {
    const auto layer = [](const char* name) {
        return ZR::SharedPtr<BaseLayer>(new ReluLayer(name));
    };
    std::vector<std::vector<ZR::SharedPtr<BaseLayer>>> cases(3);
    for (auto& layers : cases) {
        layers = {layer("a"), layer("a"), layer("b")};
    }
    cases[0][2]->addBottomLayer(cases[0][0]);  // The reader would take the second a.
    cases[1][1]->addBottomLayer(cases[1][2]);  // Written before its bottom.
    cases[2][2]->addBottomLayer(layer("c"));   // Not in the network.
    for (const auto& layers : cases) {
        NnDetector net;
        for (const auto& each : layers) {
            net.addLayer(each);
        }
        std::ostringstream stream;
        ZR::ArchiveO archive(stream);
        EXPECT_ASSERTION(archive & net, "is not the last layer of its name before it");
        EXPECT_EQ(stream.str(), "");
    }
    EXPECT_ASSERTION(cases[0][0]->addBottomLayer(cases[0][0]), "a cannot be its own bottom");
    EXPECT_EQ(cases[0][0]->getNumBottomLayers(), 0);
}

TEST(NetworkFile, WritesNothingThatItWouldNotReadBack) {
    NnDetector longest;
    longest.setName(std::string(999, 'n'));
    for (int i = 0; i < 4096; ++i) {
        longest.addLayer(new FlattenLayer(i == 0 ? std::string(999, 'l') : std::to_string(i)));
    }
    NnDetector loaded;
    readInto(loaded, fileOf(longest));
    EXPECT_TRUE(loaded == longest);

    NnDetector tooMany = longest;
    tooMany.addLayer(new FlattenLayer("one more"));
    NnDetector longName;
    longName.setName(std::string(1000, 'n'));
    NnDetector longLayerName;
    longLayerName.addLayer(new FlattenLayer(std::string(1000, 'l')));
    NnDetector zeroByte;
    zeroByte.addLayer(new FlattenLayer(std::string("a\0b", 3)));
    const std::pair<const NnDetector*, std::string> cases[] = {
        {&tooMany, "4097 layers: a file holds at most 4096"},
        {&longName, "cannot hold the network name"},
        {&longLayerName, "cannot hold the layer name"},
        {&zeroByte, "cannot hold the layer name"},
    };
    for (const auto& refused : cases) {
        const NnDetector& net = *refused.first;  // A lambda cannot take a structured binding.
        std::ostringstream stream;
        ZR::ArchiveO archive(stream);
        EXPECT_ASSERTION(archive & net, refused.second);
        EXPECT_EQ(stream.str(), "");
    }
}

TEST(NetworkFile, IsOfTheOlderVersionUnlessALayerNeedsTheNewer) {
    NnDetector net;
    addLinked(net, new DataLayer("in"));
    auto* points = new HeatMapPosition("points");
    points->setPatchSize({8, 8});
    points->addHeatmap({4, 4}, ZR::RelativeLocation(1, {}, 0, 0, 0));
    points->addHeatmap({4, 4}, ZR::RelativeLocation(1, {}, 0, 0, 0));
    addLinked(net, points, {"in"});
    net.setSize({4, 4});
    EXPECT_EQ(fileOf(net).substr(0, 11), raw("Version 8", '\n'));

    // Maps taken as the bottom's channels read back as such, refusing channels of another size.
    points->fixMapsAsChannels();
    const std::string file = fileOf(net);
    EXPECT_EQ(file.substr(0, 11), raw("Version 9", '\n'));
    NnDetector loaded;
    readInto(loaded, file);
    EXPECT_TRUE(loaded == net);
    auto& loadedPoints = dynamic_cast<HeatMapPosition&>(*loaded.getNetwork().back());
    EXPECT_ASSERTION(loadedPoints.computeMultiPosition(makeBlob(1, 2, 2, 8, Floats(32))),
                     "not 2 of Size(8, 2)");
}

TEST(NetworkFile, OlderVersionsHaveNoColorMode) {
    for (const std::string version : {"Version 1", "Version 7", "Version 10"}) {
        NnDetector net = everyKindNetwork();
        readInto(net, version + raw('\0', '\n', "n", '\n', 4, 3, '\n', 1, '\n') + DATA_LAYER);
        EXPECT_EQ(fileOf(net), header(4, 3, ZR::COLOR_MODE_MONO, 1) + DATA_LAYER);
    }
}

TEST(NetworkFile, DamageIsRefusedAndLeavesTheNetworkAsItWas) {
    const std::string oneLayer = header(4, 3, 1, 1);
    const std::string cases[][2] = {
        {raw("Version 90", '\n'), "Wrong version number Version 90"},
        {raw("Version 85", '\n'), "Wrong version number Version 85"},
        {raw("Version 8z", '\n'), "Wrong version number Version 8z"},
        {header(4, 3, -1, 0), "incorrect color mode"},
        {header(4, 3, ZR::COLOR_MODE_END, 0), "incorrect color mode"},
        {header(4, 3, 1, -1), "4294967295 > "},
        {oneLayer + raw("ReluLayer", "r", 1, "other", '\n'), "no layer other before r"},
        {oneLayer + raw("ReluLayer", "r", 1, "r", '\n'), "no layer r before r"},
        {oneLayer + raw("ReluLayer", "r", -1, '\n'), "-1 < 0"},
        {oneLayer + raw("ReluLayer", "r", INT_MAX), "cannot read"},
        {oneLayer + raw("ReluLayer", "r", 0, 'x'), "cannot read \"\n\" from \"x\""},
    };
    NnDetector net = everyKindNetwork();
    const std::string file = fileOf(net);
    for (const auto& damaged : cases) {
        EXPECT_ASSERTION(readInto(net, damaged[0]), damaged[1]);
    }
    for (size_t length = 0; length < file.size(); length += 5) {
        EXPECT_ASSERTION(readInto(net, file.substr(0, length)), "cannot read \"\n\"") << length;
    }
    EXPECT_EQ(fileOf(net), file);
}

TEST(NetworkFile, BoundsTheNetworksItReads) {
    // Views hold no memory of their own, but count: 70 of a megapixel pass the network's bound.
    NnDetector net;
    net.addLayer(new DataLayer("data"));
    for (int i = 0; i < 70; ++i) {
        net.addLayer(new FlattenLayer("view" + std::to_string(i)));
    }
    net.joinLayers();
    net.setSize({1024, 1024});
    Blob input(1, 1, 1024, 1024);
    net.detect(input);

    NnDetector loaded;
    readInto(loaded, fileOf(net));
    EXPECT_ASSERTION(loaded.detect(input), "too many values up to layer view63");
    EXPECT_ASSERTION(loaded.clone()->detect(input), "too many values up to layer view63");
}

TEST(NetworkFile, AnyChangedNumberEndsInAResultOrAnAssertion) {
    const std::string file = fileOf(everyKindNetwork());
    const ZR::Image image = randomImage({6, 6}, ZR::COLOR_MODE_BGR);
    const LogCapture quiet;
    int passes = 0;
    int refusals = 0;
    for (size_t at = 0; at + sizeof(int) <= file.size(); ++at) {
        // Counts, dimensions and strides are small; the weights between them need no damage.
        const int number = ZR::loadPixel<int>(reinterpret_cast<const ZR::uchar*>(&file[at]));
        if (number < 1 || number > 40) {
            continue;
        }
        for (const int wrong : {0, -1, number + 1, 1 << 16, INT_MAX, INT_MIN}) {
            try {
                NnDetector net;
                readInto(net, std::string(file).replace(at, sizeof(int), raw(wrong)));
                net.detect(image);
                ++passes;
            } catch (const char*) {
                ++refusals;
            }
        }
    }
    EXPECT_GT(passes, 0);
    EXPECT_GT(refusals, 0);
}

}  // namespace
