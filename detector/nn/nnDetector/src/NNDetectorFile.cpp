// The network file. Texts end in a zero byte, numbers take 32 bits, and a newline closes each line:
//
//     version
//     name
//     width height
//     colour mode                                          (since "Version 8")
//     layer count
//     type name parameters bottom-count bottom-names...    (for each layer)
//
// "Version 9" adds to a heat-map decoder whether its maps are the channels of its bottom. It is
// written only for a network that needs it, so that the others stay readable where "Version 8" is
// the newest.

#include <algorithm>
#include <map>

#include "LayerFields.h"
#include "NNDetector.h"

namespace {

using Layer = ZR::SharedPtr<BaseLayer>;

constexpr const char* FIRST_VERSION_WITH_COLOR_MODE = "Version 8";

/// Layers own their bottoms, so destroying a chain takes stack in proportion to its length.
constexpr uint32_t MAX_LAYERS = 4096;

template <typename T>
void writeLine(ZR::ArchiveO& archive, const T& field) {
    LayerFields::write(archive, field);
    archive& SEPARATOR;
}

template <typename T>
T readLine(ZR::ArchiveI& archive) {
    T field{};
    LayerFields::read(archive, field);
    archive& SEPARATOR;
    return field;
}

void writeLayer(ZR::ArchiveO& archive, const BaseLayer& layer) {
    layer.saveBaseLayer(archive);
    layer.serialize(archive);
    writeLine(archive, layer.getBottomLayersName());
}

/// Asserts unless reading the file back links each layer to the very bottoms it has: the last
/// layer of each bottom's name before it.
void checkLinks(const std::vector<Layer>& layers) {
    std::map<std::string, const BaseLayer*> byName;
    for (const Layer& layer : layers) {
        for (const Layer& bottom : layer->bottomLayers()) {
            const auto named = byName.find(bottom->name());
            ZR_ASSERT(named != byName.end() && named->second == bottom.get(),
                      "bottom " << bottom->name() << " of " << layer->name()
                                << " is not the last layer of its name before it");
        }
        byName[layer->name()] = layer.get();
    }
}

/// Asserts unless the reader takes the network back: no more layers than it reads, and names that
/// it reads whole. A bottom is a layer of the network, so its name is checked with the layers.
void checkReadable(const std::string& name, const std::vector<Layer>& layers) {
    const size_t count = layers.size();
    ZR_ASSERT(count <= MAX_LAYERS, count << " layers: a file holds at most " << MAX_LAYERS);
    const auto fits = [](const std::string& text) {
        return text.size() <= ZR::MAX_ARCHIVE_STRING_LENGTH && text.find('\0') == std::string::npos;
    };
    ZR_ASSERT(fits(name), "a file cannot hold the network name " << name);
    for (const Layer& layer : layers) {
        ZR_ASSERT(fits(layer->name()), "a file cannot hold the layer name " << layer->name());
    }
}

void readBottoms(ZR::ArchiveI& archive, const std::map<std::string, Layer>& earlier,
                 BaseLayer& layer) {
    int32_t count = 0;
    readRecord(archive, count);
    // Only a damaged file counts fewer than no bottoms.
    ZR_ASSERT_GE(count, 0);
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        readRecord(archive, name);
        const auto bottom = earlier.find(name);
        ZR_ASSERT(bottom != earlier.end(), "no layer " << name << " before " << layer.name());
        layer.addBottomLayer(bottom->second);
    }
    archive& SEPARATOR;
}

std::vector<Layer> readLayers(ZR::ArchiveI& archive) {
    const auto count = readLine<uint32_t>(archive);
    ZR_ASSERT_LE(count, MAX_LAYERS);
    std::vector<Layer> layers;
    std::map<std::string, Layer> byName;
    for (uint32_t i = 0; i < count; ++i) {
        const Layer layer = BaseLayer::loadBaseLayer(archive);
        layer->setBounded(true);
        layer->serialize(archive);
        // Bottoms are found before the layer takes its name, so one of its own name is the last
        // such layer before it: a layer that is its own bottom would read the output it writes,
        // and its shared pointer to itself would never let it go.
        readBottoms(archive, byName, *layer);
        byName[layer->name()] = layer;
        layers.push_back(layer);
    }
    return layers;
}

ZR::ColorMode readColorMode(ZR::ArchiveI& archive) {
    if (!isAtLeast(archive, FIRST_VERSION_WITH_COLOR_MODE)) {
        return ZR::COLOR_MODE_MONO;
    }
    const auto mode = readLine<ZR::ColorMode>(archive);
    // A mode past the last has no depth to size the mean values by: refused before any layer.
    ZR_ASSERT(mode >= ZR::COLOR_MODE_UNDEFINED && mode < ZR::COLOR_MODE_END,
              "incorrect color mode: " << mode);
    return mode;
}

}  // namespace

ZR::ArchiveO& operator&(ZR::ArchiveO& archive, const NnDetector& net) {
    checkLinks(net.network_);
    checkReadable(net.name_, net.network_);
    std::string version = NN_CLASSIFIER_VERSION;
    for (const Layer& layer : net.network_) {
        version = std::max(version, layer->fileVersion());
    }
    archive.setVersion(version);
    writeLine(archive, version);
    writeLine(archive, net.name_);
    writeLine(archive, net.size_);
    writeLine(archive, net.inputColorMode_);
    writeLine(archive, static_cast<uint32_t>(net.network_.size()));
    for (const Layer& layer : net.network_) {
        writeLayer(archive, *layer);
    }
    return archive;
}

void operator&(ZR::ArchiveI& archive, NnDetector& net) {
    const auto version = readLine<std::string>(archive);
    archive.setVersion(version);
    // Versions sort as texts, so a damaged "Version 85" would pass a bound of "Version 9".
    ZR_ASSERT(version <= NN_CLASSIFIER_VERSION || version == NN_NEWEST_VERSION,
              "Wrong version number " << version);
    auto name = readLine<std::string>(archive);
    const auto size = readLine<ZR::Size>(archive);
    // The size only marks the network as complete; passes take whatever input they are given.
    const ZR::ColorMode colorMode = readColorMode(archive);
    std::vector<Layer> layers = readLayers(archive);

    net.setInputColorMode(colorMode);
    net.name_ = std::move(name);
    net.size_ = size;
    net.network_ = std::move(layers);
    net.outputLayers_.clear();
}

bool NnDetector::load(const std::string& path) {
    ZR::ArchiveI::load(path, *this);
    return isLoaded();
}
