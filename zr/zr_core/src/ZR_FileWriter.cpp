#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "ZR_Descriptor.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

constexpr mode_t NEW_FILE_MODE = 0666;
// A new file is private until it is whole; it takes its mode only then.
constexpr mode_t PRIVATE_FILE_MODE = 0600;
constexpr mode_t PERMISSION_BITS = 07777;
// What the system knows of the process, such as its umask and its capabilities.
constexpr const char* PROCESS_STATUS = "/proc/self/status";
constexpr const char* UMASK_FIELD = "Umask:";
constexpr const char* CAPABILITIES_FIELD = "CapEff:";
// The capability that keeps the set-user-ID and set-group-ID bits of a file when it is written.
constexpr int KEEP_SET_ID_CAPABILITY = 4;
constexpr const char* DEFAULT_ACL = "system.posix_acl_default";
constexpr uint64_t STATUS_BLOCK_BYTES = 512;
// As many as the system follows when it opens a path.
constexpr int MAX_LINKS_FOLLOWED = 40;
constexpr size_t MAX_LINK_LENGTH = 4096;
// Short, so that the name beside fits wherever the file's own name does.
constexpr size_t MAX_NEW_FILE_NAME_PREFIX = 16;
constexpr int MAX_NEW_FILE_ATTEMPTS = 100;
constexpr int MAX_LOOKS = 100;
constexpr long PROC_FILE_SYSTEM = 0x9fa0;
constexpr const char* DESCRIPTOR_FOLDER = "fd";
// Fewer than an int overflows at.
constexpr size_t MAX_DESCRIPTOR_DIGITS = 9;
constexpr const char* FAILED_STREAM = "the stream that the content was written to failed";

using detail::Descriptor;

/// A failure text: "cannot open file PATH" or "cannot write file PATH", then why.
std::string failure(const char* what, const std::string& path, const std::string& why) {
    return std::string(what) + path + "\nError: " + why;
}

std::string failure(const char* what, const std::string& path, int error) {
    return failure(what, path, error == 0 ? FAILED_STREAM : std::strerror(error));
}

/// Writes all of `data`, waiting for a descriptor that takes no more for now. Returns the error
/// that stopped it, or 0.
int writeAll(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{descriptor, POLLOUT, 0};
            poll(&ready, 1, -1);
        } else if (written == 0 || errno != EINTR) {
            return written == 0 ? EIO : errno;
        }
    }
    return 0;
}

