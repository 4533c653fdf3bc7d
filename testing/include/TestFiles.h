#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Testing {

/// A device on which every write fails, as on a full disk.
constexpr const char* FULL_DISK = "/dev/full";

/// A fresh directory that is removed with all it holds.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const { return path_ + "/" + name; }

    /// Writes a file, making its directories, and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

/// Lets no file of this process grow beyond `bytes` while it lives, as a full disk or a quota
/// would: a write past the limit fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit outerLimit_;
    void (*outerHandler_)(int);
};

/// A pipe whose writing end has a path, "/proc/self/fd/N", as a host hands its standard output on.
class PipeReader {
public:
    PipeReader();
    ~PipeReader();
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    const std::string& path() const { return path_; }
    /// Closes the writing end and reads all that came through. Holds at most what a pipe buffers.
    std::string received();

private:
    int ends_[2];
    std::string path_;
};

/// The names in `directory`, sorted.
std::vector<std::string> listNames(const std::string& directory);

/// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace Testing
