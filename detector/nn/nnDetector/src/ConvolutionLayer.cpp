#include "ConvolutionLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "BlobLimits.h"
#include "FilterBank.h"
#include "LayerFields.h"
#include "LayerMath.h"
#include "ReluLayer.h"
#include "SourceText.h"
#include "ZR_FloatFilter.h"

namespace {

constexpr const char* FIRST_VERSION_WITH_STRIDE = "Version 2";
constexpr const char* FIRST_VERSION_WITH_PAD = "Version 7";

/// A kernel whose magnitudes sum to less is pruned.
constexpr double MIN_KERNEL_WEIGHT = 1e-7;

}  // namespace

ConvolutionLayer::ConvolutionLayer(const Blob& filter, const Blob& bias, const std::string& name,
                                   int stride, int pad)
    : BaseLayer(name),
      filter_(filter),
      bias_(bias),
      stride_(stride),
      pad_(pad),
      volume_(filter.volume()) {
    checkParameters();
}

void ConvolutionLayer::checkParameters() const {
    NN_CHECK_FILTER_BANK();
    ZR_ASSERT(pad_ >= 0 && pad_ <= MAX_LAYER_OUTPUT, "Pad is not correct, pad = " << pad_);
    ZR_ASSERT_EQ(volume_, filter_.volume());
}

void ConvolutionLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& inputBottom = bottomBlob();
    ZR_ASSERT_GE(inputBottom.num(), 1);
    ZR_ASSERT_EQ(inputBottom.channels(), filter_.channels());
    ZR_ASSERT_GE(filter_.size(), 1);
    checkParameters();

    const ZR::Size inputSize(inputBottom.width() + 2 * pad_, inputBottom.height() + 2 * pad_);
    const ZR::Size kernelSize(filter_.width(), filter_.height());
    ZR_ASSERT(inputSize.width >= kernelSize.width && inputSize.height >= kernelSize.height,
              "input of " << inputSize << " is smaller than the kernel of " << kernelSize);
    const ZR::Size outputSize = outputSizeOf(inputSize, kernelSize);

    const Blob& input = padded(inputBottom);
    shapeOutput(*this, top_, {input.num(), filter_.num(), outputSize.height, outputSize.width},
                volume_);
    if (inputSize == kernelSize) {
        multiplyByFilters(input);
    } else {
        correlateWithFilters(input, inputSize, outputSize, kernelSize);
    }
}

ZR::Size ConvolutionLayer::outputSizeOf(const ZR::Size& inputSize,
                                        const ZR::Size& kernelSize) const {
    return {(inputSize.width - kernelSize.width) / stride_ + 1,
            (inputSize.height - kernelSize.height) / stride_ + 1};
}

const Blob& ConvolutionLayer::padded(const Blob& input) {
    if (pad_ == 0) {
        return input;
    }
    shapeOutput(
        *this, paddedInput_,
        {input.num(), input.channels(), input.height() + 2 * pad_, input.width() + 2 * pad_});
    std::fill(paddedInput_.begin(), paddedInput_.end(), 0.0f);
    for (int n = 0; n < input.num(); ++n) {
        for (int c = 0; c < input.channels(); ++c) {
            for (int y = 0; y < input.height(); ++y) {
                std::copy_n(input.data(n, c, y, 0), input.width(),
                            paddedInput_.data(n, c, pad_ + y, pad_));
            }
        }
    }
    return paddedInput_;
}

// The two steps are public, so each checks what `forward` has made sure of before it computes:
// that it reads inside the input and the filters, and writes inside the output.

void ConvolutionLayer::checkOutputShape(const Blob& input, const ZR::Size& outputSize) const {
    ZR_ASSERT(top_.num() == input.num() && top_.channels() == filter_.num() &&
                  top_.height() == outputSize.height && top_.width() == outputSize.width,
              "the output " << top_.shape() << " is not shaped for " << input.num() << " items of "
                            << filter_.num() << " planes of " << outputSize);
}

void ConvolutionLayer::calculateLayerAsScalarProduct(const Blob& input) const {
    checkParameters();
    ZR_ASSERT(input.volume() >= volume_,
              "an item of " << input.volume() << " values is shorter than a filter of " << volume_);
    checkOutputShape(input, {1, 1});
    multiplyByFilters(input);
}

void ConvolutionLayer::multiplyByFilters(const Blob& input) const {
    Blob output = top_;  // Shares the values.
    multiplyItems(input, filter_, bias_, volume_, output);
    if (doRelu_) {
        ReluLayer::relu(output);
    }
}