/// The whole content, made before anything is opened: a write that throws touches nothing.
bool makeContent(const std::function<void(std::ostream& file)>& write, std::string& content) {
    std::ostringstream stream;
    write(stream);
    content = stream.str();
    return !stream.fail();
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolveLink(const std::string& link) {
    std::vector<char> text(MAX_LINK_LENGTH);
    const ssize_t length = readlink(link.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<size_t>(length) >= text.size()) {
        return "";
    }
    const std::string next(text.data(), static_cast<size_t>(length));
    const size_t slash = link.rfind('/');
    const bool isRelative = next.front() != '/' && slash != std::string::npos;
    return isRelative ? link.substr(0, slash + 1) + next : next;
}

/// The canonical form of a folder of open descriptors, such as "/proc/12/fd" for "/dev/fd";
/// empty when `directory` is none.
std::string descriptorFolder(const std::string& directory) {
    struct statfs fileSystem {};
    if (statfs(directory.c_str(), &fileSystem) != 0 ||
        static_cast<long>(fileSystem.f_type) != PROC_FILE_SYSTEM) {
        return "";
    }
    const std::unique_ptr<char, decltype(&std::free)> canonical(
        realpath(directory.c_str(), nullptr), &std::free);
    if (!canonical || getFileName(canonical.get()) != DESCRIPTOR_FOLDER) {
        return "";
    }
    return canonical.get();
}

/// What a path has to do with the descriptors of a process.
struct DescriptorRoute {
    /// Whether the path is, or leads through, an entry of a folder of descriptors.
    bool isThrough = false;
    /// The descriptor of this process that the whole path names; -1 for any other.
    int own = -1;
};

/// True when a folder of descriptors belongs to this process, or to one of its threads.
bool isOwnDescriptorFolder(const std::string& folder) {
    const std::string process = "/proc/" + std::to_string(getpid());
    const std::string threads = process + "/task/";
    return folder == process + "/" + DESCRIPTOR_FOLDER ||
           folder.compare(0, threads.size(), threads) == 0;
}

int descriptorNumber(const std::string& name) {
    if (name.empty() || name.size() > MAX_DESCRIPTOR_DIGITS ||
        name.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoi(name.c_str());
}

/// Looks at each step of the path, and of every link on the way, for a folder of descriptors.
DescriptorRoute findDescriptor(const std::string& path, int linksFollowed = 0) {
    DescriptorRoute route;
    if (linksFollowed > MAX_LINKS_FOLLOWED) {
        return route;  // Opening it will tell of the loop.
    }
    size_t end = 0;
    while ((end = path.find_first_not_of('/', end)) != std::string::npos) {
        end = std::min(path.find('/', end), path.size());
        const std::string step = path.substr(0, end);
        const std::string folder = descriptorFolder(directoryOf(step));
        if (!folder.empty()) {
            route.isThrough = true;
            if (end == path.size() && isOwnDescriptorFolder(folder)) {
                route.own = descriptorNumber(getFileName(step));
            }
            return route;
        }
        struct stat status {};
        if (lstat(step.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            const std::string next = resolveLink(step);
            return next.empty() ? route
                                : findDescriptor(next + path.substr(end), linksFollowed + 1);
        }
    }
    return route;
}

/// The path that a write to `path` reaches: where its chain of links ends. False for a loop.
bool followLinks(const std::string& path, std::string& target) {
    target = path;
    for (int followed = 0; followed < MAX_LINKS_FOLLOWED; ++followed) {
        struct stat status {};
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return true;
        }
        const std::string next = resolveLink(target);
        if (next.empty()) {
            return true;  // Opening it will tell what is wrong.
        }
        target = next;
    }
    return false;
}

/// The size limit of the process; false when there is none.
bool hasSizeLimit(rlim_t& bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return false;
    }
    bytes = limit.rlim_cur;
    return true;
}

/// EFBIG when a regular file of `bytes` would pass the size limit, which would stop the write
/// half way or end the process; otherwise 0.
int checkSizeLimit(size_t bytes) {
    rlim_t limit = 0;
    return hasSizeLimit(limit) && bytes > limit ? EFBIG : 0;
}

/// Makes sure that `bytes` can be written from the start of the regular file without running out
/// of room or past the size limit, before anything of it is overwritten. A file system that cannot
/// reserve room has its free room counted instead. Returns the error, or 0.
int reserve(int file, const struct stat& status, size_t bytes) {
    if (const int error = checkSizeLimit(bytes)) {
        return error;
    }
    // The whole length: a file with holes has no room for them yet, whatever its size says.
    if (bytes == 0 || fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)) == 0) {
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        return errno;
    }
    struct statvfs room {};
    if (fstatvfs(file, &room) != 0 || room.f_blocks == 0) {
        return 0;  // A file system without blocks, such as /proc, has no room to count.
    }
    const uint64_t block = room.f_frsize != 0 ? room.f_frsize : room.f_bsize;
    const uint64_t needed = (static_cast<uint64_t>(bytes) + block - 1) / block * block;
    const uint64_t held = static_cast<uint64_t>(status.st_blocks) * STATUS_BLOCK_BYTES;
    const uint64_t available = geteuid() == 0 ? room.f_bfree : room.f_bavail;
    return needed <= held || needed - held <= available * block ? 0 : ENOSPC;
}

/// Writes the content over the open file: a regular file gets it from its start and is cut to
/// its length, anything else gets it as a stream. Returns the error, or 0.
int overwrite(int file, const std::string& content) {
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return errno;
    }
    if (!S_ISREG(status.st_mode)) {
        return writeAll(file, content.data(), content.size());
    }
    const int error = reserve(file, status, content.size());
    if (error != 0) {
        return error;
    }
    if (lseek(file, 0, SEEK_SET) != 0) {
        return errno;
    }
    if (const int writeError = writeAll(file, content.data(), content.size())) {
        return writeError;
    }
    // A file of /proc or /sys has no size to cut, and nothing to sync.
    const off_t size = static_cast<off_t>(content.size());
    if ((fstat(file, &status) != 0 || (status.st_size > size && ftruncate(file, size) != 0)) ||
        (fsync(file) != 0 && errno != EINVAL)) {
        return errno;
    }
    return 0;
}

