// A network file, then a forward pass with it, and the steps of its convolutions on their own; last
// the outputs of its passes, which a host may keep after the network is gone.

#include <numeric>
#include <sstream>

#include "ConvolutionLayer.h"
#include "Fuzzing.h"
#include "NNDetector.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"

namespace {

/// The patch is the caller's to supply, so its size is no fault of the library.
ZR::Image patchFor(const NnDetector& net) {
    constexpr int MAX_SIDE = 40;
    const ZR::Size size(std::min(net.getSize().width, MAX_SIDE),
                        std::min(net.getSize().height, MAX_SIDE));
    ZR::Image patch(size, net.getInputColorMode());
    for (int y = 0; y < size.height; ++y) {
        std::iota(patch.row(y), patch.row(y) + patch.rowBytes(), static_cast<uint8_t>(7 * y));
    }
    return patch;
}

/// With the sizes of `input`, of the output of the last pass, and of kernels that would give it.
void runSteps(ConvolutionLayer& convolution, const Blob& input) {
    const ZR::Size inputSize(input.width(), input.height());
    const Blob& output = convolution.getBlob();
    const ZR::Size outputSize(output.width(), output.height());
    const ZR::Size kernelAtStepOne(inputSize.width - outputSize.width + 1,
                                   inputSize.height - outputSize.height + 1);
    accepts([&] { convolution.calculateLayerAsScalarProduct(input); });
    for (const ZR::Size& kernelSize : {inputSize, kernelAtStepOne}) {
        accepts([&] {
            convolution.calculateLayerBySlidingWindow(input, inputSize, outputSize, kernelSize);
        });
    }
}

/// Reads a network from `input` and drives it; returns the outputs of its passes.
std::vector<Blob> runNetwork(const std::string& input) {
    NnDetector net;
    std::istringstream in(input);
    ZR::ArchiveI reader(in);
    if (!accepts([&] { reader& net; })) {
        return {};
    }
    std::vector<Blob> outputs;
    accepts([&] {
        net.detect(patchFor(net));
        outputs = net.getOutputBlobs();
    });
    accepts([&] { outputs.push_back(net.clone()->detect(patchFor(net))); });
    // A host may run a convolution's steps by themselves, on any blob: here on those of the first
    // and the last layer, which a pass over every layer's blob would repeat in the square of them.
    const std::vector<ZR::SharedPtr<BaseLayer>>& layers = net.getNetwork();
    for (const ZR::SharedPtr<BaseLayer>& layer : layers) {
        if (auto* convolution = dynamic_cast<ConvolutionLayer*>(layer.get())) {
            runSteps(*convolution, layers.front()->getBlob());
            runSteps(*convolution, layers.back()->getBlob());
        }
    }

    std::ostringstream out;
    ZR::ArchiveO writer(out);
    accepts([&] { writer& net; });
    accepts([&] { net.saveToCpp(out, "fuzzed"); });
    return outputs;
}

}  // namespace

void fuzz(const std::string& input) {
    const std::vector<Blob> outputs = runNetwork(input);
    std::ostringstream out;
    ZR::ArchiveO writer(out);
    for (const Blob& output : outputs) {
        writer& output;
    }
}
