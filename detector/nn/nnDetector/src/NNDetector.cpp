#include "NNDetector.h"

#include <algorithm>
#include <set>

#include "BlobLimits.h"
#include "ImagePlanes.h"
#include "LayerMath.h"
#include "ZR_Check.h"
#include "ZR_Math.h"

namespace {

float channelMean(const ZR::Image& image, int channel) {
    float sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += image.data(x, y)[channel];
        }
    }
    return sum / static_cast<float>(image.size().area());
}

}  // namespace

void NnDetector::reset() {
    size_ = ZR::Size();
    network_.clear();
    outputLayers_.clear();
}

ZR::SharedPtr<NnDetector> NnDetector::clone() const {
    ZR::SharedPtr<NnDetector> copy(new NnDetector(*this));
    copy->inputBlob_.reset();
    copy->network_.clear();
    for (size_t i = 0; i < network_.size(); ++i) {
        const ZR::SharedPtr<BaseLayer> pLayer = network_[i]->clone();
        for (const std::string& bottomName : network_[i]->getBottomLayersName()) {
            for (const auto& earlier : copy->network_) {
                if (earlier->name() == bottomName) {
                    pLayer->addBottomLayer(earlier);
                }
            }
        }
        ZR_ASSERT_EQ(pLayer->getBottomLayersName(), network_[i]->getBottomLayersName());
        copy->network_.push_back(pLayer);
    }
    return copy;
}

bool NnDetector::operator==(const NnDetector& other) const {
    const auto sameLayer = [](const auto& a, const auto& b) {
        return a->type() == b->type() && *a == *b;
    };
    return inputColorMode_ == other.inputColorMode_ && name_ == other.name_ &&
           size_ == other.size_ &&
           std::equal(network_.begin(), network_.end(), other.network_.begin(),
                      other.network_.end(), sameLayer);
}

void NnDetector::prune() {
    for (const auto& layer : network_) {
        layer->prune();
    }
}

void NnDetector::addLayer(const ZR::SharedPtr<BaseLayer>& layer) {
    ZR_ASSERT(size_ == ZR::Size(), "size must be inicialized after");
    network_.push_back(layer);
    outputLayers_.push_back(true);
}

void NnDetector::joinLayers() {
    for (size_t i = 1; i < network_.size(); ++i) {
        network_[i]->addBottomLayer(network_[i - 1]);
    }
}

void NnDetector::setSize(const ZR::Size& patternSize) {
    // Both sides must be positive, not only their product: no patch of a negative side can be cut,
    // and sides of 65536 multiply to 0 in 32 bits.
    ZR_ASSERT_AS(!patternSize.isEmpty(), "patternSize.area()", "pattern can't be empty");
    size_ = patternSize;
    updateOutputLayers();
}

void NnDetector::setInputColorMode(const ZR::ColorMode& colorMode) {
    meanValues_.resize(ZR::depth(colorMode));
    inputColorMode_ = colorMode;
}

void NnDetector::setMeanValues(const std::vector<float>& meanValues) {
    // A longer list passes: older generated sources give three means and no colour mode.
    const size_t depth = ZR::depth(inputColorMode_);
    ZR_ASSERT_AS(depth <= meanValues.size(),
                 "((ZR::uint)ZR::depth(inputColorMode_)) == (meanValues_.size())",
                 depth << " != " << meanValues.size() << "\n");
    meanValues_ = meanValues;
}

void NnDetector::convert(const ZR::Image& image, Blob& blob, int index, int count) const {
    ZR_CHECK_PIXELS(image);
    ZR_ASSERT_GE(index, 0);
    ZR_ASSERT_LT(index, count);
    const int depth = image.depth();
    if (samplewiseMeanImageSubtraction_) {
        meanValues_.resize(depth);
        for (int c = 0; c < depth; ++c) {
            meanValues_[c] = channelMean(image, c);
        }
    }
    ZR_ASSERT_LE(depth, (int)meanValues_.size());

    if (transpose_) {
        blob.init(count, depth, image.width(), image.height());
    } else {
        blob.init(count, depth, image.height(), image.width());
    }
    for (int c = 0; c < depth; ++c) {
        float* plane = blob.data(index, transpose_ ? depth - 1 - c : c, 0, 0);
        writePlane(image, c, meanValues_[c], multiplier_, transpose_, plane);
    }
}

const Blob& NnDetector::detect(const ZR::Image& image) const {
    ZR_ASSERT_GT(network_.size(), 0);
    ZR::checkColorMode(image, inputColorMode_);
    convert(image, inputBlob_, 0, 1);
    return detect(inputBlob_);
}

const Blob& NnDetector::detect(const std::vector<ZR::Image>& images) const {
    ZR_ASSERT_GT(network_.size(), 0);
    ZR_ASSERT_GT(images.size(), 0);
    const int count = ZR::saturateCast<int>(images.size());
    for (int i = 0; i < count; ++i) {
        ZR::checkImage(images[i], images[0].size(), inputColorMode_);
        convert(images[i], inputBlob_, i, count);
    }
    return detect(inputBlob_);
}

const Blob& NnDetector::detect(Blob& input) const {
    ZR_ASSERT_GT(network_.size(), 0);
    network_.front()->setBlob(input);
    int64_t values = 0;
    for (const auto& layer : network_) {
        layer->forward();
        values += layer->valuesHeld();
        ZR_ASSERT(values <= MAX_NETWORK_OUTPUT || !layer->isBounded(),
                  "too many values up to layer " << layer->name());
    }
    return network_.back()->getBlob();
}

void NnDetector::setOutputLayers(const std::vector<std::string>& names) {
    autoOutputLayers_ = false;
    outputLayers_.clear();
    for (const auto& layer : network_) {
        outputLayers_.push_back(std::count(names.begin(), names.end(), layer->name()) > 0);
    }
}

void NnDetector::updateOutputLayers() {
    if (!autoOutputLayers_) {
        return;
    }
    std::set<std::string> bottomNames;
    for (const auto& layer : network_) {
        const std::vector<std::string> names = layer->getBottomLayersName();
        bottomNames.insert(names.begin(), names.end());
    }
    for (size_t i = 0; i < outputLayers_.size(); ++i) {
        const std::string type = network_[i]->type();
        if (type == "ReluLayer" || type == "PReluLayer" || bottomNames.count(network_[i]->name())) {
            outputLayers_[i] = false;
        }
    }
}

std::vector<const BaseLayer*> NnDetector::outputs() {
    if (outputLayers_.empty()) {
        outputLayers_.assign(network_.size(), true);
        updateOutputLayers();
    }
    std::vector<const BaseLayer*> layers;
    for (size_t i = 0; i < outputLayers_.size(); ++i) {
        if (outputLayers_[i]) {
            layers.push_back(network_[i].get());
        }
    }
    return layers;
}

std::vector<Blob> NnDetector::getOutputBlobs() {
    std::vector<Blob> blobs;
    for (const BaseLayer* layer : outputs()) {
        blobs.push_back(layer->getBlob());
    }
    return blobs;
}

std::vector<std::string> NnDetector::getOutputNames() {
    std::vector<std::string> names;
    for (const BaseLayer* layer : outputs()) {
        names.push_back(layer->name());
    }
    return names;
}

float NnDetector::getAccuracy(const std::vector<float>& results, unsigned int classNumber) {
    ZR_ASSERT(classNumber < results.size(), "incorrect class number " << classNumber);
    return softmaxProbability(results.data(), results.size(), classNumber);
}
