/*
 * Splits paths into parts, looks up and reads files, creates parent folders, and lists files or
 * directories. The listing functions share `walk`, which hands each entry to a visitor that
 * decides what to keep; `readVideos` and `readImages` go through `readFiles` with fixed extension
 * lists. Failures are reported differently by function: some assert, some return text, false or
 * -1, and the listings simply add nothing for a path that cannot be opened.
 */
#include "ZR_FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "ZR_Assert.h"
#include "ZR_Descriptor.h"
#include "ZR_Stream.h"

namespace ZR {
namespace {

constexpr size_t MIN_PATH_LENGTH = 1;
constexpr size_t READ_CHUNK_BYTES = 65536;
constexpr mode_t DIRECTORY_MODE = 0777;

// `unique_ptr` does not call its deleter on null, so a failed `opendir` never reaches `closedir`.
struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

using detail::Descriptor;

std::string errorText(const char* failure, int error) {
    return std::string(failure) + ": " + std::strerror(error);
}

std::unique_ptr<DIR, DirectoryCloser> openDirectory(const std::string& path) {
    return std::unique_ptr<DIR, DirectoryCloser>(opendir(path.c_str()));
}

using EntryVisitor = std::function<void(const std::string& path, bool isSubdirectory)>;
using Ancestors = std::set<std::pair<uint64_t, uint64_t>>;

/// Visits the entries of `path`, each subdirectory followed by its own when `recursive`.
void walk(const std::string& path, bool recursive, const EntryVisitor& visit,
          Ancestors ancestors = {}) {
    const auto directory = openDirectory(path);
    struct stat status {};
    // `ancestors` is passed by value and holds the device and inode of the directories above this
    // one. A link back to one of them ends the descent, while a directory reached by two separate
    // branches is walked in both.
    if (!directory || stat(path.c_str(), &status) != 0 ||
        !ancestors.emplace(status.st_dev, status.st_ino).second) {
        return;
    }
    // Entries come in the order the system gives them, unsorted. The directory stays open during
    // the recursion, so each level of depth holds one descriptor.
    while (const dirent* const entry = readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string entryPath = path + "/" + name;
        // `stat` follows links, so a link to a directory counts as a subdirectory. An entry whose
        // `stat` fails, such as a dangling link, is visited as a non-directory.
        const bool isSubdirectory =
            stat(entryPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        visit(entryPath, isSubdirectory);
        if (isSubdirectory && recursive) {
            walk(entryPath, recursive, visit, ancestors);
        }
    }
}

}  // namespace

std::string getFileDirectory(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// A path that ends in a slash has an empty name.
std::string getFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot: "a/b.tar.gz" gives "b.tar". Without a dot, `rfind` returns `npos` and the
// whole name is kept.
std::string getFileNameBase(const std::string& path) {
    const std::string name = getFileName(path);
    return name.substr(0, name.rfind('.'));
}

// What the base name leaves over, dot included: ".gz" for "b.tar.gz", nothing for a name without a
// dot, and all of ".profile".
std::string getFileExtention(const std::string& path) {
    return getFileName(path).substr(getFileNameBase(path).size());
}

bool isFullPath(const std::string& path) {
    // `front()` on an empty string is undefined, so the length is checked first.
    ZR_ASSERT(path.length() >= MIN_PATH_LENGTH, "'" << path << "' seems to be not a directory");
    return path.front() == '/';
}

bool checkExtensions(const std::string& path, const std::vector<std::string>& extensions) {
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& extension) {
        // Compares backwards from the end, case-sensitively; the size test keeps the reversed walk
        // inside `path`. An empty list matches nothing.
        return extension.size() <= path.size() &&
               std::equal(extension.rbegin(), extension.rend(), path.rbegin());
    });
}

// Existence means that the file opens for reading, so an unreadable file counts as absent.
bool isFileExists(const std::string& path) {
    return std::ifstream(path).is_open();
}

// Tests whether the directory can be opened, so one that the process may not read gives false.
bool isDirectory(const std::string& path) {
    return openDirectory(path) != nullptr;
}

int64_t getFileSize(const std::string& path) {
    // A directory opens too, and some file systems put its end at the largest offset.
    if (isDirectory(path)) {
        return -1;
    }
    // `ate` opens at the end, where the position equals the size; `tellg` gives -1 when the open
    // failed.
    return std::ifstream(path, std::ios::binary | std::ios::ate).tellg();
}

time_t getModificationTime(const std::string& path) {
    struct stat attributes {};
    const int status = stat(path.c_str(), &attributes);
    ZR_ASSERT(!status, "error during getting modification time of " << path);
    return attributes.st_mtime;
}

std::string getCurrentDirectory() {
    char cCurrentPath[1024];
    const bool found = getcwd(cCurrentPath, sizeof(cCurrentPath)) != nullptr;
    // Copied at once, before anything in the assertion can change `errno`. A path that does not
    // fit the buffer fails here as well.
    const int error = errno;
    ZR_ASSERT_AS(found, "getcwd(cCurrentPath, sizeof(cCurrentPath))", std::strerror(error));
    return cCurrentPath;
}

// A file that cannot be opened gives the same empty content as an empty file.
std::string cat(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string content;
    while (file) {
        content += readAtMost(file, READ_CHUNK_BYTES);
    }
    return content;
}

std::string readRegularFile(const std::string& path, int64_t maxBytes, std::string& content) {
    static const std::string NOT_REGULAR = "it is not a regular file";
    // Looked at before opening it, since opening a device or a pipe can wait or act on it. Once
    // open, it is looked at again, in case the path was given to something else in between.
    struct stat attributes {};
    if (stat(path.c_str(), &attributes) != 0) {
        return errorText(CANNOT_OPEN_FILE, errno);
    }
    if (!S_ISREG(attributes.st_mode)) {
        return NOT_REGULAR;
    }
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the path since the first look,
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor from programs run later.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return errorText(CANNOT_OPEN_FILE, errno);
    }
    if (fstat(file.get(), &attributes) != 0 || !S_ISREG(attributes.st_mode)) {
        return NOT_REGULAR;
    }