/// Opens an existing file without creating it, which a folder that others may write can refuse
/// even where the file may be written.
int openInPlace(const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file >= 0 || errno != ENOENT) {
        return file;
    }
    return open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, NEW_FILE_MODE);
}

/// Writes the content into the file that the path names, keeping that file and what the host
/// knows of it: its owner, group, mode, links and mount.
std::string writeInPlace(const std::string& path, const std::string& content) {
    Descriptor file(openInPlace(path));
    if (file.get() < 0) {
        return failure("cannot open file ", path, errno);
    }
    const int error = overwrite(file.get(), content);
    if (error != 0) {
        return failure("cannot write file ", path, error);
    }
    return file.close() ? "" : failure("cannot write file ", path, errno);
}

std::string writeThroughDescriptor(const std::string& path, const DescriptorRoute& route,
                                   const std::string& content) {
    const int flags = route.own >= 0 ? fcntl(route.own, F_GETFL) : -1;
    const bool isWritable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
    if (!isWritable) {
        return writeInPlace(path, content);
    }
    // Where the descriptor stands: what the process wrote before and writes after stays.
    const int error = writeAll(route.own, content.data(), content.size());
    if (error != 0) {
        return failure("cannot write file ", path, error);
    }
    // A regular file ends with the content, as it would had the path been opened anew, unless
    // the descriptor appends.
    struct stat status {};
    if (fstat(route.own, &status) == 0 && S_ISREG(status.st_mode) && (flags & O_APPEND) == 0) {
        const off_t end = lseek(route.own, 0, SEEK_CUR);
        if (end < 0 || ftruncate(route.own, end) != 0) {
            return failure("cannot write file ", path, errno);
        }
    }
    return "";
}

/// True when a name cannot be created in the folder, though its file may be written.
bool isRefusedByFolder(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

/// Lets the system follow the path to what it names, as an open does, and refuse where it
/// would. Returns the error, or 0 with the status of what it reached.
int reach(const std::string& path, struct stat& status) {
    const Descriptor reached(open(path.c_str(), O_PATH | O_CLOEXEC));
    if (reached.get() < 0) {
        return errno;
    }
    return fstat(reached.get(), &status) == 0 ? 0 : errno;
}

/// True when a mount sits on the file, as a container mounts a single configuration file.
bool isMountPoint(int folder, const std::string& name, const struct stat& status) {
    // Where statx is missing, a mount of the same file system shows only when the rename over it
    // fails.
#if defined(STATX_ATTR_MOUNT_ROOT) && (!defined(__ANDROID__) || __ANDROID_API__ >= 30)
    struct statx extended {};
    if (statx(folder, name.c_str(), 0, STATX_BASIC_STATS, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
#else
    static_cast<void>(name);
#endif
    struct stat folderStatus {};
    return fstat(folder, &folderStatus) == 0 && folderStatus.st_dev != status.st_dev;
}

/// True when the saver may write the file, as an open for writing would find; errno tells why
/// not.
bool isWritable(int folder, const std::string& name) {
#ifdef __ANDROID__
    // Bionic takes no flags here; an app runs as one user, its real and effective one alike.
    constexpr int flags = 0;
#else
    constexpr int flags = AT_EACCESS;
#endif
    return faccessat(folder, name.c_str(), W_OK, flags) == 0;
}

/// A short name beside `name` that nothing has, and the new file made under it.
int createFileBeside(int folder, const std::string& name, mode_t mode, std::string& newName) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix =
        "." + name.substr(0, MAX_NEW_FILE_NAME_PREFIX) + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < MAX_NEW_FILE_ATTEMPTS; ++attempt) {
        newName = prefix + std::to_string(++counter) + ".new";
        const int file = openat(folder, newName.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST) {
            return file;
        }
    }
    return -1;
}

/// Gives the new file the old one's owner and group; false when the saver may not.
bool giveOwner(int file, const struct stat& old) {
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return false;
    }
    return (status.st_uid == old.st_uid && status.st_gid == old.st_gid) ||
           fchown(file, old.st_uid, old.st_gid) == 0;
}

