#pragma once

#include <cstdint>
#include <string>

#include "ZR_FileUtils.h"

namespace ZR {

/// Stored option files are a few lines long. The bound keeps a wrong path, or a file that keeps
/// growing, from filling the memory.
constexpr int64_t MAX_OPTION_FILE_BYTES = 1 << 20;

/// Puts the text of the option file into `content` and returns an empty text, or returns why the
/// file cannot be read. Only regular files are read.
inline std::string readOptionFile(const std::string& path, std::string& content) {
    return readRegularFile(path, MAX_OPTION_FILE_BYTES, content);
}

}  // namespace ZR
