#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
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
constexpr const char* SELF_BESIDE = "../self";
constexpr const char* SELF_ABOVE_TASKS = "../../../self";
// The status of a process or thread in its folder of /proc, and its field that names the process,
// the same for all of its threads.
constexpr const char* STATUS = "status";
constexpr const char* PROCESS_FIELD = "Tgid:";
constexpr const char* OWN_DESCRIPTORS = "/proc/self/fd/";
// Fewer than an int overflows at.
constexpr size_t MAX_DESCRIPTOR_DIGITS = 9;
// The inode flags that chattr sets on a regular file, and that a new file beside it need not
// have alike.
constexpr unsigned KEPT_FLAGS = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL |
                                FS_IMMUTABLE_FL | FS_APPEND_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                                FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOMP_FL | FS_NOCOW_FL;
// A file that has these takes no new content but at its end.
constexpr unsigned FROZEN_FLAGS = FS_IMMUTABLE_FL | FS_APPEND_FL;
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

constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;

/// True when both descriptors are open on one file.
bool isSameFile(int first, int second) {
    struct stat one {};
    struct stat other {};
    return fstat(first, &one) == 0 && fstat(second, &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

bool isOnProc(int folder) {
    struct statfs fileSystem {};
    return fstatfs(folder, &fileSystem) == 0 &&
           static_cast<long>(fileSystem.f_type) == PROC_FILE_SYSTEM;
}

/// A small file of the system, `path` in `folder`, read whole through a descriptor that no program
/// run later inherits; empty when it cannot be read.
std::string readSystemFile(int folder, const char* path) {
    const Descriptor file(openat(folder, path, O_RDONLY | O_NOCTTY | O_CLOEXEC));
    std::string text;
    char chunk[4096];
    while (file.get() >= 0) {
        const ssize_t count = read(file.get(), chunk, sizeof(chunk));
        if (count > 0) {
            text.append(chunk, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    return text;
}

/// A number of a status file of /proc, `path` in `folder`, in `base`; false when it cannot be
/// read.
bool readStatusField(int folder, const char* path, const char* field, int base,
                     unsigned long long& value) {
    std::istringstream status(readSystemFile(folder, path));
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

/// What a folder of /proc has to do with open descriptors.
enum class DescriptorFolder { NONE, OTHERS, OWN };

/// Tells a folder of descriptors, "/proc/N/fd", "/proc/T/fd" of a thread or "/proc/N/task/T/fd",
/// by what it is rather than by its name, and whether it is this process's: whether its process
/// is this one as that /proc numbers them, which a PID namespace of the process's own need not.
/// The folder is held open while it is compared, so that its entries stay the files they were.
DescriptorFolder classifyProcFolder(int folder) {
    const Descriptor owner(openat(folder, "..", FOLDER_FLAGS));
    const Descriptor entry(openat(owner.get(), DESCRIPTOR_FOLDER, FOLDER_FLAGS | O_NOFOLLOW));
    if (!isSameFile(folder, entry.get())) {
        return DescriptorFolder::NONE;
    }
    // "self" stands beside a process's folder, and beside the process above a thread's "task".
    Descriptor self(openat(owner.get(), SELF_BESIDE, FOLDER_FLAGS));
    if (self.get() < 0) {
        self = Descriptor(openat(owner.get(), SELF_ABOVE_TASKS, FOLDER_FLAGS));
    }
    unsigned long long process = 0;
    unsigned long long own = 0;
    const bool isOwn = readStatusField(owner.get(), STATUS, PROCESS_FIELD, 10, process) &&
                       readStatusField(self.get(), STATUS, PROCESS_FIELD, 10, own) &&
                       process == own;
    return isOwn ? DescriptorFolder::OWN : DescriptorFolder::OTHERS;
}

/// The descriptor that an entry of a folder of descriptors stands for, read as the system reads
/// it: decimal digits without a leading zero. -1 for any other name, which stands for none.
int descriptorNumber(const std::string& name) {
    const bool isDecimal = !name.empty() && name.size() <= MAX_DESCRIPTOR_DIGITS &&
                           name.find_first_not_of("0123456789") == std::string::npos &&
                           (name[0] != '0' || name.size() == 1);
    return isDecimal ? std::stoi(name) : -1;
}

/// Where a save to a path lands, found from folder descriptors as the system finds it: a link is
/// read in the folder that holds it, so that no joined path grows past what a path may hold.
struct Landing {
    /// The folder of the last name, and that name once every link on it is followed.
    Descriptor folder;
    std::string name;
    /// Whether that name ends in a slash: the path's last, or the last link's, which an open that
    /// creates does not follow further.
    bool namesFolder = false;
    /// Whether that name is an entry of a folder of descriptors.
    bool isThrough = false;
    /// The descriptor of this process that the path names; -1 for any other.
    int own = -1;
    /// Why the path leads nowhere, such as a loop of links; 0 where it lands.
    int error = 0;
};

/// Splits a path into the folder that an open would look in and the last name: "a/b/" gives "a/"
/// and "b", "/x" gives "/" and "x", "x" gives "." and "x".
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) {
        folder = path.empty() ? "." : "/";
        name.clear();
        return;
    }
    const size_t slash = path.rfind('/', end);
    folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name = path.substr(slash + 1, end - slash);
}

/// The text of a link; returns the error, or 0.
int readLink(int folder, const std::string& name, std::string& text) {
    std::vector<char> buffer(MAX_LINK_LENGTH);
    const ssize_t length = readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
        return errno;
    }
    if (length == 0 || static_cast<size_t>(length) >= buffer.size()) {
        return length == 0 ? ENOENT : ENAMETOOLONG;
    }
    text.assign(buffer.data(), static_cast<size_t>(length));
    return 0;
}

/// Follows the links of the last name one at a time, counting them as the system does; the
/// system finds each folder on the way, with the links in it. Stops at an entry of a folder of
/// descriptors: its links name open files, not paths.
Landing land(const std::string& path) {
    Landing landing;
    std::string folderPath;
    splitPath(path, folderPath, landing.name);
    landing.namesFolder = !path.empty() && path.back() == '/';
    landing.folder = Descriptor(open(folderPath.c_str(), FOLDER_FLAGS));
    for (int links = 0; landing.folder.get() >= 0;) {
        // An open that creates stops at a last name that ends in a slash, whatever it names.
        if (landing.namesFolder) {
            return landing;
        }
        const int folder = landing.folder.get();
        struct stat status {};
        const bool isFound =
            fstatat(folder, landing.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        const bool isLink = isFound && S_ISLNK(status.st_mode);
        if (isLink && ++links > MAX_LINKS_FOLLOWED) {
            landing.error = ELOOP;
            return landing;
        }
        const DescriptorFolder kind =
            isOnProc(folder) ? classifyProcFolder(folder) : DescriptorFolder::NONE;
        if (kind != DescriptorFolder::NONE) {
            landing.isThrough = true;
            if (kind == DescriptorFolder::OWN && isFound) {
                landing.own = descriptorNumber(landing.name);
            }
            return landing;
        }
        if (!isLink) {
            return landing;  // A file, a folder or a new name.
        }
        std::string text;
        if ((landing.error = readLink(folder, landing.name, text)) != 0) {
            return landing;
        }
        landing.namesFolder = text.back() == '/';
        splitPath(text, folderPath, landing.name);
        landing.folder = Descriptor(openat(folder, folderPath.c_str(), FOLDER_FLAGS));
    }
    landing.error = errno;
    return landing;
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
int checkSizeLimit(uint64_t bytes) {
    rlim_t limit = 0;
    return hasSizeLimit(limit) && bytes > limit ? EFBIG : 0;
}

/// Makes sure that `bytes` can be written at `offset` of the regular file without running out of
/// room or past the size limit, before anything of it is written. A file system that cannot
/// reserve room has its free room counted instead. Returns the error, or 0.
int reserve(int file, const struct stat& status, off_t offset, size_t bytes) {
    const uint64_t start = static_cast<uint64_t>(offset);
    const uint64_t end = start + bytes;
    // A file that ends where the content does grows to there, written or cut.
    if (bytes > 0 || end > static_cast<uint64_t>(status.st_size)) {
        if (const int error = checkSizeLimit(end)) {
            return error;
        }
    }
    // The whole length: a file with holes has no room for them yet, whatever its size says.
    if (bytes == 0 ||
        fallocate(file, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(bytes)) == 0) {
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        return errno;
    }
    struct statvfs room {};
    if (fstatvfs(file, &room) != 0 || room.f_blocks == 0) {
        return 0;  // A file system without blocks, such as /proc, has no room to count.
    }
    // The blocks that the content lies in, less those that the file may hold among them already.
    const uint64_t block = room.f_frsize != 0 ? room.f_frsize : room.f_bsize;
    const uint64_t first = start / block * block;
    const uint64_t needed = (end + block - 1) / block * block - first;
    const uint64_t fileEnd = (static_cast<uint64_t>(status.st_size) + block - 1) / block * block;
    const uint64_t below = fileEnd > first ? std::min(fileEnd - first, needed) : 0;
    const uint64_t held =
        std::min(static_cast<uint64_t>(status.st_blocks) * STATUS_BLOCK_BYTES, below);
    const uint64_t available = geteuid() == 0 ? room.f_bfree : room.f_bavail;
    return needed - held <= available * block ? 0 : ENOSPC;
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
    const int error = reserve(file, status, 0, content.size());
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

std::string writeThroughDescriptor(const std::string& path, int own, const std::string& content) {
    const int flags = own >= 0 ? fcntl(own, F_GETFL) : -1;
    const bool isWritable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
    if (!isWritable) {
        return writeInPlace(path, content);
    }
    // Where the descriptor stands, or at the end where it appends: what the process wrote before
    // and writes after stays. A regular file is checked for room and the size limit first, so
    // that a failure leaves it as it was.
    struct stat status {};
    const bool isRegular = fstat(own, &status) == 0 && S_ISREG(status.st_mode);
    const bool appends = (flags & O_APPEND) != 0;
    if (isRegular) {
        const off_t offset = appends ? status.st_size : lseek(own, 0, SEEK_CUR);
        const int error = offset < 0 ? errno : reserve(own, status, offset, content.size());
        if (error != 0) {
            return failure("cannot write file ", path, error);
        }
    }
    const int error = writeAll(own, content.data(), content.size());
    if (error != 0) {
        return failure("cannot write file ", path, error);
    }
    // A regular file ends with the content, as it would had the path been opened anew, unless
    // the descriptor appends.
    if (isRegular && !appends) {
        const off_t end = lseek(own, 0, SEEK_CUR);
        if (end < 0 || ftruncate(own, end) != 0) {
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
    return readStatusField(AT_FDCWD, PROCESS_STATUS, field, base, value);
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

/// A file or folder as the saver may look at it without a path, which could pass what a path may
/// hold: open for reading where it may be read, else held open as a name for its entry in /proc.
class InspectedFile {
public:
    InspectedFile(int folder, const char* name)
        : readable_(
              openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        if (readable_.get() < 0) {
            held_ = Descriptor(openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
            path_ = OWN_DESCRIPTORS + std::to_string(held_.get());
        }
    }

    /// -1 where the saver may not read the file.
    int readable() const { return readable_.get(); }
    ssize_t listAttributes(char* names, size_t size) const {
        return readable() >= 0 ? flistxattr(readable(), names, size)
                               : listxattr(path_.c_str(), names, size);
    }
    ssize_t getAttribute(const char* name, void* value, size_t size) const {
        return readable() >= 0 ? fgetxattr(readable(), name, value, size)
                               : getxattr(path_.c_str(), name, value, size);
    }

private:
    Descriptor readable_;
    Descriptor held_;
    std::string path_;
};

/// True when the new file has the very attributes of the old file.
bool hasSameAttributes(int file, const InspectedFile& inspected) {
    Attributes old;
    Attributes made;
    return readAttributes(
               [&](char* names, size_t size) { return inspected.listAttributes(names, size); },
               [&](const char* name, void* value, size_t size) {
                   return inspected.getAttribute(name, value, size);
               },
               old) &&
           readAttributes([&](char* names, size_t size) { return flistxattr(file, names, size); },
                          [&](const char* name, void* value, size_t size) {
                              return fgetxattr(file, name, value, size);
                          },
                          made) &&
           old == made;
}

/// The inode flags that chattr sets on a file and its project, which a new file may not have
/// alike; none on a file system without them.
struct InodeFlags {
    unsigned flags = 0;
    uint32_t project = 0;

    bool operator==(const InodeFlags& other) const {
        return flags == other.flags && project == other.project;
    }
};

bool isUnsupported(int error) {
    return error == ENOTTY || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

/// Reads the flags of an open file; false when it cannot.
bool readInodeFlags(int file, InodeFlags& read) {
    unsigned flags = 0;
    if (ioctl(file, FS_IOC_GETFLAGS, &flags) != 0 && !isUnsupported(errno)) {
        return false;
    }
    read.flags = flags & KEPT_FLAGS;
    fsxattr extended{};
    if (ioctl(file, FS_IOC_FSGETXATTR, &extended) != 0 && !isUnsupported(errno)) {
        return false;
    }
    read.project = extended.fsx_projid;
    return true;
}

/// Gives the new file the old one's flags, where the saver may; false where they stay apart.
bool giveInodeFlags(int file, const InodeFlags& old) {
    InodeFlags made;
    if (!readInodeFlags(file, made)) {
        return false;
    }
    unsigned flags = 0;
    // A file that may only grow or not change at all takes no content, by rename or in place.
    if (made.flags != old.flags && (old.flags & FROZEN_FLAGS) == 0 &&
        ioctl(file, FS_IOC_GETFLAGS, &flags) == 0) {
        flags = (flags & ~KEPT_FLAGS) | old.flags;
        ioctl(file, FS_IOC_SETFLAGS, &flags);
    }
    fsxattr extended{};
    if (made.project != old.project && ioctl(file, FS_IOC_FSGETXATTR, &extended) == 0) {
        extended.fsx_projid = old.project;
        ioctl(file, FS_IOC_FSSETXATTR, &extended);
    }
    return readInodeFlags(file, made) && made == old;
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

std::string saveWhole(const std::string& path,
                      const std::function<void(std::ostream& file)>& write) {
    std::string content;
    const Landing landing = land(path);
    // The system follows the path too, and refuses what it would refuse to open: a link that
    // another user made in a sticky folder, a path too long, a folder, more links than it follows
    // with those in the folders on the way.
    struct stat reachedStatus {};
    int reachError = reach(path, reachedStatus);
    if (landing.isThrough) {
        if (reachError != 0) {
            return failure("cannot open file ", path, reachError);
        }
        return makeContent(write, content) ? writeThroughDescriptor(path, landing.own, content)
                                           : failure("cannot write file ", path, 0);
    }
    // A name that ends in a slash in a folder that is there, the path's or a link's last: a plain
    // open refuses it as a folder, whether it names one, a file or nothing.
    const bool isFolderPath =
        landing.namesFolder && landing.error == 0 && reachError != ENAMETOOLONG;
    if (isFolderPath || (reachError == 0 && S_ISDIR(reachedStatus.st_mode))) {
        return failure("cannot open file ", path, EISDIR);
    }
    if (reachError != 0 && (reachError != ENOENT || path.empty())) {
        return failure("cannot open file ", path, reachError);
    }
    if (landing.error != 0) {
        return failure("cannot open file ", path, landing.error);
    }
    if (!makeContent(write, content)) {
        return failure("cannot write file ", path, 0);
    }

    const int folder = landing.folder.get();
    const std::string& name = landing.name;
    struct stat old {};
    bool exists = false;
    // Another save may replace the file between the looks; where the file found stays another
    // than the one that the system reaches, it is left to the system.
    for (int look = 1;; ++look) {
        exists = fstatat(folder, name.c_str(), &old, 0) == 0;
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
    if (exists && !isWritable(folder, name)) {
        return failure("cannot open file ", path, errno);
    }
    if (exists && staysInPlace(folder, name, old)) {
        return writeInPlace(path, content);
    }
    // What chattr set on the old file is read from it open; one that the saver may not read keeps
    // its flags only in place.
    const InspectedFile inspected(folder, exists ? name.c_str() : ".");
    InodeFlags oldFlags;
    if (exists && (inspected.readable() < 0 || !readInodeFlags(inspected.readable(), oldFlags))) {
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
        exists || (inspected.getAttribute(DEFAULT_ACL, nullptr, 0) < 0 && plainNewFileMode(mode));
    NewFile file(folder, name, isPrivate ? PRIVATE_FILE_MODE : NEW_FILE_MODE);
    if (file.get() < 0) {
        const int error = errno;
        return exists || isRefusedByFolder(error) ? writeInPlace(path, content)
                                                  : failure("cannot open file ", path, error);
    }
    // The flags go on while the file is empty, where some of them must.
    if (exists && (!giveOwner(file.get(), old) || !giveInodeFlags(file.get(), oldFlags))) {
        return writeInPlace(path, content);
    }
    if (const int error = writeAll(file.get(), content.data(), content.size())) {
        return failure("cannot write file ", path, error);
    }
    if ((isPrivate && fchmod(file.get(), mode) != 0) || fsync(file.get()) != 0) {
        return failure("cannot write file ", path, errno);
    }
    // ACLs, a security label or any other attribute that the new file would not carry.
    if (exists && !hasSameAttributes(file.get(), inspected)) {
        return writeInPlace(path, content);
    }
    if (!file.place(name)) {
        const int error = errno;
        if (error != EBUSY && error != EXDEV && !isRefusedByFolder(error)) {
            return failure("cannot write file ", path, error);
        }
        return writeInPlace(path, content);
    }
    syncFolder(folder);
    return "";
}

}  // namespace

std::string writeFileWhole(const std::string& path,
                           const std::function<void(std::ostream& file)>& write) {
    // A save that succeeds leaves errno as the caller had it, whatever failed on the way.
    const int outerError = errno;
    std::string error = saveWhole(path, write);
    if (error.empty()) {
        errno = outerError;
    }
    return error;
}

}  // namespace ZR
