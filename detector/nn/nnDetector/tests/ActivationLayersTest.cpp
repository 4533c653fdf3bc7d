#include "LayerTesting.h"

namespace {

using namespace Testing;

TEST(ActivationLayers, MapEachValueInPlaceExceptForTheSigmoid) {
    const Floats values = {-100, -1.5, 0, 1.5, 100};
    const struct {
        const char* type;
        Floats expected;
        bool inPlace;
    } cases[] = {{"ReluLayer", {0, 0, 0, 1.5, 100}, true},
                 {"SigmoidLayer", {0, 0.18242552f, 0.5, 0.81757448f, 1}, false},
                 {"TangensLayer", {-1.7159f, -1.3273753f, 0, 1.3273753f, 1.7159f}, true}};
    for (const auto& [type, expected, inPlace] : cases) {
        const Blob input = makeBlob(5, 1, 1, 1, values);
        const Blob output = run(*BaseLayer::getBaseLayer(type, "x"), {input});
        EXPECT_BLOB(output, makeBlob(5, 1, 1, 1, expected), 2e-7f) << type;
        EXPECT_EQ(valuesOf(input), inPlace ? valuesOf(output) : values) << type;
    }
}

}  // namespace
