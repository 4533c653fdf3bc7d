#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "SampleNetworks.h"
#include "TestLog.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"

namespace Testing {

using Floats = std::vector<float>;

inline Floats valuesOf(const Blob& blob) {
    return blob;
}

inline Blob makeBlob(int num, int channels, int height, int width, const Floats& values) {
    Blob blob;
    Blob::convert(values, blob);
    EXPECT_EQ(blob.size(), num * channels * height * width);
    blob.init(num, channels, height, width);
    return blob;
}

/// Same shape, and values within `tolerance`.
inline testing::AssertionResult sameBlob(const Blob& actual, const Blob& expected,
                                         float tolerance = 0) {
    if (!actual.hasShapeOf(expected)) {
        return testing::AssertionFailure() << actual.shape() << ", not " << expected.shape();
    }
    for (int i = 0; i < actual.size(); ++i) {
        const float value = actual.data()[i];
        if (value != expected.data()[i] && !(std::abs(value - expected.data()[i]) <= tolerance)) {
            return testing::AssertionFailure()
                   << "element " << i << " is " << value << ", not " << expected.data()[i];
        }
    }
    return testing::AssertionSuccess();
}

/// Runs `layer` with `inputs` as the outputs of its bottoms, which are made on the first call.
inline Blob run(BaseLayer& layer, const std::vector<Blob>& inputs) {
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
        if (i >= layer.getNumBottomLayers()) {
            layer.addBottomLayer(new DataLayer("input"));
        }
        layer.getBottomLayer(i)->setBlob(inputs[i]);
    }
    layer.forward();
    return layer.getBlob();
}

inline Blob run(BaseLayer&& layer, const std::vector<Blob>& inputs) {
    return run(layer, inputs);
}

/// A copy of every layer's output after a pass over `image`.
inline std::vector<Floats> allOutputs(const NnDetector& net, const ZR::Image& image) {
    net.detect(image);
    std::vector<Floats> outputs;
    for (const auto& layer : net.getNetwork()) {
        outputs.push_back(layer->getBlob());
    }
    return outputs;
}

/// The bytes of values as they lie in memory: for records made by hand.
template <typename... Values>
std::string raw(const Values&... values) {
    return (std::string(reinterpret_cast<const char*>(&values), sizeof(values)) + ...);
}

/// A new layer of `type`, filled from a record of the given version.
inline ZR::SharedPtr<BaseLayer> readLayer(const std::string& type, const std::string& record,
                                          const std::string& version = NN_CLASSIFIER_VERSION) {
    std::istringstream stream(record);
    ZR::ArchiveI archive(stream);
    archive.setVersion(version);
    const auto layer = BaseLayer::getBaseLayer(type, "x");
    layer->serialize(archive);
    EXPECT_EQ(stream.peek(), EOF) << type << " left part of its record unread";
    return layer;
}

/// The record in the version that a network file of the layer has.
inline std::string recordOf(const BaseLayer& layer) {
    std::ostringstream stream;
    ZR::ArchiveO archive(stream);
    archive.setVersion(layer.fileVersion());
    layer.serialize(archive);
    return stream.str();
}

inline std::string sourceOf(const BaseLayer& layer, const std::string& name = "x") {
    std::ostringstream source;
    layer.saveToCpp(source, name);
    return source.str();
}

}  // namespace Testing

#define EXPECT_BLOB(...) EXPECT_TRUE(::Testing::sameBlob(__VA_ARGS__))
