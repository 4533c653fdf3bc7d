#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "ZR_FileUtils.h"

namespace ZR {
namespace {

constexpr mode_t NEW_FILE_MODE = 0666;
// A replacement is private until it is whole; it takes the old file's mode only then.
constexpr mode_t PRIVATE_FILE_MODE = 0600;
constexpr mode_t PERMISSION_BITS = 07777;
// As many as the system follows when it opens a path.
constexpr int MAX_LINKS_FOLLOWED = 40;
constexpr size_t MAX_LINK_LENGTH = 4096;
// Short, so that the name beside fits wherever the file's own name does.
constexpr size_t MAX_NEW_FILE_NAME_PREFIX = 16;
constexpr int MAX_NEW_FILE_ATTEMPTS = 100;
constexpr size_t WRITE_BUFFER_BYTES = 65536;
constexpr long PROC_FILE_SYSTEM = 0x9fa0;
constexpr const char* DESCRIPTOR_FOLDER = "fd";
// Fewer than an int overflows at.
constexpr size_t MAX_DESCRIPTOR_DIGITS = 9;
constexpr const char* FAILED_STREAM = "the stream that the content was written to failed";

/// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    int get() const { return descriptor_; }
    /// Closes it and tells whether everything written reached the file.
    bool close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0 || errno == EINTR;
    }

private:
    int descriptor_;
};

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

/// Passes what a stream writes on to a descriptor and keeps the error of the first write that
/// failed, so that a report names what happened and not what errno held last.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor)
        : descriptor_(descriptor), buffer_(WRITE_BUFFER_BYTES) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    int error() const { return error_; }

protected:
    int_type overflow(int_type character) override {
        if (!flush()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }

    int sync() override { return flush() ? 0 : -1; }

private:
    bool flush() {
        if (error_ == 0) {
            error_ = writeAll(descriptor_, pbase(), static_cast<size_t>(pptr() - pbase()));
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0;
    }

    int descriptor_;
    std::vector<char> buffer_;
    int error_ = 0;
};

/// Fills the descriptor through a stream. Returns the error that stopped it, or 0; a stream that
/// failed without one gives -1.
int fill(int descriptor, const std::function<void(std::ostream& file)>& write) {
    DescriptorBuffer buffer(descriptor);
    std::ostream stream(&buffer);
    write(stream);
    stream.flush();
    if (buffer.error() != 0) {
        return buffer.error();
    }
    return stream ? 0 : -1;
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

/// Makes sure that `bytes` more can be written from the start of the regular file without running
/// out of room or past the size limit, before anything of it is overwritten. Returns the error, or
/// 0.
int reserve(int file, const struct stat& status, size_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes > limit.rlim_cur) {
        return EFBIG;
    }
    if (bytes <= static_cast<uint64_t>(status.st_size) || bytes == 0) {
        return 0;
    }
    // Blocks past the end, which the size does not show until they are written.
    if (fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)) == 0) {
        return 0;
    }
    // Some file systems cannot tell in advance; the write will.
    return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? 0 : errno;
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
    if (ftruncate(file, static_cast<off_t>(content.size())) != 0 || fsync(file) != 0) {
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

/// True when a mount sits on the file, as a container mounts a single configuration file.
bool isMountPoint(int folder, const std::string& name, const struct stat& status) {
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx extended {};
    if (statx(folder, name.c_str(), 0, STATX_BASIC_STATS, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
#endif
    struct stat folderStatus {};
    return fstat(folder, &folderStatus) == 0 && folderStatus.st_dev != status.st_dev;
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

std::string readBack(int file) {
    std::string content;
    std::vector<char> chunk(WRITE_BUFFER_BYTES);
    for (off_t offset = 0;;) {
        const ssize_t count = pread(file, chunk.data(), chunk.size(), offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return content;
        }
        content.append(chunk.data(), static_cast<size_t>(count));
        offset += count;
    }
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

std::string makeAndWriteInPlace(const std::string& path,
                                const std::function<void(std::ostream& file)>& write) {
    std::string content;
    if (!makeContent(write, content)) {
        return failure("cannot write file ", path, 0);
    }
    return writeInPlace(path, content);
}

}  // namespace

std::string writeFileWhole(const std::string& path,
                           const std::function<void(std::ostream& file)>& write) {
    const DescriptorRoute route = findDescriptor(path);
    if (route.isThrough) {
        std::string content;
        return makeContent(write, content) ? writeThroughDescriptor(path, route, content)
                                           : failure("cannot write file ", path, 0);
    }
    std::string target;
    if (!followLinks(path, target)) {
        return failure("cannot open file ", path, ELOOP);
    }
    const Descriptor folder(open(directoryOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return failure("cannot open file ", path, errno);
    }
    const std::string name = getFileName(target);
    struct stat old {};
    const bool exists = fstatat(folder.get(), name.c_str(), &old, 0) == 0;
    if (!exists && errno != ENOENT) {
        return failure("cannot open file ", path, errno);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return makeAndWriteInPlace(path, write);
    }
    // A file that could not be written in place is not replaced either.
    if (exists && faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
        return failure("cannot open file ", path, errno);
    }
    if (exists && staysInPlace(folder.get(), name, old)) {
        return makeAndWriteInPlace(path, write);
    }

    // The umask and a default ACL of the folder apply to a new file as they would to one opened.
    NewFile file(folder.get(), name, exists ? PRIVATE_FILE_MODE : NEW_FILE_MODE);
    if (file.get() < 0) {
        const int error = errno;
        return isRefusedByFolder(error) ? makeAndWriteInPlace(path, write)
                                        : failure("cannot open file ", path, error);
    }
    if (exists && !giveOwner(file.get(), old)) {
        return makeAndWriteInPlace(path, write);
    }
    if (const int error = fill(file.get(), write)) {
        return failure("cannot write file ", path, error < 0 ? 0 : error);
    }
    if ((exists && fchmod(file.get(), old.st_mode & PERMISSION_BITS) != 0) ||
        fsync(file.get()) != 0) {
        return failure("cannot write file ", path, errno);
    }
    if (!file.place(name)) {
        const int error = errno;
        if (error != EBUSY && error != EXDEV && !isRefusedByFolder(error)) {
            return failure("cannot write file ", path, error);
        }
        return writeInPlace(path, readBack(file.get()));
    }
    syncFolder(folder.get());
    return "";
}

}  // namespace ZR
