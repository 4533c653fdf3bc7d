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

/// Creates the directories that lead to the file `path`. A failure is only logged, and errno is
/// left as it was.
void createParentDirectories(const std::string& path);

/// Writes the file `path` whole, or reports why not. Returns an empty text, or "cannot open file
/// PATH" or "cannot write file PATH" followed by a line that says why. `write` makes the whole
/// content before the file is opened; whatever it throws is passed on, and the file is then as it
/// was. A save that succeeds leaves errno as it found it.
///
/// A path that a plain open for writing refuses is refused for the same reason, before `write`
/// runs: an empty one, one that ends in a slash, itself or through a link that it follows, in a
/// folder that is there, or names a folder ("Is a directory"), one of 4,096 bytes or more, a link
/// that the system will not follow, such as another user's in a sticky folder or one past the 40
/// links that it follows on one path. Links are followed as the system follows them, a relative one
/// from its own folder, however long the two are together.
///
/// Replaced: a regular file, or one that does not exist yet, in a folder that takes a new file.
/// The content goes into a new file beside it, which takes the old one's place once it is whole
/// and on disk, with the old one's owner, group and mode, and with the inode flags that chattr
/// sets (such as no dump or no access time) and its project; the set-user-ID bit, and the
/// set-group-ID bit of a file that its group may run, are dropped as a write drops them, unless
/// the saver may keep them. A failure, such as a full disk or the size limit, leaves the old file
/// as it was, and a reader meets the old file or the new one, never a part. A file that did not
/// exist gets the mode that a plain open would give it, 0666 less the umask; until it is whole
/// it is private to the saver. Under a default ACL of the folder, or where the umask cannot be
/// read from /proc, it is made as a plain open makes it, and may be read while it is written. A
/// symbolic link is followed and the file it names is replaced.
///
/// Written in place, where a new file could not be to the host what the old one was:
/// - a path that names an open descriptor, itself or through its links ("/dev/stdout",
///   "/dev/fd/N", "/proc/self/fd/N"), its name read as the system reads it ("/dev/fd/01" names
///   none); a file in the folder of a descriptor ("/proc/self/fd/N/file") is that folder's. A
///   descriptor of this process open for writing, in whatever PID namespace, gets the content
///   where it stands, or at the end where it appends, so that what the process wrote before and
///   writes after stays; a regular file behind it gets the content only once the room for it is
///   reserved and the size limit checked, as below, and then ends there unless the descriptor
///   appends;
/// - a pipe, a device or anything else that is no regular file;
/// - a file on which a mount sits, as a container mounts a configuration file;
/// - a file with other hard links: they are the same file under other names, and keep sharing
///   it, as when an editor saves it;
/// - a file whose extended attributes a new file beside it would not carry alike, such as an
///   access ACL, a user attribute or a security label of its own, or whose inode flags or project
///   the saver may not give a new file, and one that the saver may not read, whose flags cannot be
///   read;
/// - a file whose owner or group the saver may not give a new file, and one in a folder that
///   takes no new file, such as a file of /proc or /sys;
/// - a path whose links lead elsewhere than where the system reaches, as when they change
///   during the save.
/// A regular file gets the content only once it is made and the room for the whole of it
/// reserved, so that a throw, a full disk or the size limit leaves the old file too. On a file
/// system that cannot reserve room, the save is refused when the free room it reports is short
/// of the content; one that still runs out, for blocks of its own bookkeeping, leaves a part. A
/// failure after that is reported, and a reader may meet a part while it is written. A file that
/// may not be written is refused.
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
