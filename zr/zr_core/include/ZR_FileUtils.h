#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Paths are bytes with '/' as the only separator; every comparison is case-sensitive.

namespace ZR {

/// What stands before the last '/'; empty when there is none.
std::string getFileDirectory(const std::string& path);
/// What follows the last '/'.
std::string getFileName(const std::string& path);
/// The file name up to its last '.'.
std::string getFileNameBase(const std::string& path);
/// The file name from its last '.' on, dot included; empty when it has none.
std::string getFileExtention(const std::string& path);
/// Asserts on an empty path.
bool isFullPath(const std::string& path);
/// True when `path` ends with one of the texts.
bool checkExtensions(const std::string& path, const std::vector<std::string>& extensions);

/// True when the path opens for reading, as a directory does too.
bool isFileExists(const std::string& path);
bool isDirectory(const std::string& path);
/// In bytes; -1 when it cannot be told.
int64_t getFileSize(const std::string& path);
/// Asserts when the file's status cannot be read.
time_t getModificationTime(const std::string& path);
/// Asserts when it cannot be told or is longer than 1023 bytes.
std::string getCurrentDirectory();
/// The file's whole content; empty when it cannot be read.
std::string cat(const std::string& path);
/// Puts the whole content of the regular file `path` into `content` if it holds at most `maxBytes`,
/// and returns an empty text. Otherwise returns why not, such as "it is not a regular file", and
/// leaves `content` alone. A device, pipe, socket or directory is refused without being read, and
/// nothing waits for data to arrive.
std::string readRegularFile(const std::string& path, int64_t maxBytes, std::string& content);
/// How `readRegularFile` begins its answer for a file that does not exist or cannot be opened.
constexpr const char* CANNOT_OPEN_FILE = "it cannot be opened";

/// Creates the directories that lead to the file `path`. A failure is only logged.
void createParentDirectories(const std::string& path);

/// Writes the file `path` whole or not at all: `write` fills a new file beside it, which takes the
/// old one's place only once it is complete and on disk, so that a failure leaves the old file as
/// it was. A symbolic link is followed and the file it names is replaced, keeping that file's
/// permissions; another hard link to the old file keeps the old content. A path that names
/// something else than a regular file, such as a pipe or a device, is written directly. A file that
/// may not be written, or whose folder takes no new file, is refused. Returns an empty text, or
/// "cannot open file PATH" or "cannot write file PATH" followed by a line that says why. Whatever
/// `write` throws is passed on, and the new file removed.
std::string writeFileWhole(const std::string& path,
                           const std::function<void(std::ostream& file)>& write);

// Listings come in the platform's order, and never follow a link back into a directory they are in.

/// Appends the files under `path`, or `path` itself if it is a file, that end with an extension.
void readFiles(const std::string& path, std::vector<std::string>& files,
               const std::vector<std::string>& extensions, bool recursive = false);
void readFiles(const std::string& path, std::vector<std::string>& files,
               const std::string& extension, bool recursive = false);
/// Appends the directory `path` and then its subdirectories.
void readDirectories(const std::string& path, std::vector<std::string>& directories,
                     bool recursive = false);

std::vector<std::string> getSupportedVideoExtentions();
std::vector<std::string> getSupportedImageExtentions();
/// These two empty `files` first.
void readVideos(const std::string& path, std::vector<std::string>& files, bool recursive = false);
void readImages(const std::string& path, std::vector<std::string>& files, bool recursive = false);

}  // namespace ZR