/// A number that the system gives in the process's status, in `base`; false when it cannot be
/// read.
bool readProcessStatus(const char* field, int base, unsigned long long& value) {
    std::ifstream status(PROCESS_STATUS);
    const size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, length, field) == 0) {
            char* end = nullptr;
            errno = 0;
            value = std::strtoull(line.c_str() + length, &end, base);
            return errno == 0 && end != line.c_str() + length;
        }
    }
    return false;
}

/// The mode that a plain open gives a new file in a folder without a default ACL, from the umask
/// read without changing it; false when it cannot be read.
bool plainNewFileMode(mode_t& mode) {
    unsigned long long mask = 0;
    if (!readProcessStatus(UMASK_FIELD, 8, mask)) {
        return false;
    }
    mode = NEW_FILE_MODE & ~static_cast<mode_t>(mask);
    return true;
}

/// The old file's mode as a write by the saver would leave it: the set-user-ID bit, and the
/// set-group-ID bit of a file its group may run, go unless the saver may keep them.
mode_t replacementMode(mode_t old) {
    const mode_t mode = old & PERMISSION_BITS;
    if ((mode & (S_ISUID | S_ISGID)) == 0) {
        return mode;
    }
    unsigned long long capabilities = 0;
    const bool mayKeep = readProcessStatus(CAPABILITIES_FIELD, 16, capabilities)
                             ? ((capabilities >> KEEP_SET_ID_CAPABILITY) & 1) != 0
                             : geteuid() == 0;
    if (mayKeep) {
        return mode;
    }
    return mode & ~(S_ISUID | ((mode & S_IXGRP) != 0 ? S_ISGID : 0));
}

/// A file's extended attributes, where its ACLs and security label live, by name.
using Attributes = std::map<std::string, std::string>;

/// Reads the attributes through `list` and `get`, which work as listxattr and getxattr do; false
/// when they cannot be read whole.
template <typename List, typename Get>
bool readAttributes(const List& list, const Get& get, Attributes& attributes) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP;  // A file system without any.
    }
    std::vector<char> names(static_cast<size_t>(size) + 1);
    const ssize_t listed = list(names.data(), names.size() - 1);
    if (listed < 0) {
        return false;
    }
    names[static_cast<size_t>(listed)] = '\0';
    for (const char* name = names.data(); name < names.data() + listed;
         name += std::strlen(name) + 1) {
        const ssize_t valueSize = get(name, nullptr, 0);
        std::string value(valueSize > 0 ? static_cast<size_t>(valueSize) : 0, '\0');
        const ssize_t read = valueSize < 0 ? -1 : get(name, &value[0], value.size());
        if (read < 0) {
            return false;
        }
        value.resize(static_cast<size_t>(read));
        attributes[name] = value;
    }
    return true;
}

/// True when the new file has the very attributes of the old file at `path`.
bool hasSameAttributes(int file, const std::string& path) {
    Attributes old;
    Attributes made;
    return readAttributes(
               [&](char* names, size_t size) { return listxattr(path.c_str(), names, size); },
               [&](const char* name, void* value, size_t size) {
                   return getxattr(path.c_str(), name, value, size);
               },
               old) &&
           readAttributes([&](char* names, size_t size) { return flistxattr(file, names, size); },
                          [&](const char* name, void* value, size_t size) {
                              return fgetxattr(file, name, value, size);
                          },
                          made) &&
           old == made;
}

void syncFolder(int folder) {
    const Descriptor file(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (file.get() >= 0) {
        fsync(file.get());  // Only makes the rename last; the file is whole either way.
    }
}

/// The file beside, while it is made; removed unless it took the old file's place.
class NewFile {
public:
    NewFile(int folder, const std::string& name, mode_t mode)
        : folder_(folder), file_(createFileBeside(folder, name, mode, name_)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (file_.get() >= 0 && !isPlaced_) {
            unlinkat(folder_, name_.c_str(), 0);
        }
    }

    int get() const { return file_.get(); }
    bool place(const std::string& name) {
        isPlaced_ = renameat(folder_, name_.c_str(), folder_, name.c_str()) == 0;
        return isPlaced_;
    }

private:
    int folder_;
    std::string name_;
    Descriptor file_;
    bool isPlaced_ = false;
};

/// Whether the old file must be written in place for the host to keep what it had: another hard
/// link shares it, or a mount sits on it.
bool staysInPlace(int folder, const std::string& name, const struct stat& old) {
    return old.st_nlink > 1 || isMountPoint(folder, name, old);
}

}  // namespace

