#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ZR_Image.h"

namespace ZR {

/// The process-wide list of intermediate images for a developer to look at. It has no lock.
class DebugImages {
public:
    DebugImages() = delete;

    /// Appends a copy of `image`, each pixel enlarged to a block of `zoom` x `zoom`. Asserts on a
    /// negative zoom, and unless it is 1 on a mode that `resizeImageNn` does not take.
    static void add(const Image& image, const std::string& name, int zoom = 1);

    /// Saves each entry as `directory`/07_name`extension`, where 07 is its index. Stops with an
    /// assertion at the first that `Image::save` refuses or whose name has ".." as a component.
    static void save(const std::string& directory, const std::string& extension);

    static void reset();

    /// The names and images in the order of adding. `add` and `reset` move or free the pixels.
    static std::vector<std::pair<std::string, Image>> debugImages_;
};

}  // namespace ZR
