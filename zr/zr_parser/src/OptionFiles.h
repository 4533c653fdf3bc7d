#pragma once

#include <cstdint>
#include <string>

#include "ZR_FileUtils.h"

namespace ZR {

/// Stored option files are a few lines long. The bound keeps a wrong path, or a file that keeps
/// growing, from filling the memory.
constexpr int64_t MAX_OPTION_FILE_BYTES = 1 << 20;

/// Puts the text of the option file into `content` and returns true. Otherwise sets `detail` to
/// what the message that names the refused file adds: nothing for a file that cannot be opened,
/// which hosts have always been told in those words alone, otherwise ": " and why, such as for a
/// device or a file that is too large. Only regular files are read.
inline bool readOptionFile(const std::string& path, std::string& content, std::string& detail) {
    const std::string problem = readRegularFile(path, MAX_OPTION_FILE_BYTES, content);
    if (problem.empty()) {
        return true;
    }
    detail = problem.rfind(CANNOT_OPEN_FILE, 0) == 0 ? "" : ": " + problem;
    return false;
}

}  // namespace ZR
