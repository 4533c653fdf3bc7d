/*
 * Collects named images in one static list and writes them to numbered files; saving keeps the
 * list, and only `reset` empties it.
 */
#include "ZR_DebugImages.h"

#include "ZR_Assert.h"
#include "ZR_ResizeImage.h"

namespace ZR {
namespace {

bool leadsUpward(const std::string& name) {
    // The added slashes let one pattern find ".." at the start, middle or end of a name, while
    // "a..b" passes.
    return ("/" + name + "/").find("/../") != std::string::npos;
}

std::string withTwoDigits(size_t number) {
    // Padding keeps the first hundred files in order when sorted by name.
    return (number < 10 ? "0" : "") + std::to_string(number);
}

}  // namespace

std::vector<std::pair<std::string, Image>> DebugImages::debugImages_;

void DebugImages::add(const Image& image, const std::string& name, int zoom) {
    ZR_ASSERT_GE(zoom, 0);
    ZR_CHECK_PIXELS(image);
    if (zoom == 1) {
        debugImages_.emplace_back(name, image);
        return;
    }
    Image enlarged;
    resizeImageNn(image, enlarged, static_cast<float>(zoom));
    debugImages_.emplace_back(name, enlarged);
}

void DebugImages::save(const std::string& directory, const std::string& extension) {
    for (size_t i = 0; i < debugImages_.size(); ++i) {
        const auto& [name, image] = debugImages_[i];
        ZR_ASSERT(!leadsUpward(name), "debug image name leaves the directory: " << name);
        image.save(directory + "/" + withTwoDigits(i) + "_" + name + extension);
    }
}

void DebugImages::reset() {
    debugImages_.clear();
}

}  // namespace ZR