std::string writeFileWhole(const std::string& path,
                           const std::function<void(std::ostream& file)>& write) {
    std::string content;
    const DescriptorRoute route = findDescriptor(path);
    if (route.isThrough) {
        return makeContent(write, content) ? writeThroughDescriptor(path, route, content)
                                           : failure("cannot write file ", path, 0);
    }
    std::string target;
    if (!followLinks(path, target)) {
        return failure("cannot open file ", path, ELOOP);
    }
    // The system follows the path too, and refuses what it would refuse to open: a link that
    // another user made in a sticky folder, a path too long, a folder.
    struct stat reachedStatus {};
    int reachError = reach(path, reachedStatus);
    const bool isFolderPath = !path.empty() && path.back() == '/' && reachError == ENOENT;
    if (isFolderPath || (reachError == 0 && S_ISDIR(reachedStatus.st_mode))) {
        return failure("cannot open file ", path, EISDIR);
    }
    if (reachError != 0 && (reachError != ENOENT || path.empty())) {
        return failure("cannot open file ", path, reachError);
    }
    if (!makeContent(write, content)) {
        return failure("cannot write file ", path, 0);
    }

    const Descriptor folder(open(directoryOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return failure("cannot open file ", path, errno);
    }
    const std::string name = getFileName(target);
    struct stat old {};
    bool exists = false;
    // Another save may replace the file between the looks; where the file found stays another
    // than the one that the system reaches, it is left to the system.
    for (int look = 1;; ++look) {
        exists = fstatat(folder.get(), name.c_str(), &old, 0) == 0;
        if (!exists && errno != ENOENT) {
            return failure("cannot open file ", path, errno);
        }
        const bool isReachedFile = exists ? reachError == 0 && old.st_dev == reachedStatus.st_dev &&
                                                old.st_ino == reachedStatus.st_ino
                                          : reachError == ENOENT;
        if (isReachedFile) {
            break;
        }
        if (look == MAX_LOOKS || (exists && !S_ISREG(old.st_mode))) {
            return writeInPlace(path, content);
        }
        reachError = reach(path, reachedStatus);
        if (reachError != 0 && reachError != ENOENT) {
            return failure("cannot open file ", path, reachError);
        }
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return writeInPlace(path, content);
    }
    // A file that could not be written in place is not replaced either.
    if (exists && !isWritable(folder.get(), name)) {
        return failure("cannot open file ", path, errno);
    }
    if (exists && staysInPlace(folder.get(), name, old)) {
        return writeInPlace(path, content);
    }

    // Stopped by the limit half way, a write would leave a part, or end the process.
    if (const int error = checkSizeLimit(content.size())) {
        return failure("cannot write file ", path, error);
    }

    // A new path gets the mode that a plain open would give, once the file is whole; under a
    // default ACL of the folder, or where the umask cannot be read, it is made as such an open
    // makes it.
    mode_t mode = exists ? replacementMode(old.st_mode) : NEW_FILE_MODE;
    const bool isPrivate =
        exists || (getxattr(directoryOf(target).c_str(), DEFAULT_ACL, nullptr, 0) < 0 &&
                   plainNewFileMode(mode));
    NewFile file(folder.get(), name, isPrivate ? PRIVATE_FILE_MODE : NEW_FILE_MODE);
    if (file.get() < 0) {
        const int error = errno;
        return exists || isRefusedByFolder(error) ? writeInPlace(path, content)
                                                  : failure("cannot open file ", path, error);
    }
    if (exists && !giveOwner(file.get(), old)) {
        return writeInPlace(path, content);
    }
    if (const int error = writeAll(file.get(), content.data(), content.size())) {
        return failure("cannot write file ", path, error);
    }
    if ((isPrivate && fchmod(file.get(), mode) != 0) || fsync(file.get()) != 0) {
        return failure("cannot write file ", path, errno);
    }
    // ACLs, a security label or any other attribute that the new file would not carry.
    if (exists && !hasSameAttributes(file.get(), target)) {
        return writeInPlace(path, content);
    }
    if (!file.place(name)) {
        const int error = errno;
        if (error != EBUSY && error != EXDEV && !isRefusedByFolder(error)) {
            return failure("cannot write file ", path, error);
        }
        return writeInPlace(path, content);
    }
    syncFolder(folder.get());
    return "";
}

}  // namespace ZR
