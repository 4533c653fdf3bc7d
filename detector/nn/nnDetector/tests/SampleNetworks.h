/*
 * Builds two small networks with reproducible weights, for the tests and for the programs that
 * write them out as source. randomBlob() supplies the weights, the sample functions return layers
 * that need more than a constructor call, and addLinked() takes each new layer over and wires it
 * to its bottoms by name. A layer must therefore be added after all its bottoms. The blob shapes
 * depend on one another through the whole chain, so a changed kernel, stride or patch size needs
 * new shapes further down.
 */
#pragma once

#include <random>
#include <vector>

#include "NNDetector.h"

namespace Testing {

/// Random sixteenths from -1 to 1, the same for one seed on every platform. Six digits hold them
/// exactly, and sums of their products do not depend on the order.
inline Blob randomBlob(int num, int channels, int height, int width, unsigned seed = 1) {
    // The standard fixes the output of this engine, but not that of its distributions, so the
    // range is made by hand below.
    std::mt19937 random(seed);
    Blob blob(num, channels, height, width);
    for (float& value : blob) {
        // The remainder runs from 0 to 32: 0 gives -1, 16 gives 0 and 32 gives 1.
        value = static_cast<float>(random() % 33) / 16 - 1;
    }
    return blob;
}

/// Appends `layer`, with the earlier layers of the given names as its bottoms.
inline void addLinked(NnDetector& net, const ZR::SharedPtr<BaseLayer>& layer,
                      const std::vector<std::string>& bottoms = {}) {
    // The names form the outer loop, so the bottoms are linked in the order of the list and not in
    // that of the network. A name that no earlier layer has adds no bottom.
    for (const std::string& name : bottoms) {
        for (const auto& earlier : net.getNetwork()) {
            if (earlier->name() == name) {
                layer->addBottomLayer(earlier);
            }
        }
    }
    // Added only after the search, so a layer cannot become its own bottom.
    net.addLayer(layer);
}

inline BaseLayer* sampleLocalLayer() {
    std::vector<Blob> filter;
    std::vector<Blob> bias;
    // A 5 x 5 filter fits a 6 x 6 plane at 2 * 2 = 4 positions, each with its own filter and bias.
    // The position is also the seed, so weights taken from the wrong position change the result.
    for (int position = 0; position < 4; ++position) {
        filter.push_back(randomBlob(2, 2, 5, 5, position));
        bias.push_back(randomBlob(2, 1, 1, 1, position));
    }
    return new LocallyConnectedLayer(filter, bias, "local");
}

inline BaseLayer* sampleLinearLayer() {
    auto* layer = new LinearTransformLayer("linear");
    // Eight values each, for the two channels of 2 x 2 that the local layer puts out.
    layer->setTransform(randomBlob(8, 1, 1, 1, 2), randomBlob(8, 1, 1, 1, 3));
    return layer;
}

inline BaseLayer* sampleHeatMapLayer() {
    auto* layer = new HeatMapPosition("points");
    layer->setPatchSize({6, 6});
    layer->addHeatmap({2, 2}, ZR::RelativeLocation(0.5f, {0.25f, -0.125f}, 30, 1, 2));
    layer->addHeatmap({4, 1}, ZR::RelativeLocation());
    return layer;
}

inline BaseLayer* sampleSliceLayer() {
    auto* layer = new SliceLayer("tail", 1);
    // From channel 1 to the end: three of the four channels of "planes".
    layer->addSlicePoint(1, -1);
    return layer;
}

/// A network over 6 x 6 BGR patches that holds every kind of layer and no default setting.
inline NnDetector everyKindNetwork() {
    NnDetector net;
    net.setName("everyKind");
    net.setInputColorMode(ZR::COLOR_MODE_BGR);
    net.setMeanValues({100, 120.5f, 140});
    net.setMultiplier(1.0f / 128);
    net.setTranspose(true);

    addLinked(net, new DataLayer("data"));
    addLinked(net, new SubtractLayer("centred", randomBlob(1, 3, 6, 6)), {"data"});
    addLinked(net,
              new ConvolutionLayer(randomBlob(4, 3, 3, 3), randomBlob(4, 1, 1, 1), "c->1", 1, 1),
              {"centred"});
    addLinked(net, new PReluLayer("prelu", randomBlob(4, 1, 1, 1)), {"c->1"});
    // Pooling 3 x 3 in steps of 2 rounds up here: 6 x 6 becomes 3 x 3, which "up" doubles to 6 x 6
    // again.
    addLinked(net, new PoolingLayer(3, 2, "pool"), {"prelu"});
    addLinked(net, new DeConvolutionLayer(randomBlob(2, 4, 2, 2), randomBlob(1, 2, 1, 1), "up", 2),
              {"pool"});
    addLinked(net, new TangensLayer("tangens"), {"up"});
    addLinked(net, sampleLocalLayer(), {"tangens"});
    addLinked(net, sampleLinearLayer(), {"local"});
    addLinked(net, new SigmoidLayer("sigmoid"), {"linear"});
    addLinked(net, new ReluLayer("relu"), {"linear"});
    addLinked(net, new EltwiseLayer("sum", EltwiseLayer::Operation::SUM, {2, -0.25f}),
              {"sigmoid", "relu"});
    addLinked(net, new SoftmaxLayer("softmax", 0.75f), {"sum"});
    addLinked(net, sampleHeatMapLayer(), {"softmax"});
    addLinked(net, new FlattenLayer("flat"), {"pool"});
    // Takes the 4 * 3 * 3 = 36 values of "flat". Its 16 outputs become four planes of 2 x 2 in
    // "planes", the four regression channels that "boxes" needs at the 2 x 2 positions of
    // "softmax".
    addLinked(net, new InnerProductLayer(randomBlob(1, 1, 16, 36), randomBlob(1, 1, 1, 16), "fc"),
              {"flat"});
    addLinked(net, new ReshapeLayer("planes", {2, 2}), {"fc"});
    addLinked(net, new PredictBoxLayer("boxes", 24, 3, 0.125f, true), {"softmax", "planes"});
    // Segment 1 of 2, so channels 2 and 3. With two channels of 2 x 2 it matches "softmax" for the
    // joining below.
    addLinked(net, new SliceLayer("half", 1, 2, 1), {"planes"});
    addLinked(net, sampleSliceLayer(), {"planes"});
    addLinked(net, new ConcatLayer("joined", false), {"half", "softmax"});
    addLinked(net, new ContrastiveLayer("distance"), {"half", "tail"});
    net.setSize({6, 6});
    return net;
}

/// Layers named like the locals and derived names of generated source, which must still compile.
inline NnDetector awkwardNamesNetwork() {
    // One chain over a 1 x 1 patch, so that a single filter, bias, factor and offset suffice and
    // only the names matter.
    NnDetector net;
    net.setName("value");
    addLinked(net, new DataLayer("Data"));
    addLinked(
        net,
        new LocallyConnectedLayer({randomBlob(1, 1, 1, 1)}, {randomBlob(1, 1, 1, 1)}, "filter"),
        {"Data"});
    auto* a = new LinearTransformLayer("a");
    a->setTransform({2}, {1});
    addLinked(net, a, {"filter"});
    addLinked(net, new ReluLayer("locallyConnectedLayer"), {"a"});
    addLinked(net, new SigmoidLayer("filter_bias1"), {"locallyConnectedLayer"});
    addLinked(net, new TangensLayer("p_"), {"filter_bias1"});
    net.setSize({1, 1});
    return net;
}

}  // namespace Testing
