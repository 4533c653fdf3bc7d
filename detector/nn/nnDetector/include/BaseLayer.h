#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Blob.h"
#include "ZR_Assert.h"
#include "ZR_SharedPtr.h"

/// The version of the network files that are written, unless a layer needs a newer one.
inline const std::string NN_CLASSIFIER_VERSION = "Version 8";
/// The newest version that is read. It is written only for a network that holds a heat-map decoder
/// whose maps are its bottom's channels, which it records; other files stay readable as before.
inline const std::string NN_NEWEST_VERSION = "Version 9";

/// One step of a network: it reads the outputs of its bottom layers and leaves its own in its top
/// blob. A layer serves one caller at a time.
class BaseLayer {
public:
    explicit BaseLayer(const std::string& name) : name_(name) {}
    virtual ~BaseLayer() = default;

    /// Computes the output; asserts when the bottoms do not fit. A pass over inputs of the shapes
    /// of the pass before allocates nothing.
    virtual void forward() = 0;
    /// Looks for weights that need not be computed.
    virtual void prune() {}
    /// The class name, which is the kind's key in network files.
    virtual std::string type() const = 0;

    /// The parameter record that follows the layer's head. Reading asserts on a damaged one.
    virtual void serialize(ZR::ArchiveO& archive) const = 0;
    virtual void serialize(ZR::ArchiveI& archive) = 0;
    /// Writes C++ source for a function `fixedName` that returns a static copy of this layer under
    /// that name. Asserts that it is an identifier and that all parameters are finite.
    virtual void saveToCpp(std::ostream& out, const std::string& fixedName) const = 0;

    /// A layer of the same name and parameters, sharing the weights, without bottoms or output.
    /// This base version knows no parameters and gives the factory's.
    virtual ZR::SharedPtr<BaseLayer> clone() const;
    /// The oldest network-file version whose record holds this layer whole.
    virtual const std::string& fileVersion() const { return NN_CLASSIFIER_VERSION; }
    /// Compares the parameters. A kind without any compares the names, whatever `other` is.
    virtual bool compare(const BaseLayer& other) const = 0;

    /// The floats of output and scratch that the last pass left.
    virtual int64_t valuesHeld() const { return top_.size(); }

    /// A bounded layer refuses a pass whose output or work lies beyond limits meant to stop damaged
    /// files; the file reader bounds the layers it reads. Others are bounded by their caller.
    /// Clones keep the setting.
    void setBounded(bool bounded) { bounded_ = bounded; }
    bool isBounded() const { return bounded_; }

    bool operator==(const BaseLayer& other) const { return compare(other); }
    bool operator!=(const BaseLayer& other) const { return !compare(other); }

    const std::string& name() const { return name_; }

    const Blob& getBlob() const { return top_; }
    /// Makes the output share `blob`: how a network feeds its first layer.
    void setBlob(const Blob& blob) { top_ = blob; }

    /// Asserts, changing nothing, unless `layer` is another layer: none can read its own output.
    void addBottomLayer(const ZR::SharedPtr<BaseLayer>& layer);
    const std::vector<ZR::SharedPtr<BaseLayer>>& bottomLayers() const { return bottomLayers_; }
    int getNumBottomLayers() const { return static_cast<int>(bottomLayers_.size()); }
    /// Asserts on a bad index.
    ZR::SharedPtr<BaseLayer> getBottomLayer(int i) const;
    std::vector<std::string> getBottomLayersName() const;

    /// A new layer with default parameters; asserts on an unknown `type`.
    static ZR::SharedPtr<BaseLayer> getBaseLayer(const std::string& type, const std::string& name);

    /// Writes the head of the layer's record: type and name.
    void saveBaseLayer(ZR::ArchiveO& archive) const;
    /// Reads a head and makes its layer; the parameters are left for `serialize`.
    static ZR::SharedPtr<BaseLayer> loadBaseLayer(ZR::ArchiveI& archive);

    /// The `saveToCpp` of a kind that is built from its name alone.
    void baseSaveToCpp(std::ostream& out, const std::string& fixedName) const;

protected:
    /// The output of bottom `i`. Asserts that there is such a layer.
    const Blob& bottomBlob(int i = 0) const;

    /// Takes over a new copy of a layer and drops its bottoms and output.
    static ZR::SharedPtr<BaseLayer> detach(BaseLayer* copy);

    std::vector<ZR::SharedPtr<BaseLayer>> bottomLayers_;
    Blob top_;
    std::string name_;
    bool bounded_ = false;
};

// A new kind puts one of the last two macros in its class, and a line in the factory's table.

#define NN_DETAIL_LAYER(Kind)                         \
    void forward() override;                          \
    std::string type() const override {               \
        return #Kind;                                 \
    }                                                 \
    ZR::SharedPtr<BaseLayer> clone() const override { \
        return detach(new Kind(*this));               \
    }

/// Declares a kind's virtual operations, and defines `type` and `clone`.
#define NN_LAYER(Kind)                                                              \
    NN_DETAIL_LAYER(Kind)                                                           \
    void serialize(ZR::ArchiveO& archive) const override;                           \
    void serialize(ZR::ArchiveI& archive) override;                                 \
    void saveToCpp(std::ostream& out, const std::string& fixedName) const override; \
    bool compare(const BaseLayer& other) const override

/// For a kind that stores nothing but its name: defines all but `forward`.
#define NN_LAYER_WITHOUT_PARAMETERS(Kind)                                            \
    NN_DETAIL_LAYER(Kind)                                                            \
    void serialize(ZR::ArchiveO&) const override {}                                  \
    void serialize(ZR::ArchiveI&) override {}                                        \
    void saveToCpp(std::ostream& out, const std::string& fixedName) const override { \
        baseSaveToCpp(out, fixedName);                                               \
    }                                                                                \
    bool compare(const BaseLayer& other) const override {                            \
        return name() == other.name();                                               \
    }
