/*
 * Checks what the layer kinds share: stored records, generated source, comparison, cloning and
 * links to bottoms. storedForms() supplies hand-spelled records with matching source fragments,
 * and the first two tests read each entry into a layer and look at what it writes back and what it
 * equals. Two more tables send records of older versions and records with contradictory fields
 * through the same readLayer(). The last tests run a whole network before cloning its layers, and
 * probe the links of a single layer.
 */
#include <set>

#include "LayerTesting.h"
#include "TestImages.h"

namespace {

using namespace Testing;

/// A layer's stored forms, spelled out by hand.
struct StoredForm {
    const char* type;
    // Parameter bytes as the layer reads and writes them. Empty for a kind without parameters,
    // which ComparisonSeesParametersAndKind relies on to choose its expected result.
    std::string record;
    /// Part of the generated source.
    const char* source;
};

// A kind is listed twice where a parameter changes the shape of its source: EltwiseLayer writes
// coefficients or just an operation, and SliceLayer uses addSlicePoint() for points 4, 5 but the
// longer constructor call for 0, 0.
std::vector<StoredForm> storedForms() {
    // A blob's record is num, channels, height and width, then its values, so this is a lone 0.5
    // and the next is a row of two. In the ConvolutionLayer entry the 2 after both blobs matches
    // the filter's width, and stride 3 and pad 4 follow.
    const std::string one = raw(1, 1, 1, 1, 0.5f);
    const std::string pair = raw(1, 1, 1, 2, 0.5f, -1.0f);
    return {
        {"DataLayer", "",
         "DataLayer& x()\n{\n    static DataLayer value(\"x\");\n    return value;\n}\n\n"},
        {"ContrastiveLayer", "", "    static ContrastiveLayer ContrastiveLayer(\"x\");\n"},
        {"ConcatLayer", raw(false), "    static ConcatLayer concatLayer(\"x\", 0);\n"},
        {"ConvolutionLayer", pair + one + raw(2, 3, 4),
         "    static ConvolutionLayer convolutionLayer(x_filter(), x_bias(), \"x\", 3, 4);\n"},
        {"DeConvolutionLayer", pair + one + raw(3),
         "    static DeConvolutionLayer deConvolutionLayer(x_filter(), x_bias(), \"x\", 3);\n"},
        {"EltwiseLayer", raw(0, 1, 0.5f),
         "    std::vector<float> coeffs;\n    coeffs.push_back(0.5);\n    static EltwiseLayer "
         "eltwiseLayer(\"x\", EltwiseLayer::Operation::PRODUCT, coeffs);\n"},
        {"EltwiseLayer", raw(77, 0), "EltwiseLayer::Operation::MAX"},
        {"HeatMapPosition", raw(32, 24, 1, 8, 6, 1, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f),
         "    heatMapPosition.setPatchSize(ZR::Size(32, 24));\n    heatMapPosition.addHeatmap("
         "ZR::Size(8, 6), ZR::RelativeLocation(0.5, ZR::PointF(1, 2), 3, 4, 5));\n"},
        {"InnerProductLayer", pair + one,
         "    static InnerProductLayer innerProductLayer(x_weights(), x_bias(), \"x\");\n"},
        {"LinearTransformLayer", raw(1, 0.5f, 1, 1e-5f),
         "    std::vector<float> a, b;\n    a.push_back(0.5);\n    b.push_back(1e-05);\n"},
        {"LocallyConnectedLayer", raw(1) + pair + raw(1) + one + raw(2),
         "    filter.push_back(x_filter0());\n    bias.push_back(x_bias0());\n"},
        {"PoolingLayer", raw(3, 2), "    static  PoolingLayer  poolingLayer(3,2, \"x\");\n"},
        {"PredictBoxLayer", raw(24, 3, 0.6f, true),
         "    static PredictBoxLayer predictBoxLayer(\"x\", 24, 3, 0.6, 1);\n"},
        {"PReluLayer", one, "    static PReluLayer pReluLayer(\"x\", x_slope());\n"},
        {"ReshapeLayer", raw(4, 3),
         "    static ReshapeLayer reshapeLayer(\"x\" ,ZR::Size(4, 3));\n"},
        {"SliceLayer", raw(1, 3, 2, 4, 5),
         "sliceLayer(\"x\", 2);\n    sliceLayer.addSlicePoint(4, 5);\n"},
        {"SliceLayer", raw(1, 3, 2, 0, 0), "sliceLayer(\"x\", 1, 3, 2);\n    return"},
        {"SoftmaxLayer", raw(1.0f), "    static SoftmaxLayer softmaxLayer(\"x\", 1);\n"},
        {"SubtractLayer", raw("x") + pair,
         "    static SubtractLayer subtractLayer(\"x\", x_meanImage());\n"},
    };
}

// The same literal bytes on every processor: a file written on one is read on the others.
TEST(BaseLayer, EachKindKeepsItsRecordAndSourceForm) {
    for (const StoredForm& form : storedForms()) {
        SCOPED_TRACE(form.type);
        const auto layer = readLayer(form.type, form.record);
        // The bytes must come back unchanged even where the source does not show them: operation
        // 77 is stored again as 77, although the source names it MAX.
        EXPECT_EQ(recordOf(*layer), form.record);
        EXPECT_CONTAINS(sourceOf(*layer), form.source);
        // The name goes into a string literal and into function names such as x_filter(), so a
        // quote in it has to be refused before it yields broken source.
        EXPECT_ASSERTION(sourceOf(*layer, "a\"b"), "not an identifier");
    }
}

TEST(BaseLayer, ComparisonSeesParametersAndKind) {
    for (const StoredForm& form : storedForms()) {
        SCOPED_TRACE(form.type);
        const auto layer = readLayer(form.type, form.record);
        // Kinds with nothing stored compare by name alone, so a DataLayer named x equals a
        // ReluLayer named x but not one named y. Kinds with parameters equal neither.
        const bool comparesNames = form.record.empty();
        EXPECT_TRUE(*layer == *readLayer(form.type, form.record));
        // The qualified call bypasses the kind's own clone(), so the right-hand side is whatever
        // the base class builds by itself. A layer with parameters must not take that for its
        // equal.
        EXPECT_EQ(*layer == *layer->BaseLayer::clone(), comparesNames);
        EXPECT_EQ(*layer == ReluLayer("x"), comparesNames);
        EXPECT_TRUE(*layer != ReluLayer("y"));
    }
    // Between layers of one kind with parameters the name does not count, but the parameters do,
    // with a small tolerance: 0.5 and 0.5000001 pass as equal, 0.6 and 0.61 do not.
    EXPECT_TRUE(ConcatLayer("a") == ConcatLayer("b"));
    EXPECT_FALSE(EltwiseLayer("a") == EltwiseLayer("b"));
    EXPECT_FALSE(SubtractLayer("a") == SubtractLayer("b"));
    EXPECT_TRUE(SoftmaxLayer("a", 0.5f) == SoftmaxLayer("b", 0.5000001f));
    EXPECT_FALSE(PredictBoxLayer("a", 12, 2, 0.6f) == PredictBoxLayer("a", 12, 2, 0.61f));
}

TEST(BaseLayer, OlderRecordsReadWithDefaults) {
    const std::string one = raw(1, 1, 1, 1, 0.5f);
    const std::string location = raw(0.5f, 1.0f, 2.0f, 3.0f, 4.0f);
    const std::string heatMap = raw(32, 24, 1, 8, 6, 1) + location;
    // Here the number of maps and the number of locations are the text digit 1 instead of binary
    // integers.
    const std::string decimalHeatMap = raw(32, 24) + "1" + raw(8, 6) + "1" + location;
    // Reading the old bytes under their version and writing them again must give the last column.
    // That shows the defaults: a convolution without stride and pad gets 1 and 0, a slice without
    // points gets 0, 0, and a heat map without its last number gets 0.
    const std::string cases[][4] = {
        // Type, version, old record, current record.
        {"ConvolutionLayer", "Version 1", one + one + raw(1), one + one + raw(1, 1, 0)},
        {"ConvolutionLayer", "Version 2", one + one + raw(1, 3), one + one + raw(1, 3, 0)},
        {"ConvolutionLayer", "Version 6", one + one + raw(1, 3), one + one + raw(1, 3, 0)},
        {"ConvolutionLayer", "Version 7", one + one + raw(1, 3, 2), one + one + raw(1, 3, 2)},
        {"SliceLayer", "Version 2", raw(1, 3, 2), raw(1, 3, 2, 0, 0)},
        {"SliceLayer", "Version 3", raw(1, 3, 2, 4, 5), raw(1, 3, 2, 4, 5)},
        {"HeatMapPosition", "Version 3", decimalHeatMap, heatMap + raw(0.0f)},
        {"HeatMapPosition", "Version 4", decimalHeatMap + raw(5.0f), heatMap + raw(5.0f)},
        // Only maps taken as the bottom's channels need the newer record.
        {"HeatMapPosition", "Version 9", heatMap + raw(5.0f, false), heatMap + raw(5.0f)},
        {"HeatMapPosition", "Version 9", heatMap + raw(5.0f, true), heatMap + raw(5.0f, true)},
        {"EltwiseLayer", "Version 5", raw(1) + "1" + raw(0.5f), raw(1, 1, 0.5f)},
        {"LocallyConnectedLayer", "Version 5", "1" + one + "1" + one + raw(1),
         raw(1) + one + raw(1) + one + raw(1)},
        {"ConcatLayer", "Version 8", "\x7f", raw(true)},
    };
    for (const auto& [type, version, old, current] : cases) {
        EXPECT_EQ(recordOf(*readLayer(type, old, version)), current) << type << ", " << version;
    }
}

TEST(BaseLayer, RecordsThatContradictThemselvesAreRefused) {
    const std::string one = raw(1, 1, 1, 1, 0.5f);
    const std::string pair = raw(1, 1, 1, 2, 0.5f, -1.0f);
    // Each row breaks one agreement between fields, such as one filter with two biases, or one map
    // size with no location. The map of -2 by -2 is there because its area, 4, looks valid, so
    // both sides must be checked. The last row shows that type names are case-sensitive.
    const std::string cases[][3] = {
        {"ConvolutionLayer", one + one + raw(9, 1, 0), "9 != 1"},
        {"ConvolutionLayer", one + one + raw(1, 0, 0), "stride = 0"},
        {"DeConvolutionLayer", one + pair + raw(1), "1 != 2"},
        {"LinearTransformLayer", raw(1, 0.5f, 0), "1 != 0"},
        {"HeatMapPosition", raw(4, 4, 1, 2, 2, 0), "1 != 0"},
        {"HeatMapPosition", raw(4, 4, 1, -2, -2, 1, ZR::RelativeLocation()), "bad heat map"},
        {"EltwiseLayer", raw(1, -1), "cannot read"},
        {"poolinglayer", "", "Unknown type: poolinglayer"},
    };
    for (const auto& damaged : cases) {
        EXPECT_ASSERTION(readLayer(damaged[0], damaged[1]), damaged[2]);
    }
}

TEST(BaseLayer, EveryKindClonesWithoutLinksAndRefusesToRunUnlinked) {
    const NnDetector net = everyKindNetwork();
    // The pass gives the layers their links and filled blobs. Without it, the checks below that a
    // clone has neither would prove little.
    net.detect(uniformImage({6, 6}, ZR::COLOR_MODE_BGR, 9));
    std::set<std::string> types;
    for (const auto& layer : net.getNetwork()) {
        SCOPED_TRACE(layer->name());
        types.insert(layer->type());
        const auto clone = layer->clone();
        EXPECT_TRUE(*clone == *layer);
        EXPECT_EQ(clone->name(), layer->name());
        EXPECT_EQ(clone->getNumBottomLayers(), 0);
        EXPECT_EQ(clone->getBlob().size(), 0);
        // With no bottoms linked, the clone has to stop at an assertion instead of reading through
        // a missing link.
        EXPECT_ASSERTION(clone->forward(), "Assertion");
    }
    // The set counts a repeated type once. A kind added to everyKindNetwork() changes this number.
    EXPECT_EQ(types.size(), 21u);
}

TEST(BaseLayer, ChecksBottomIndicesAndRefusesToReadItself) {
    SigmoidLayer layer("x");
    EXPECT_ASSERTION(layer.addBottomLayer({&layer, false}), "x cannot be its own bottom");
    EXPECT_ASSERTION(layer.addBottomLayer({}), "no bottom for x");
    layer.addBottomLayer(new DataLayer("in"));
    // One bottom is linked by now, so 0 is the sole valid index. The bound of 1 in the message
    // also shows that the two refused calls above added nothing.
    EXPECT_ASSERTION(layer.getBottomLayer(1), "1 >= 1");
    EXPECT_ASSERTION(layer.getBottomLayer(-1), "-1 < 0");
}

}  // namespace
