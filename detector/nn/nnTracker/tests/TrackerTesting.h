#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NnTracker.h"
#include "TestImages.h"
#include "TestLog.h"

namespace Testing {

using Floats = std::vector<float>;
using Mode = NnTracker::Type;
using Network = ZR::SharedPtr<NnDetector>;

/// A score that no mode writes.
constexpr float UNTOUCHED = -7;

/// Keeps the output it was given, an empty one too.
class FixedLayer : public DataLayer {
public:
    FixedLayer(const std::string& name, const Blob& output) : DataLayer(name) { setBlob(output); }

    void forward() override {}
};

inline Blob blobOf(const Floats& values) {
    Blob blob;
    Blob::convert(values, blob);
    return blob;
}

/// A network of `outputLayers` side by side, each fed with the patch's bytes as they are.
inline Network networkOf(const ZR::Size& size,
                         const std::vector<ZR::SharedPtr<BaseLayer>>& outputLayers) {
    const Network network = new NnDetector;
    const ZR::SharedPtr<BaseLayer> input = new DataLayer("input");
    network->addLayer(input);
    for (const auto& layer : outputLayers) {
        layer->addBottomLayer(input);
        network->addLayer(layer);
    }
    network->setMultiplier(1);
    network->setSize(size);
    return network;
}

/// A network that gives `outputs` whatever it sees. The default patch has its centre at (4, 2).
inline Network answering(const Floats& outputs, const ZR::Size& size = {9, 5}) {
    return networkOf(size, {new FixedLayer("output", blobOf(outputs))});
}

/// The patch of the last pass, row by row.
inline Floats seenBy(const Network& network) {
    return network->getNetwork().front()->getBlob();
}

/// A frame whose pixel (x, y) is `base` + x + 10 y, modulo 256.
inline ZR::Image rampFrame(int base = 0) {
    return imageOf({100, 80}, ZR::COLOR_MODE_MONO,
                   [base](int x, int y) { return base + x + 10 * y; });
}

inline ZR::SharedPtr<ZR::ImageData> sourceOf(const ZR::Image& image) {
    const ZR::SharedPtr<ZR::ImageData> source = new ZR::ImageData;
    source->set(image);
    return source;
}

inline ZR::ObjectLocation box(float x, float y, float width, float height, float angle = 0,
                              ZR::Side::Value side = ZR::Side::RIGHT) {
    return {{x, y}, {width, height}, angle, side};
}

/// A tracker whose patch is the object's own box.
inline NnTracker trackerOf(Mode::Value mode, const Network& network, float threshold = 0) {
    return {mode, network, ZR::RelativeLocation(), threshold, false, false};
}

struct Outcome {
    ZR::LocationState location;
    bool verified = false;
    float score = UNTOUCHED;
};

inline Outcome track(NnTracker tracker, const ZR::ObjectLocation& location) {
    Outcome outcome{location};
    tracker.detect(rampFrame(), outcome.location, outcome.verified, outcome.score);
    return outcome;
}

inline testing::AssertionResult sameBox(const ZR::ObjectLocation& actual,
                                        const ZR::ObjectLocation& expected) {
    constexpr float TOLERANCE = 1e-3f;
    if (isNear(actual.center, expected.center, TOLERANCE) &&
        std::abs(actual.size.width - expected.size.width) <= TOLERANCE &&
        std::abs(actual.size.height - expected.size.height) <= TOLERANCE &&
        std::abs(actual.angle - expected.angle) <= TOLERANCE && actual.side == expected.side) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << ", not " << expected;
}

}  // namespace Testing

#define EXPECT_BOX(actual, expected) EXPECT_TRUE(::Testing::sameBox(actual, expected))