    std::string read;
    std::vector<char> chunk(READ_CHUNK_BYTES);
    for (;;) {
        // The leading `::` is needed because the local string `read` hides the system call.
        const ssize_t count = ::read(file.get(), chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return errorText("it cannot be read", errno);
        }
        if (count == 0) {
            break;
        }
        // Checked before appending, so `read` never exceeds the limit. With a limit of 100000,
        // chunks of 65536 and 40000 make 105536 and are refused; exactly 100000 bytes pass.
        if (static_cast<int64_t>(read.size()) + count > maxBytes) {
            return "it holds more than " + std::to_string(maxBytes) + " bytes";
        }
        read.append(chunk.data(), static_cast<size_t>(count));
    }
    // Assigned only after a complete read, so every failure leaves the caller's `content` as it
    // was.
    content = std::move(read);
    return "";
}

void createParentDirectories(const std::string& path) {
    // The save that follows tells of any failure; errno stays the caller's.
    const int outerError = errno;
    if (!isDirectory(getFileDirectory(path))) {
        // From index 1: the root is never created.
        for (size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            const std::string prefix = path.substr(0, slash);
            if (!isDirectory(prefix) && mkdir(prefix.c_str(), DIRECTORY_MODE) != 0) {
                // A failure is logged and the loop goes on to the next prefix.
                ZR_LOG_ERROR("Failed to create directory " << prefix);
            }
        }
    }
    errno = outerError;
}

// Appends to `files` without clearing it. A `path` that is itself a file must match the extensions
// too.
void readFiles(const std::string& path, std::vector<std::string>& files,
               const std::vector<std::string>& extensions, bool recursive) {
    const auto collect = [&](const std::string& entry, bool isSubdirectory) {
        if (!isSubdirectory && checkExtensions(entry, extensions)) {
            files.push_back(entry);
        }
    };
    if (isDirectory(path)) {
        walk(std::string(path), recursive, collect);  // A copy: `path` may be one of `files`.
    } else if (isFileExists(path)) {
        collect(path, false);
    }
}

void readFiles(const std::string& path, std::vector<std::string>& files,
               const std::string& extension, bool recursive) {
    readFiles(path, files, std::vector<std::string>{extension}, recursive);
}

void readDirectories(const std::string& path, std::vector<std::string>& directories,
                     bool recursive) {
    if (!isDirectory(path)) {
        return;
    }
    const std::string root = path;  // A copy: `path` may be one of `directories`.
    directories.push_back(root);
    walk(root, recursive, [&](const std::string& entry, bool isSubdirectory) {
        // A recursive listing leaves out subdirectories that cannot be opened, while a flat one
        // lists them by their `stat` result alone.
        if (isSubdirectory && (!recursive || isDirectory(entry))) {
            directories.push_back(entry);
        }
    });
}

// Extensions are matched case-sensitively, so ".avi" and ".AVI" need separate entries.
std::vector<std::string> getSupportedVideoExtentions() {
    return {".avi", ".mp4", ".wmv", ".mkv", ".dat", ".AVI", ".MOV"};
}

std::vector<std::string> getSupportedImageExtentions() {
    return {".jpg", ".png", ".pgm",  ".jpeg", ".bmp", ".dib",  ".jpe",
            ".pbm", ".ppm", ".tiff", ".tif",  ".jp2", ".ascii"};
}

// Replaces the contents of `files`, where `readFiles` would add to them.
void readVideos(const std::string& path, std::vector<std::string>& files, bool recursive) {
    files.clear();
    readFiles(path, files, getSupportedVideoExtentions(), recursive);
}

void readImages(const std::string& path, std::vector<std::string>& files, bool recursive) {
    files.clear();
    readFiles(path, files, getSupportedImageExtentions(), recursive);
}

}  // namespace ZR
