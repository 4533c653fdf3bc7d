#include <cmath>

#include "LayerTesting.h"
#include "TestFiles.h"
#include "TestImages.h"

// Generated and compiled by the build.
extern "C" void everyKind(NNDetector& detector);
ZR::SharedPtr<NNDetector> everyKind();
ZR::SharedPtr<NNDetector> value();

namespace {

using namespace Testing;

NnDetector chainOf(const std::vector<std::string>& names) {
    NnDetector net;
    for (const std::string& name : names) {
        net.addLayer(new DataLayer(name));
    }
    net.joinLayers();
    net.setSize({4, 3});
    return net;
}

std::string networkSource(const NnDetector& net, const std::string& name = "n") {
    std::ostringstream source;
    net.saveToCpp(source, name);
    return source.str();
}

TEST(NetworkSource, CompilesToTheSameNetwork) {
    const NnDetector original = everyKindNetwork();
    EXPECT_TRUE(*everyKind() == original);
    EXPECT_EQ(everyKind().get(), everyKind().get());
    EXPECT_EQ(everyKind()->getNetwork()[2]->name(), "c__1");

    NnDetector copy;
    everyKind(copy);
    const ZR::Image image = randomImage({6, 6}, ZR::COLOR_MODE_BGR);
    EXPECT_EQ(allOutputs(copy, image), allOutputs(original, image));
}

TEST(NetworkSource, NamesLikeThoseOfTheSourceItselfCompile) {
    const NnDetector original = awkwardNamesNetwork();
    EXPECT_TRUE(*value() == original);
    const ZR::Image image = randomImage({1, 1}, ZR::COLOR_MODE_MONO);
    EXPECT_EQ(allOutputs(*value(), image), allOutputs(original, image));
}

TEST(NetworkSource, BuilderOfADefaultNetworkSetsOnlyNameMeansLayersAndSize) {
    EXPECT_CONTAINS(networkSource(chainOf({"a", "b-1"})), R"(NNDetector& n()
{
    static NNDetector nnDetector;

    if (nnDetector.isLoaded())
    {
        return nnDetector;
    }

    nnDetector.setName("n");

    std::vector<float> meanValues;
    meanValues.push_back(0);
    nnDetector.setMeanValues(meanValues);

    // set layer #0:
    ZR::SharedPtr<BaseLayer> p_a(&a(), false);
    nnDetector.addLayer(p_a);

    // set layer #1:
    ZR::SharedPtr<BaseLayer> p_b_1(&b_1(), false);
    nnDetector.addLayer(p_b_1);
    p_b_1->addBottomLayer(p_a);

    nnDetector.setSize(ZR::Size(4, 3));

    return nnDetector;
}

} //nNameSpace
)");
}

TEST(NetworkSource, TrainLogStaysAComment) {
    NnDetector net = chainOf({"a"});
    const std::string code = networkSource(net);
    net.setTrainLog("a\r\n\nb\rc\\ \nd\n");
    EXPECT_EQ(networkSource(net), code + "// a\n// \n// b\n// c\\  //\n// d\n");
}

TEST(NetworkSource, RefusesNamesThatWouldNotBeFunctions) {
    EXPECT_ASSERTION(networkSource(chainOf({"a"}), "c.d"), "not an identifier: c.d");
    EXPECT_ASSERTION(networkSource(chainOf({"a\");evil(\""})), "not an identifier");
    EXPECT_ASSERTION(networkSource(chainOf({"a-b", "a>b"})), "name used twice: a_b");
    EXPECT_ASSERTION(networkSource(chainOf({"n"})), "name used twice: n");
    EXPECT_ASSERTION(networkSource(chainOf({"a"}), "int"), "not an identifier: int");
    EXPECT_ASSERTION(networkSource(chainOf({"class"})), "not an identifier: class");

    // Names that would hide what the source uses, or stand for two things.
    const std::pair<std::vector<std::string>, std::string> clashes[] = {
        {{"nnDetector"}, "nnDetector"},
        {{"meanValues"}, "meanValues"},
        {{"Blob"}, "Blob"},
        {{"NULL"}, "NULL"},
        {{"DataLayer"}, "DataLayer"},
        {{"a", "p_a"}, "p_a"},
    };
    for (const auto& clash : clashes) {
        EXPECT_ASSERTION(networkSource(chainOf(clash.first)),
                         clash.second + " is a name that the source uses");
    }
    EXPECT_ASSERTION(networkSource(chainOf({"a"}), "Blob"), "Blob is a name that the source uses");
    NnDetector net;
    net.addLayer(new DataLayer("conv_filter"));
    net.addLayer(
        new ConvolutionLayer(randomBlob(1, 1, 1, 1), randomBlob(1, 1, 1, 1), "conv", 1, 0));
    EXPECT_ASSERTION(networkSource(net), "name used twice: conv_filter");

    net = chainOf({"a"});
    net.getNetwork()[0]->addBottomLayer(new DataLayer("evil()"));
    EXPECT_ASSERTION(networkSource(net), "no layer evil() before a");
}

TEST(NetworkSource, FileFormReportsFailureAndKeepsTheOldFileWhenItRefuses) {
    const TempDirectory directory;
    NnDetector net = chainOf({"a"});
    const std::string path = directory.path("net_v2.cpp");
    const std::string expected = networkSource(net, "net_v2");
    net.saveToCpp(path);
    EXPECT_EQ(readFile(path), expected);

    EXPECT_ASSERTION(net.saveToCpp(directory.path("missing/n.cpp")), "cannot open file ");
    EXPECT_ASSERTION(net.saveToCpp(FULL_DISK), "cannot write file ");
    net.setMeanValues({NAN});
    EXPECT_ASSERTION(net.saveToCpp(path), "no literal for ");
    EXPECT_EQ(readFile(path), expected);
}

}  // namespace
