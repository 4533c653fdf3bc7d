/*
 * Gives tests temporary directories, a file size limit and a pipe, each held by an object whose
 * destructor undoes what its constructor set up, plus helpers that list and read files.
 */
#include "TestFiles.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Testing {

TempDirectory::TempDirectory()
    : path_(std::filesystem::temp_directory_path() / "korvex-test-XXXXXX") {
    // `mkdtemp` replaces the X's in place, so `path_` then holds the real name.
    if (!mkdtemp(path_.data())) {
        throw std::runtime_error("cannot create " + path_);
    }
}

TempDirectory::~TempDirectory() {
    // With an error code `remove_all` reports failure without throwing `filesystem_error` out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

FileSizeLimit::FileSizeLimit(uint64_t bytes) : outerHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &outerLimit_);
    rlimit limit = outerLimit_;
    // Only the soft limit changes; the hard limit stays, so the destructor may raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("cannot limit the size of files");
    }
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &outerLimit_);
    std::signal(SIGXFSZ, outerHandler_);
}

PipeReader::PipeReader() {
    if (pipe(ends_) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    path_ = "/proc/self/fd/" + std::to_string(ends_[1]);
}

PipeReader::~PipeReader() {
    for (const int end : ends_) {
        if (end >= 0) {
            close(end);
        }
    }
}

std::string PipeReader::received() {
    // `read` reports the end only once no writing end is open; otherwise the loop below would
    // block. The -1 keeps the destructor from closing the descriptor twice.
    if (ends_[1] >= 0) {
        close(ends_[1]);
        ends_[1] = -1;
    }
    std::string content;
    char chunk[4096];
    for (ssize_t count; (count = read(ends_[0], chunk, sizeof(chunk))) > 0;) {
        content.append(chunk, static_cast<size_t>(count));
    }
    return content;
}

std::vector<std::string> listNames(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename());
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::string& path) {
    std::ostringstream content;
    // A file that did not open inserts nothing, which leaves the string empty.
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

}  // namespace Testing
