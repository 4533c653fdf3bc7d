#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Blob.h"
#include "Layers.h"  // Generated networks include nothing but this header.
#include "ZR_Image.h"

/// A network: layers that run in the order in which they were added, and the rule that turns an
/// image into their input. Add and link the layers first, and set the size last.
///
/// Copies share the layers; `clone` does not. Even the constant operations write to the layers'
/// outputs, so a network and its copies serve one caller at a time.
class NnDetector {
public:
    /// Drops the layers and the size; the other settings stay.
    void reset();
    /// A network with layers of its own over the same weights. Asserts unless the name of each
    /// bottom is that of exactly one earlier layer.
    ZR::SharedPtr<NnDetector> clone() const;
    /// Compares colour mode, name, size and the layers' parameters; not their links or the means.
    bool operator==(const NnDetector& other) const;
    void prune();

    /// Asserts that the size is not set yet.
    void addLayer(const ZR::SharedPtr<BaseLayer>& layer);
    /// Makes each layer a bottom of the next.
    void joinLayers();
    const std::vector<ZR::SharedPtr<BaseLayer>>& getNetwork() const { return network_; }

    /// Sets the size of the input patch, which completes the network; asserts that it is not empty.
    void setSize(const ZR::Size& patternSize);
    const ZR::Size& getSize() const { return size_; }
    /// True when both sides of the size are positive; a file may hold any size, but only such a
    /// patch can be cut for the network.
    bool isLoaded() const { return !size_.isEmpty(); }

    void setName(const std::string& name) { name_ = name; }
    std::string getName() const { return name_; }
    /// Free text that ends the generated source as a comment.
    void setTrainLog(const std::string& trainLog) { trainLog_ = trainLog; }
    std::string getTrainLog() const { return trainLog_; }

    // Each byte of a pixel becomes (byte - mean) * multiplier in a channel of its own.

    /// Also cuts the mean values, or fills them with zeros, to one for each byte of a pixel.
    void setInputColorMode(const ZR::ColorMode& colorMode);
    ZR::ColorMode getInputColorMode() const { return inputColorMode_; }
    /// Asserts that there is a value for each byte of a pixel.
    void setMeanValues(const std::vector<float>& meanValues);
    const std::vector<float>& getMeanValues() const { return meanValues_; }
    void setMultiplier(float multiplier) { multiplier_ = multiplier; }
    float getMultiplier() const { return multiplier_; }
    /// Exchanges rows and columns, and reverses the order of the channels.
    void setTranspose(bool transpose) { transpose_ = transpose; }
    bool getTranspose() const { return transpose_; }
    /// Makes each conversion replace the mean values by the image's own.
    void setSamplewiseMeanImageSubtraction(bool on) { samplewiseMeanImageSubtraction_ = on; }
    bool getSamplewiseMeanImageSubtraction() const { return samplewiseMeanImageSubtraction_; }

    /// Writes `image` as item `index` of `count`; asserts on a bad index or too few mean values.
    void convert(const ZR::Image& image, Blob& blob, int index, int count) const;

    /// Runs the layers and returns the last one's output, which lasts until the next pass. Asserts
    /// that there are layers and that they accept the input; its size is not compared with
    /// `getSize`. Images must have the input colour mode and, in a batch, one size. Layers read
    /// from a file also assert when a pass would hold or compute far more than a phone can; the
    /// caller of a network built in code sets its own bounds.
    const Blob& detect(const ZR::Image& image) const;
    const Blob& detect(const std::vector<ZR::Image>& images) const;
    /// Layers that work in place may change `input`.
    const Blob& detect(Blob& input) const;

    /// Chooses the outputs by name, for good. Names that match no layer are ignored.
    void setOutputLayers(const std::vector<std::string>& names);
    /// Unless they were chosen by name, drops from the outputs every layer that is another's
    /// bottom, a ReLU or a PReLU.
    void updateOutputLayers();
    /// The outputs in layer order. The blobs share the layers' memory, and keep it after the
    /// network is gone; the next pass writes over their values.
    std::vector<Blob> getOutputBlobs();
    std::vector<std::string> getOutputNames();

    /// The softmax probability of one class; asserts that there is a score for it.
    static float getAccuracy(const std::vector<float>& results, unsigned int classNumber);

    /// Reads a network file and returns `isLoaded()`. Asserts, changing nothing, when the file does
    /// not open or is damaged.
    bool load(const std::string& path);

    /// Writes C++ source that rebuilds the network and offers it as `void name(NNDetector&)` and
    /// `ZR::SharedPtr<NNDetector> name()`. Asserts, writing nothing, unless `name` and the layers'
    /// fixed names are distinct identifiers and all parameters are finite.
    void saveToCpp(std::ostream& out, const std::string& name) const;
    /// The same under the file's name without extension; also asserts when writing fails.
    void saveToCpp(const std::string& path) const;

    /// The network file holds name, size, colour mode and layers, and none of the other settings.
    /// It is of `NN_CLASSIFIER_VERSION`, or of the newer version that one of its layers needs.
    /// A bottom is stored by name, so the writer asserts, writing nothing, unless each one is the
    /// last layer of its name before the layer that reads it. It asserts too on what the reader
    /// refuses: more than 4096 layers, or a name of over 999 characters or with a zero byte.
    friend ZR::ArchiveO& operator&(ZR::ArchiveO& archive, const NnDetector& net);
    /// Reads the versions that sort up to `NN_CLASSIFIER_VERSION`, and `NN_NEWEST_VERSION`;
    /// asserts, changing nothing, on another or on damage.
    friend void operator&(ZR::ArchiveI& archive, NnDetector& net);

private:
    std::vector<const BaseLayer*> outputs();

    ZR::ColorMode inputColorMode_ = ZR::COLOR_MODE_MONO;
    mutable Blob inputBlob_;
    std::string name_;
    std::string trainLog_;
    ZR::Size size_;
    float multiplier_ = 1.0f / 256;
    bool transpose_ = false;
    mutable std::vector<float> meanValues_ = {0.0f};
    bool samplewiseMeanImageSubtraction_ = false;
    std::vector<ZR::SharedPtr<BaseLayer>> network_;
    /// A flag for each layer; empty while undecided.
    std::vector<bool> outputLayers_;
    bool autoOutputLayers_ = true;
};

/// The spelling of generated sources.
using NNDetector = NnDetector;

/// A layer's name in generated source: '-' and '>' become '_'.
std::string fixName(const std::string& name);