void ConvolutionLayer::calculateLayerBySlidingWindow(const Blob& input, const ZR::Size& inputSize,
                                                     const ZR::Size& outputSize,
                                                     const ZR::Size& kernelSize) {
    checkParameters();
    ZR_ASSERT_GE(filter_.size(), 1);
    ZR_ASSERT_EQ(input.channels(), filter_.channels());
    ZR_ASSERT_EQ(inputSize, ZR::Size(input.width(), input.height()));
    ZR_ASSERT_EQ(kernelSize, ZR::Size(filter_.width(), filter_.height()));
    ZR_ASSERT(inputSize.width >= kernelSize.width && inputSize.height >= kernelSize.height &&
                  outputSize == outputSizeOf(inputSize, kernelSize),
              "an input of " << inputSize << " gives no output of " << outputSize
                             << " for the kernel of " << kernelSize);
    checkOutputShape(input, outputSize);
    correlateWithFilters(input, inputSize, outputSize, kernelSize);
}

void ConvolutionLayer::correlateWithFilters(const Blob& input, const ZR::Size& inputSize,
                                            const ZR::Size& outputSize,
                                            const ZR::Size& kernelSize) {
    const bool isPruned = !prunedChannels_.empty();
    for (int n = 0; n < input.num(); ++n) {
        for (int k = 0; k < filter_.num(); ++k) {
            float* output = top_.data(n, k, 0, 0);
            if (isPruned) {
                std::fill_n(output, outputSize.area(), bias_.data()[k]);
            } else {
                ZR::applyFilter<float>(input.data(n, 0, 0, 0), output, inputSize.width,
                                       inputSize.height, filter_.data(k, 0, 0, 0), kernelSize.width,
                                       kernelSize.height, bias_.data()[k], stride_);
            }
            for (int c = isPruned ? 0 : 1; c < input.channels(); ++c) {
                if (!isPruned || !prunedChannels_[k * input.channels() + c]) {
                    addCorrelation(input.data(n, c, 0, 0), inputSize, filter_.data(k, c, 0, 0),
                                   kernelSize, output);
                }
            }
        }
    }
    if (doRelu_) {
        ReluLayer::relu(top_);
    }
}

// What `ZR::applyFilterAdd` does, on bare planes: wrapping one in an image costs as much as
// filtering the smallest of them.
void ConvolutionLayer::addCorrelation(const float* plane, const ZR::Size& inputSize, float* kernel,
                                      const ZR::Size& kernelSize, float* output) {
    if (stride_ == 1 && kernelSize == ZR::Size(3, 3)) {
        ZR::applyFilterAddResToDst_Flt3x3_step4_StLen1_x3264(
            plane, output, inputSize.width, inputSize.height, kernel, kernelSize.width,
            kernelSize.height, 0, inputSize.width, top_.width());
        return;
    }
    correlation_.resize(top_.area());
    ZR::applyFilter<float>(plane, correlation_.data(), inputSize.width, inputSize.height, kernel,
                           kernelSize.width, kernelSize.height, 0, stride_);
    std::transform(correlation_.begin(), correlation_.end(), output, output, std::plus<float>());
}

void ConvolutionLayer::prune() {
    prunedChannels_.clear();
    const auto addMagnitude = [](float sum, float weight) { return sum + std::abs(weight); };
    for (const float* kernel = filter_.begin(); kernel != filter_.end(); kernel += filter_.area()) {
        const float weight = std::accumulate(kernel, kernel + filter_.area(), 0.0f, addMagnitude);
        prunedChannels_.push_back(weight < MIN_KERNEL_WEIGHT);
    }
}

int64_t ConvolutionLayer::valuesHeld() const {
    return BaseLayer::valuesHeld() + paddedInput_.size();
}

void ConvolutionLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, filter_, bias_, volume_, stride_, pad_);
}

void ConvolutionLayer::serialize(ZR::ArchiveI& archive) {
    prunedChannels_.clear();
    readRecord(archive, filter_, bias_, volume_);
    if (isAtLeast(archive, FIRST_VERSION_WITH_STRIDE)) {
        readRecord(archive, stride_);
    }
    if (isAtLeast(archive, FIRST_VERSION_WITH_PAD)) {
        readRecord(archive, pad_);
    }
    checkParameters();
}

void ConvolutionLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    const std::string filter = source.addBlob(filter_, "_filter");
    const std::string bias = source.addBlob(bias_, "_bias");
    source.construct(filter, bias, source.quotedName(), stride_, pad_);
    source.finish();
}

bool ConvolutionLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &ConvolutionLayer::filter_, &ConvolutionLayer::bias_,
                      &ConvolutionLayer::stride_, &ConvolutionLayer::volume_,
                      &ConvolutionLayer::pad_);
}
