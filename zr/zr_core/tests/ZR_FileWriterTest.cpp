/*
 * Checks that writeFileWhole stores the content whole or keeps the old file, and that owner, mode,
 * attributes, links and open descriptors survive a save. Whatever would upset the test process,
 * such as other ids, size limits, mounts or system call filters, happens in a forked child that
 * sends one string back for the parent to compare. The child helpers build on inChild:
 * inMountNamespace adds private mounts, onSmallDisk a tiny disk, and withOutputInto a redirected
 * standard output. Where the system forbids the setup, a fixed text comes back and the test is
 * skipped.
 */
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

using namespace Testing;

// The kernel works with the bare numbers, so these ids need no accounts. The saver differs from
// the owner and the group, so a changed owner shows up.
constexpr uid_t OWNER = 4242;
constexpr gid_t GROUP = 4343;
constexpr uid_t SAVER = 65534;
constexpr gid_t SAVER_GROUP = 65534;
// A child returns this text when it lacks the rights for its setup. Tests compare the whole result
// with it to tell a skip from a failure, so it must stay different from any real result.
constexpr const char* CANNOT_UNSHARE = "cannot make a mount namespace";
constexpr const char* NEW_CONTENT = "new content";

std::function<void(std::ostream&)> writeText(const std::string& text) {
    return [text](std::ostream& file) { file << text; };
}

// The result is empty on success and the error message otherwise.
std::string save(const std::string& path, const std::string& text = NEW_CONTENT) {
    return writeFileWhole(path, writeText(text));
}

/// Runs `body` in a child process and returns what it returned.
std::string inChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "cannot make a pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string result;
        try {
            // No exception may leave the child, or it would unwind into the parent's test code and
            // run that a second time.
            result = body();
        } catch (...) {
            result = "the child threw";
        }
        const ssize_t written = write(channel[1], result.data(), result.size());
        // _exit skips the exit handlers and buffered output that the child copied from the parent.
        // The status also tells whether the whole result went into the pipe.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // The parent must give up its own writing end, or the loop below would never see the end of
    // the data.
    close(channel[1]);
    std::string result;
    char chunk[4096];
    // The pipe is emptied before waiting for the child. A result larger than the pipe's buffer
    // would otherwise block the child in write and the parent in waitpid.
    for (ssize_t count; (count = read(channel[0], chunk, sizeof(chunk))) > 0;) {
        result.append(chunk, static_cast<size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child died: " + result;
}

// The groups go first and the user last, because a process that has stopped being root may no
// longer change its groups. Real, effective and saved ids are all set, so there is no way back;
// call it only in a child.
bool becomeUser(uid_t user, gid_t group, const std::vector<gid_t>& groups) {
    return setgroups(groups.size(), groups.data()) == 0 && setresgid(group, group, group) == 0 &&
           setresuid(user, user, user) == 0;
}

/// A child in a mount namespace of its own, so that what it mounts goes with it.
std::string inMountNamespace(const std::function<std::string()>& body) {
    return inChild([&] {
        // A new namespace starts with the sharing settings of the old one. Marking the whole tree
        // private keeps the mounts made here from spreading to the host.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
            return std::string(CANNOT_UNSHARE);
        }
        return body();
    });
}

/// A child in a mount namespace of its own with a disk of 64 KiB mounted at `disk`;
/// CANNOT_UNSHARE where it cannot mount one.
std::string onSmallDisk(const std::string& disk, const std::function<std::string()>& body) {
    return inMountNamespace([&]() -> std::string {
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return CANNOT_UNSHARE;
        }
        return body();
    });
}

/// Writes `filler` until the disk of `onSmallDisk` is full.
void fillSmallDisk(const std::string& filler) {
    std::ofstream fill(filler, std::ios::binary);
    // Each kilobyte is flushed so that a full disk turns the stream false at once. The cap of 128
    // is twice the size of the disk and ends the loop elsewhere. Opening the stream empties the
    // filler first, so a second call fills the disk anew.
    for (int kilobyte = 0; kilobyte < 128 && fill; ++kilobyte) {
        fill << std::string(1024, 'f') << std::flush;
    }
}

// Uses lstat, so a link is reported as a link. After a failure the caller gets a zeroed status and
// the test is marked as failed.
struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

class FileWriter : public testing::Test {
protected:
    // Children that become the saver must be able to walk through this folder to reach the files
    // below it.
    void SetUp() override { ASSERT_EQ(chmod(directory.path().c_str(), 0755), 0); }

    TempDirectory directory;
};

/// Called each time a file is given its mode, as the writer gives a new file its mode once the
/// content is in it.
std::function<void()> onModeGiven;

}  // namespace
}  // namespace ZR

// A definition in the program takes the place of the C library's, so a call of fchmod by name
// lands here. The hook runs before the mode changes and sees the state just before the file is
// opened up. The real work goes through syscall, since calling fchmod again would only come back
// here.
extern "C" int fchmod(int file, mode_t mode) {
    if (ZR::onModeGiven) {
        ZR::onModeGiven();
    }
    return static_cast<int>(syscall(SYS_fchmod, file, mode));
}

namespace ZR {
namespace {

TEST_F(FileWriter, KeepsAFilePrivateWhileItIsWritten) {
    const std::string secret = directory.write("secret", "secret");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    // The secret comes first, so that it already has its final 0600 when the folder is examined
    // during the second save. A file of mode 0644 in that place would count as readable.
    const std::pair<std::string, mode_t> paths[] = {{secret, 0600u},
                                                    {directory.path("new"), 0644u}};
    for (const auto& [path, mode] : paths) {
        std::vector<std::string> readable;
        int looks = 0;
        onModeGiven = [&] {
            ++looks;
            for (const std::string& name : listNames(directory.path())) {
                // Looks at each name in the folder, temporary ones included: no bit for the group
                // or for others may be set while the content waits for its final mode.
                if ((statusOf(directory.path(name)).st_mode & 077) != 0) {
                    readable.push_back(name);
                }
            }
        };
        const mode_t outerMask = umask(022);
        EXPECT_EQ(save(path, "still secret"), "");
        umask(outerMask);
        // The hook holds references to locals of this round, so it must be gone before they are.
        onModeGiven = nullptr;
        // Without this count an empty list would prove nothing, as the hook might not have run at
        // all.
        EXPECT_EQ(looks, 1) << path;
        EXPECT_EQ(readable, std::vector<std::string>{}) << path;
        EXPECT_EQ(readFile(path), "still secret");
        EXPECT_EQ(statusOf(path).st_mode & 07777, mode) << path;
    }
}

TEST_F(FileWriter, ReplacesAFileThatOtherThreadsReplaceToo) {
    const std::string path = directory.write("file", std::string(100000, 'a'));
    std::atomic<bool> isDone{false};
    std::vector<std::string> seen;
    std::thread reader([&] {
        while (!isDone) {
            const std::string content = readFile(path);
            // Each content repeats one letter, so a second letter means that the reader saw parts
            // of two saves.
            if (content.find_first_not_of(content.substr(0, 1)) != std::string::npos) {
                seen.push_back(content.substr(0, 1) + "... mixed");
            }
        }
    });
    std::vector<std::thread> savers;
    // One slot per thread, sized in advance: the threads share no element and the vector does not
    // move.
    std::vector<std::string> errors(4);
    for (size_t saver = 0; saver < errors.size(); ++saver) {
        savers.emplace_back([&, saver] {
            // Lengths differ as well as letters, 100000 for 'b' and 100997 for 'c', so a longer
            // content that leaves its tail behind would show up as mixed.
            const std::string content(100000 + 997 * saver, static_cast<char>('b' + saver));
            for (int save = 0; save < 50 && errors[saver].empty(); ++save) {
                // The qualified name is needed because the loop counter hides the function.
                errors[saver] = ZR::save(path, content);
            }
        });
    }
    for (std::thread& saver : savers) {
        saver.join();
    }
    isDone = true;
    reader.join();
    EXPECT_EQ(errors, std::vector<std::string>(4));
    EXPECT_EQ(seen, std::vector<std::string>{});
    EXPECT_EQ(listNames(directory.path()), std::vector<std::string>{"file"});
}

TEST_F(FileWriter, WritesAFileWithOtherHardLinksInPlaceOrKeepsIt) {
    const std::string path = directory.write("file", "old");
    const std::string link = directory.path("link");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(save(link), "");
    EXPECT_EQ(readFile(path), NEW_CONTENT);
    // Putting a new file in place of this name would leave the other name with the old content and
    // a link count of 1. Two links show that the same inode was written.
    EXPECT_EQ(statusOf(path).st_nlink, 2u);

    const auto throwHalfWay = [](std::ostream& file) {
        file << "half";
        throw "assertion";
    };
    // Writing in place has no old file to fall back on, so the content must be complete before the
    // first byte of the file changes.
    EXPECT_THROW(writeFileWhole(path, throwHalfWay), const char*);
    {
        const FileSizeLimit limit(50);
        EXPECT_CONTAINS(save(path, std::string(100, 'a')), "Error: File too large");
    }
    EXPECT_EQ(readFile(link), NEW_CONTENT);
    EXPECT_EQ(listNames(directory.path()), (std::vector<std::string>{"file", "link"}));
}

TEST_F(FileWriter, SavesAtTheLongestPathThatOpens) {
    // Linux limits a path to 4096 bytes including the terminator. The file's own name has ten
    // characters, so a temporary file with a longer name in this folder could not be reached by
    // its full path.
    constexpr size_t LONGEST_PATH = 4095;
    const std::string name = "/0123456789";
    std::string folder = directory.path();
    while (folder.size() + name.size() < LONGEST_PATH) {
        // Folder names stay at 200 characters or less, below the usual limit of 255 for one name.
        // The last one is shortened so that folder and file name together make 4095.
        const size_t step = std::min<size_t>(200, LONGEST_PATH - name.size() - folder.size() - 1);
        folder += "/" + std::string(std::max<size_t>(step, 1), 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder.size();
    }
    const std::string path = folder + name;
    ASSERT_EQ(path.size(), LONGEST_PATH);
    EXPECT_EQ(save(path), "");
    EXPECT_EQ(save(path, "again"), "");
    EXPECT_EQ(readFile(path), "again");
    // One more byte, and a plain open refuses the path; so does a save.
    EXPECT_CONTAINS(save(path + "x"), "Error: File name too long");
    EXPECT_EQ(listNames(folder), std::vector<std::string>{name.substr(1)});
}

TEST_F(FileWriter, RefusesAFolderBeforeMakingAnything) {
    const std::string folder = directory.path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string file = directory.write("file", "old");
    // As an open that creates finds: a last name, the path's or a link's, that ends in a slash is a
    // folder once its own folder is found, whatever it names.
    ASSERT_EQ(symlink("new/", directory.path("slashed").c_str()), 0);
    ASSERT_EQ(symlink("slashed", directory.path("toSlashed").c_str()), 0);
    ASSERT_EQ(symlink("folder/new/", directory.path("slashedInFolder").c_str()), 0);
    ASSERT_EQ(symlink("new", directory.path("plain").c_str()), 0);
    ASSERT_EQ(symlink("missing/new/", directory.path("slashedInMissing").c_str()), 0);
    ASSERT_EQ(symlink("file/", directory.path("slashedFile").c_str()), 0);
    // The expected texts separate two refusals: a trailing slash gives "Is a directory", but a
    // folder missing on the way is reported first, as in "missing/new/".
    const std::pair<std::string, std::string> paths[] = {
        {folder, "Is a directory"},
        {folder + "/", "Is a directory"},
        {folder + "/new/", "Is a directory"},
        {"/", "Is a directory"},
        {file + "/", "Is a directory"},
        {"", "No such file or directory"},
        {directory.path("missing/new/"), "No such file or directory"},
        {directory.path("slashedInMissing"), "No such file or directory"},
        {directory.path("slashedFile"), "Is a directory"},
        {directory.path("slashed"), "Is a directory"},
        {directory.path("toSlashed"), "Is a directory"},
        {directory.path("slashedInFolder"), "Is a directory"},
        {directory.path("plain") + "/", "Is a directory"},
    };
    for (const auto& [path, why] : paths) {
        bool isWritten = false;
        const std::string error = writeFileWhole(path, [&](std::ostream&) { isWritten = true; });
        EXPECT_EQ(error, "cannot open file " + path + "\nError: " + why);
        // The content callback must not run for a refused path, since making the content may be
        // costly or have effects of its own.
        EXPECT_FALSE(isWritten) << path;
    }
    EXPECT_EQ(listNames(folder), std::vector<std::string>{});
    // Compares the full listing, so a "new" created through one of the links would be noticed.
    EXPECT_EQ(listNames(directory.path()),
              (std::vector<std::string>{"file", "folder", "plain", "slashed", "slashedFile",
                                        "slashedInFolder", "slashedInMissing", "toSlashed"}));
    EXPECT_EQ(readFile(file), "old");
}

// Saving changes the name of the process itself, so it runs in a child. The kernel adds the
// newline when the name is read back.
TEST_F(FileWriter, WritesInPlaceAFileThatTheFolderTakesNoNewFileBeside) {
    // The name of a process, on a file system that makes no file.
    const std::string result = inChild([] {
        const std::string error = save("/proc/self/comm", "saved name");
        return error.empty() ? readFile("/proc/self/comm") : error;
    });
    EXPECT_EQ(result, "saved name\n");
}

TEST_F(FileWriter, KeepsTheExtendedAttributesOfAFile) {
    // An access ACL of a user beside the owner, and an attribute of the user's own.
    const std::vector<uint32_t> aclWords = {2,          0x00060001, 0xffffffffu, 0x00060002,
                                            OWNER,      0x00040004, 0xffffffff,  0x00060010,
                                            0xffffffff, 0x00000020, 0xffffffff};
    const std::string acl(reinterpret_cast<const char*>(aclWords.data()), aclWords.size() * 4);
    const std::pair<const char*, std::string> attributes[] = {
        {"system.posix_acl_access", acl},
        {"user.note", "kept"},
    };
    for (const auto& [attribute, value] : attributes) {
        const std::string path = directory.write("file", "old");
        if (setxattr(path.c_str(), attribute, value.data(), value.size(), 0) != 0) {
            // A file system without this attribute fails the test but still lets the other
            // attribute be tried.
            ADD_FAILURE() << "cannot set " << attribute << ": " << std::strerror(errno);
            continue;
        }
        const struct stat before = statusOf(path);
        EXPECT_EQ(save(path), "") << attribute;
        // One byte more than the value, so that an attribute that has grown does not pass for the
        // old one. A failed read gives an empty string, which differs too.
        std::string kept(value.size() + 1, '\0');
        const ssize_t size = getxattr(path.c_str(), attribute, &kept[0], kept.size());
        kept.resize(size < 0 ? 0 : static_cast<size_t>(size));
        EXPECT_EQ(kept, value) << attribute;
        // The same inode number means that the file was written in place, which leaves its
        // attributes where they are.
        EXPECT_EQ(statusOf(path).st_ino, before.st_ino) << attribute;
        EXPECT_EQ(statusOf(path).st_mode, before.st_mode) << attribute;
        EXPECT_EQ(readFile(path), NEW_CONTENT) << attribute;
        EXPECT_EQ(listNames(directory.path()), std::vector<std::string>{"file"}) << attribute;
        // The next round needs a new inode; writing over this one would carry its attribute along.
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

TEST_F(FileWriter, GivesANewFileTheModeOfAPlainOpen) {
    const mode_t outerMask = umask(027);
    EXPECT_EQ(save(directory.path("masked")), "");
    umask(outerMask);
    // A plain open asks for 0666, and 0666 without the bits of 027 is 0640.
    EXPECT_EQ(statusOf(directory.path("masked")).st_mode & 07777, 0640u);

    // A default ACL of the folder takes the place of the umask.
    const std::string folder = directory.path("inheriting");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::vector<uint32_t> aclWords = {2,          0x00060001, 0xffffffffu, 0x00040004,
                                            0xffffffff, 0x00000020, 0xffffffff};
    const std::string acl(reinterpret_cast<const char*>(aclWords.data()), aclWords.size() * 4);
    ASSERT_EQ(setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0)
        << std::strerror(errno);
    // With an empty umask a plain open would give 0666, so the 0640 expected below can come only
    // from the folder's ACL.
    const mode_t wideMask = umask(0);
    EXPECT_EQ(save(folder + "/new"), "");
    umask(wideMask);
    EXPECT_EQ(statusOf(folder + "/new").st_mode & 07777, 0640u);
}

TEST_F(FileWriter, DropsTheSetIdBitsAsAWriteDoes) {
    // A file with another hard link is written in place, where the system drops the bits: a
    // replaced file must end the same.
    const auto saveBoth = [&](const std::string& folder) {
        std::string modes;
        for (const mode_t mode : {06755, 06745, 02755, 04700, 0755}) {
            const std::string single = folder + "/single";
            const std::string linked = folder + "/linked";
            for (const std::string& path : {single, linked}) {
                // The content goes in before the mode is set, because a write by an ordinary user
                // would clear the bits again.
                std::ofstream(path) << "old";
                if (chmod(path.c_str(), mode) != 0) {
                    return std::string("cannot make the files");
                }
            }
            if (link(linked.c_str(), (folder + "/link").c_str()) != 0 || !save(single).empty() ||
                !save(linked).empty()) {
                return std::string("cannot save");
            }
            struct stat replaced {};
            struct stat written {};
            stat(single.c_str(), &replaced);
            stat(linked.c_str(), &written);
            // The modes are printed in decimal: an unchanged 0755 appears as "493=493 ".
            modes += std::to_string(replaced.st_mode & 07777) + "=" +
                     std::to_string(written.st_mode & 07777) + " ";
            // The name must be free again, or link would fail in the next round.
            unlink((folder + "/link").c_str());
        }
        return modes;
    };
    const auto isSame = [](const std::string& modes) {
        std::istringstream pairs(modes);
        for (std::string pair; pairs >> pair;) {
            if (pair.substr(0, pair.find('=')) != pair.substr(pair.find('=') + 1)) {
                return false;
            }
        }
        return !modes.empty();
    };
    const std::string own = saveBoth(directory.path());
    EXPECT_TRUE(isSame(own)) << own;
    // Root may write to a file without losing its set-ID bits, so the run above does not show what
    // happens to others. Only root can hand a folder to the saver and repeat the run as that user.
    if (geteuid() != 0) {
        return;
    }
    const std::string folder = directory.path("saver's");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.c_str(), SAVER, SAVER_GROUP), 0);
    const std::string bySaver = inChild([&] {
        return becomeUser(SAVER, SAVER_GROUP, {}) ? saveBoth(folder) : "cannot become the saver";
    });
    EXPECT_TRUE(isSame(bySaver)) << bySaver;
    // The entry for the last mode, 493 in decimal, shows that the child got through the list
    // instead of stopping with an error text.
    EXPECT_CONTAINS(bySaver, std::to_string(0755) + "=");
}

TEST_F(FileWriter, KeepsTheOldFileUnderTheSizeLimitWithItsSignal) {
    const std::string path = directory.write("file", "old");
    const std::string result = inChild([&] {
        const rlimit limit{50, RLIM_INFINITY};
        // By default SIGXFSZ kills a process that writes past its limit. The save must come back
        // with an error instead; otherwise inChild would report that the child died. Signal and
        // limit are changed in the child alone.
        if (signal(SIGXFSZ, SIG_DFL) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return std::string("cannot set the limit");
        }
        return save(path, std::string(100, 'a'));
    });
    EXPECT_CONTAINS(result, "cannot write file " + path + "\nError: File too large");
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(listNames(directory.path()), std::vector<std::string>{"file"});
}

/// What arrives at the reading end of a pipe until every writer has closed it.
std::string drain(int reader) {
    std::string received;
    char chunk[4096];
    for (ssize_t count; (count = read(reader, chunk, sizeof(chunk))) > 0;) {
        received.append(chunk, static_cast<size_t>(count));
    }
    close(reader);
    return received;
}

TEST_F(FileWriter, WritesThroughAnOpenDescriptorWhereItStands) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const std::string end = std::to_string(channel[1]);
    // The saves in this test share one pipe and must add up in order, so none of them may close or
    // reset the descriptor it was given.
    EXPECT_EQ(save("/proc/self/fd/" + end, "through proc, "), "");
    EXPECT_EQ(save("/dev/fd/" + end, "dev, "), "");
    const std::string result = inChild([&] {
        const bool isRedirected = dup2(channel[1], STDOUT_FILENO) >= 0;
        return isRedirected ? save("/dev/stdout", "stdout") : "cannot redirect the standard output";
    });
    // The last writing end has to go before drain can come to an end.
    close(channel[1]);
    EXPECT_EQ(result, "");
    EXPECT_EQ(drain(channel[0]), "through proc, dev, stdout");

    const std::string printed = directory.path("printed");
    const std::string printing = inChild([&] {
        const int file = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0 || write(STDOUT_FILENO, "before ", 7) != 7) {
            return std::string("cannot redirect the standard output");
        }
        // The file position is at 7 here, after "before ". Opening the file anew would start at 0,
        // so the surrounding texts survive only if the save uses the descriptor itself and leaves
        // its position at the end of the content.
        const std::string error = save("/dev/stdout");
        return write(STDOUT_FILENO, " after", 6) == 6 ? error : "cannot print after";
    });
    EXPECT_EQ(printing, "");
    EXPECT_EQ(readFile(printed), "before new content after");

    // A file ends with the content unless its descriptor appends; one that cannot write is a way
    // to name its file, which is then written over.
    const std::pair<int, std::string> descriptors[] = {
        {O_RDWR, NEW_CONTENT},
        {O_WRONLY | O_APPEND, "a longer old content" + std::string(NEW_CONTENT)},
        {O_RDONLY, NEW_CONTENT},
    };
    for (const auto& [flags, content] : descriptors) {
        const std::string file = directory.write("shared", "a longer old content");
        const int descriptor = open(file.c_str(), flags);
        EXPECT_EQ(save("/proc/self/fd/" + std::to_string(descriptor)), "");
        close(descriptor);
        EXPECT_EQ(readFile(file), content) << flags;
    }
    EXPECT_EQ(save("/dev/null"), "");
}

TEST_F(FileWriter, NamesTheFailureThatHappened) {
    const std::string path = directory.write("file", "old");
    const auto failStream = [](std::ostream& file) {
        // A stale errno with nothing to do with the failed stream: the message must blame the
        // stream and not quote "No such file".
        errno = ENOENT;
        file.setstate(std::ios::failbit);
    };
    const std::string error = writeFileWhole(path, failStream);
    EXPECT_CONTAINS(error, "cannot write file " + path + "\nError: the stream that the content");
    EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), "old");
    EXPECT_CONTAINS(save(FULL_DISK), "cannot write file /dev/full\nError: No space left");
}

/// A folder and a file in it, as another user and a group made them, and who saves the file.
struct Place {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t fileMode;
    uid_t fileOwner;
    gid_t fileGroup;
    std::vector<gid_t> saverGroups;
};

// The saver may write each file but often cannot make an identical one: only root may give a file
// to another user, and the 0755 folder of root takes no new file from the saver. The last place
// allows a replacement, which must then still get the file's group instead of the saver's own.
TEST_F(FileWriter, KeepsTheOwnerGroupAndModeOfFilesThatOthersShare) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make the files of other users";
    }
    const Place places[] = {
        {"a group's file", 0770, OWNER, GROUP, 0660, OWNER, GROUP, {GROUP}},
        {"a group's file in a setgid folder", 02770, OWNER, GROUP, 0660, OWNER, GROUP, {GROUP}},
        {"another user's file in a sticky folder", 01777, 0, 0, 0666, OWNER, GROUP, {}},
        {"the saver's file in root's folder", 0755, 0, 0, 0640, SAVER, SAVER_GROUP, {}},
        {"the saver's file in its own folder",
         0700,
         SAVER,
         SAVER_GROUP,
         0604,
         SAVER,
         GROUP,
         {GROUP}},
    };
    for (const Place& place : places) {
        const std::string folder = directory.path(place.name);
        const std::string path = directory.write(std::string(place.name) + "/file", "old");
        ASSERT_EQ(chown(folder.c_str(), place.folderOwner, place.folderGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), place.folderMode), 0);
        ASSERT_EQ(chown(path.c_str(), place.fileOwner, place.fileGroup), 0);
        ASSERT_EQ(chmod(path.c_str(), place.fileMode), 0);

        // The save runs as an ordinary user, because root could simply hand a new file to its old
        // owner. The parent stays root to set up the next place.
        EXPECT_EQ(inChild([&] {
                      return becomeUser(SAVER, SAVER_GROUP, place.saverGroups)
                                 ? save(path)
                                 : "cannot become the saver";
                  }),
                  "")
            << place.name;
        const struct stat status = statusOf(path);
        EXPECT_EQ(readFile(path), NEW_CONTENT) << place.name;
        EXPECT_EQ(status.st_uid, place.fileOwner) << place.name;
        EXPECT_EQ(status.st_gid, place.fileGroup) << place.name;
        EXPECT_EQ(status.st_mode & 07777, place.fileMode) << place.name;
        EXPECT_EQ(listNames(folder), std::vector<std::string>{"file"}) << place.name;
    }
}

/// Sets a switch of the kernel for as long as it lives, where the process may.
class KernelSwitch {
public:
    KernelSwitch(const std::string& path, const std::string& value) : path_(path) {
        // The old value is read before the write, for the destructor to put back. Reading the
        // switch again shows whether the kernel took the value; it answers with a newline after
        // it.
        outer_ = readFile(path);
        std::ofstream(path) << value;
        isSet_ = readFile(path) == value + "\n";
    }
    // A copy would restore the old value when it dies, while the other object still counts on the
    // new one.
    KernelSwitch(const KernelSwitch&) = delete;
    KernelSwitch& operator=(const KernelSwitch&) = delete;
    ~KernelSwitch() {
        // An empty value means the switch could not be read, so there is nothing to restore.
        if (!outer_.empty()) {
            std::ofstream(path_) << outer_;
        }
    }

    bool isSet() const { return isSet_; }

private:
    std::string path_;
    std::string outer_;
    bool isSet_ = false;
};

TEST_F(FileWriter, FollowsNoLinkThatTheSystemWouldNotFollow) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's link and set protected_symlinks";
    }
    const KernelSwitch guarded("/proc/sys/fs/protected_symlinks", "1");
    if (!guarded.isSet()) {
        GTEST_SKIP() << "needs fs.protected_symlinks to be settable";
    }
    const std::string target = directory.write("root's", "old");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    const std::string sticky = directory.path("sticky");
    ASSERT_EQ(mkdir(sticky.c_str(), 0777), 0);
    // The umask takes bits from mkdir's mode, so the sticky, world-writable mode is set
    // explicitly; the kernel's guard applies only to such folders.
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const std::string link = sticky + "/link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // With the guard on, a link in such a folder is followed only if it belongs to the user who
    // follows it or to the folder's owner. Both are root here, and the link is the saver's.
    ASSERT_EQ(lchown(link.c_str(), SAVER, SAVER_GROUP), 0);
    // Confirms first that the kernel refuses a plain open, so that the save is held to the same
    // answer.
    EXPECT_EQ(open(link.c_str(), O_WRONLY), -1);
    EXPECT_EQ(save(link), "cannot open file " + link + "\nError: Permission denied");
    EXPECT_EQ(readFile(target), "old");
}

TEST_F(FileWriter, SavesAFileOnWhichAMountSits) {
    const std::string source = directory.write("source", "old source");
    const std::string path = directory.write("mounted", "old");
    const std::string result = inMountNamespace([&] {
        // A name with a mount on it cannot be replaced by a rename, so the save has to write into
        // what is mounted there.
        if (mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string(CANNOT_UNSHARE);
        }
        return save(path);
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root and a mount namespace to mount a file";
    }
    EXPECT_EQ(result, "");
    // The mount showed the source file, so that is where the content went. In the parent's
    // namespace the name still leads to the old file.
    EXPECT_EQ(readFile(source), NEW_CONTENT);
    EXPECT_EQ(readFile(path), "old");
}

TEST_F(FileWriter, KeepsTheOldFileOnAFullDisk) {
    const std::string disk = directory.path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    const std::string result = onSmallDisk(disk, [&]() -> std::string {
        const std::string path = directory.write("disk/file", "old");
        const std::string link = directory.path("disk/link");
        // A file of holes has no room for what is written over them.
        const std::string holes = directory.write("disk/holes", "");
        // Growing an empty file by truncate gives it 8192 bytes of length without storing any. The
        // second link makes the save write it in place.
        if (truncate(holes.c_str(), 8192) != 0 ||
            ::link(holes.c_str(), directory.path("disk/holes link").c_str()) != 0) {
            return "cannot make a file of holes";
        }
        std::string filler = directory.write("disk/filler", "");
        fillSmallDisk(filler);
        // First a lone file, which would need room for a replacement, and after the link below the
        // same file written in place. The results are joined with bars into one string, as that is
        // all a child can return.
        std::string problems = save(path, std::string(8192, 'n')) + "|";
        problems += readFile(path) + "|";
        if (::link(path.c_str(), link.c_str()) != 0) {
            return "cannot link";
        }
        problems += save(link, std::string(8192, 'n')) + "|" + readFile(path) + "|";
        // A page free, where the holes need two.
        struct stat status {};
        // Frees one page of 4096 bytes while the content needs two. A save that just started
        // writing would fill the first page of the holes and then fail.
        if (stat(filler.c_str(), &status) != 0 || truncate(filler.c_str(), status.st_size - 4096)) {
            return "cannot free a page";
        }
        problems += save(holes, std::string(8192, 'n')) + "|";
        problems +=
            (readFile(holes) == std::string(8192, '\0') ? "holes" : "cut") + std::string("|");
        for (const std::string& name : listNames(disk)) {
            problems += name + " ";
        }
        return problems;
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root and a mount namespace to fill a disk of its own";
    }
    // Both attempts on the first file end alike: the error, and the old content still readable.
    const std::string full = "Error: No space left on device|old|";
    EXPECT_EQ(result, "cannot write file " + directory.path("disk/file") + "\n" + full +
                          "cannot write file " + directory.path("disk/link") + "\n" + full +
                          "cannot write file " + directory.path("disk/holes") +
                          "\nError: No space left on device|holes|file filler holes holes link "
                          "link ");
}

TEST_F(FileWriter, KeepsTheOldFileWhereRoomCannotBeReserved) {
    // A file system that places blocks without extents cannot reserve them in advance.
    const std::string image = directory.write("disk.img", "");
    const std::string disk = directory.path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    const std::string make = "mkfs.ext4 -q -F -O ^extent,^64bit,^has_journal -m 0 -b 4096 " +
                             image + " 1M >/dev/null 2>&1";
    const std::string result = inMountNamespace([&]() -> std::string {
        const std::string mountDisk = "mount -o loop " + image + " " + disk + " 2>/dev/null";
        // system gives a nonzero status when a tool is missing or fails, and either one leads to a
        // skip.
        if (system(make.c_str()) != 0 || system(mountDisk.c_str()) != 0) {
            return CANNOT_UNSHARE;
        }
        const std::string path = directory.write("disk/file", "");
        const std::string link = directory.path("disk/link");
        const std::string filler = directory.write("disk/filler", "");
        // The second link forces a write in place, which is where the missing reservation matters.
        if (::link(path.c_str(), link.c_str()) != 0) {
            return "cannot link";
        }
        {
            std::ofstream fill(filler, std::ios::binary);
            while (fill << std::string(4096, 'f') << std::flush) {
            }
        }
        // One block free, where the content needs two.
        struct stat status {};
        // Cuts the filler to whole blocks and then takes one more away. With 8192 bytes in it,
        // 4096 would remain and one block would be free.
        if (stat(filler.c_str(), &status) != 0 ||
            truncate(filler.c_str(), status.st_size / 4096 * 4096 - 4096) != 0) {
            return "cannot free a block";
        }
        // 8008 bytes take two blocks of 4096, one more than is free.
        const std::string error = save(link, std::string(8008, 'n'));
        // The file was empty, so a size of 0 shows that the failed attempt left nothing behind.
        const std::string size = std::to_string(statusOf(path).st_size);
        umount(disk.c_str());
        return error + "|" + size;
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root, a mount namespace, mkfs.ext4 and a loop device";
    }
    EXPECT_EQ(result, "cannot write file " + directory.path("disk/link") +
                          "\nError: No space left on device|0");
}

/// Runs `body` in a child whose standard output is the file at `path`, opened with `flags` and
/// moved to `offset`, and returns what it returned.
std::string withOutputInto(const std::string& path, int flags, off_t offset,
                           const std::function<std::string()>& body) {
    return inChild([&] {
        const int file = open(path.c_str(), flags);
        // With O_APPEND the offset does not matter, as each write goes to the end. Otherwise it
        // decides where the save starts, because dup2 makes standard output share the position.
        if (file < 0 || lseek(file, offset, SEEK_SET) != offset || dup2(file, STDOUT_FILENO) < 0) {
            return std::string("cannot redirect the standard output");
        }
        return body();
    });
}

/// Standard output into a log, and a save through it; the log ends as `kept` bytes of the old
/// log and `written` bytes of the save.
struct OutputCase {
    const char* name;
    int flags;
    off_t offset;
    size_t bytes;
    const char* error;
    size_t kept;
    size_t written;
};

/// The runs of equal bytes in a text, such as "9000 o, 1240 n".
std::string runsOf(const std::string& text) {
    std::string runs;
    for (size_t start = 0, end = 0; start < text.size(); start = end) {
        // The search gives npos for the last run, which min turns into the end of the text.
        // "ooonn" becomes "3 o, 2 n". A failed comparison of logs then prints a few numbers
        // instead of thousands of letters.
        end = std::min(text.find_first_not_of(text[start], start), text.size());
        runs += (runs.empty() ? "" : ", ") + std::to_string(end - start) + " " + text[start];
    }
    return runs;
}

std::string expectedLog(const OutputCase& output, char old) {
    return std::string(output.kept, old) + std::string(output.written, 'n');
}

TEST_F(FileWriter, KeepsTheFileBehindItsOwnDescriptorUnderTheSizeLimitWithItsSignal) {
    constexpr rlim_t LIMIT = 10240;
    // The old log has 9000 bytes. Adding 2000 makes 11000, above the limit of 10240, while adding
    // 1240 meets it exactly. A save at the start needs only 2000 and cuts off the rest of the log.
    const OutputCase cases[] = {
        {"appended", O_WRONLY | O_APPEND, 0, 2000, "File too large", 9000, 0},
        {"at its end", O_WRONLY, 9000, 2000, "File too large", 9000, 0},
        {"appended up to the limit", O_WRONLY | O_APPEND, 0, 1240, "", 9000, 1240},
        {"at its start", O_RDWR, 0, 2000, "", 0, 2000},
    };
    for (const OutputCase& output : cases) {
        const std::string log = directory.write("log", std::string(9000, 'o'));
        const std::string result = withOutputInto(log, output.flags, output.offset, [&] {
            const rlimit limit{LIMIT, RLIM_INFINITY};
            if (signal(SIGXFSZ, SIG_DFL) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return std::string("cannot set the limit");
            }
            // The part that would still fit below the limit must not stay in the log, so a refused
            // save leaves exactly the 9000 old bytes.
            return save("/dev/stdout", std::string(output.bytes, 'n'));
        });
        const std::string error = *output.error == '\0' ? ""
                                                        : "cannot write file /dev/stdout\nError: " +
                                                              std::string(output.error);
        EXPECT_EQ(result, error) << output.name;
        EXPECT_EQ(runsOf(readFile(log)), runsOf(expectedLog(output, 'o'))) << output.name;
    }
    EXPECT_EQ(listNames(directory.path()), std::vector<std::string>{"log"});
}

TEST_F(FileWriter, KeepsTheFileBehindItsOwnDescriptorOnAFullDisk) {
    // Writing 9000 bytes over 9000 existing ones needs no new room and must work on a full disk,
    // while the longer saves must fail without changing the log.
    const OutputCase cases[] = {
        {"appended", O_WRONLY | O_APPEND, 0, 20000, "No space left on device", 9000, 0},
        {"at its end", O_WRONLY, 9000, 20000, "No space left on device", 9000, 0},
        {"over what it holds", O_WRONLY, 0, 9000, "", 0, 9000},
    };
    const std::string disk = directory.path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    const std::string result = onSmallDisk(disk, [&]() -> std::string {
        const std::string filler = directory.write("disk/filler", "");
        std::string results;
        for (const OutputCase& output : cases) {
            const std::string log = directory.write("disk/log", std::string(9000, 'o'));
            // Filled again in each round and only after the log is in place, so that the log
            // itself finds room.
            fillSmallDisk(filler);
            results += withOutputInto(log, output.flags, output.offset, [&] {
                return save("/dev/stdout", std::string(output.bytes, 'n'));
            });
            results +=
                std::string("|") + (readFile(log) == expectedLog(output, 'o') ? "kept" : "cut");
            results += "\n";
        }
        for (const std::string& name : listNames(disk)) {
            results += name + " ";
        }
        return results;
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root and a mount namespace to fill a disk of its own";
    }
    const std::string full = "cannot write file /dev/stdout\nError: No space left on device|kept\n";
    EXPECT_EQ(result, full + full + "|kept\nfiller log ");
}

TEST_F(FileWriter, WritesThroughItsOwnDescriptorsInAPidNamespaceOfItsOwn) {
    const std::string printed = directory.path("printed");
    const char* paths[] = {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/proc/thread-self/fd/1"};
    std::ofstream(printed) << "before ";
    const std::string result = inChild([&] {
        // This affects only children made later, not the caller, so a second child is needed to
        // get inside the new namespace.
        if (unshare(CLONE_NEWPID) != 0) {
            return std::string(CANNOT_UNSHARE);
        }
        // The first child is the first process of the new namespace; /proc stays the host's, which
        // numbers it otherwise.
        return inChild([&] {
            // Process numbers in this namespace do not match the folders of the host's /proc. A
            // path built from getpid would name the host's first process, so the save must not
            // find its own descriptors that way.
            std::string results = getpid() == 1 ? "" : "not the first process\n";
            for (const char* path : paths) {
                const std::string error = withOutputInto(printed, O_WRONLY | O_APPEND, 0, [&] {
                    const std::string saved = save(path);
                    return write(STDOUT_FILENO, " after", 6) == 6 ? saved : "cannot print after";
                });
                results += path + (": " + error) + readFile(printed) + "\n";
                // Each path starts from the same text, or the results of the earlier ones would
                // pile up.
                std::ofstream(printed) << "before ";
            }
            return results;
        });
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root to make a PID namespace";
    }
    std::string expected;
    for (const char* path : paths) {
        expected += path + std::string(": before new content after\n");
    }
    EXPECT_EQ(result, expected);
}

TEST_F(FileWriter, WritesThroughItsOwnDescriptorsByTheFolderOfAnyOfItsThreads) {
    const std::string log = directory.write("log", "");
    std::string results;
    // Runs in a second thread, whose number differs from that of the process, so the folders below
    // really name a thread.
    std::thread([&] {
        const std::string thread = std::to_string(syscall(SYS_gettid));
        const std::string process = std::to_string(getpid());
        const std::string folders[] = {
            "/proc/" + thread,
            "/proc/" + process + "/task/" + thread,
            "/proc/" + thread + "/task/" + thread,
            "/proc/thread-self",
        };
        for (const std::string& folder : folders) {
            std::ofstream(log) << "before ";
            // An appending descriptor makes the route visible: written through it the log keeps
            // "before ", while a save that took the path for an ordinary file would replace that
            // text.
            const int appending = open(log.c_str(), O_WRONLY | O_APPEND);
            const std::string error = save(folder + "/fd/" + std::to_string(appending));
            close(appending);
            results += folder + ": " + error + readFile(log) + "\n";
        }
    }).join();
    // The thread is gone by now, so its number is taken from the first line. In "/proc/1234: ..."
    // the colon is at 10, and 10 - 6 leaves the four digits after "/proc/".
    const std::string thread = results.substr(std::strlen("/proc/"), results.find(':') - 6);
    std::string expected;
    for (const std::string& folder :
         {"/proc/" + thread, "/proc/" + std::to_string(getpid()) + "/task/" + thread,
          "/proc/" + thread + "/task/" + thread, std::string("/proc/thread-self")}) {
        expected += folder + ": before new content\n";
    }
    EXPECT_EQ(results, expected);
}

TEST_F(FileWriter, TakesTheNameOfADescriptorAsAPlainOpenDoes) {
    PipeReader pipe;
    const std::string number = getFileName(pipe.path());
    // The kernel knows a descriptor only by its plain decimal name. A number parser would also
    // accept leading zeros, a plus sign or a space, and then write where an open fails.
    const std::string names[] = {
        "/proc/self/fd/0" + number, "/proc/self/fd/+" + number,      "/dev/fd/00" + number,
        "/proc/self/fd/ " + number, "/proc/self/fd/" + number + "/", "/dev/fd/" + number,
    };
    std::string sent;
    for (const std::string& name : names) {
        // As a save opens a file: to write, made when missing.
        const int opened = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Saved right after the open, before another call can change errno. The plain open
        // supplies the expected error, so the test does not fix which error each spelling gives.
        const std::string why = std::strerror(errno);
        if (opened >= 0) {
            close(opened);
            sent += name + ";";
        }
        const std::string expected =
            opened >= 0 ? "" : "cannot open file " + name + "\nError: " + why;
        EXPECT_EQ(save(name, name + ";"), expected);
    }
    // The content of a save is its own name, so the pipe shows which spellings got through.
    EXPECT_EQ(pipe.received(), "/dev/fd/" + number + ";");
    EXPECT_EQ(sent, "/dev/fd/" + number + ";");
}

TEST_F(FileWriter, FollowsLinksAsFarAsTheSystemDoes) {
    constexpr int MOST_LINKS = 40;
    const std::string target = directory.write("target", "old");
    // A chain of links to `first`, named `prefix` and their number.
    const auto chain = [&](const std::string& prefix, const std::string& first, int links) {
        std::string previous = first;
        for (int link = 1; link <= links; ++link) {
            const std::string name = prefix + std::to_string(link);
            ASSERT_EQ(symlink(previous.c_str(), directory.path(name).c_str()), 0);
            previous = name;
        }
    };
    chain("link", "target", MOST_LINKS + 1);
    // The system counts "self" and the descriptor's own entry too.
    PipeReader pipe;
    // These links stop at 39 because the pipe's path adds two of its own: pipe38 needs 38 + 2 = 40
    // and still opens, pipe39 needs 41.
    chain("pipe", pipe.path(), MOST_LINKS - 1);
    // A relative link whose folder and text together are longer than a path may be.
    constexpr size_t FOLDER_LENGTH = 2838;
    constexpr size_t TEXT_LENGTH = 1459;
    std::string folder = directory.path();
    while (folder.size() < FOLDER_LENGTH) {
        const size_t left = FOLDER_LENGTH - folder.size();
        // Adds 200 bytes at a time while more than 201 are missing, then the rest in one go. That
        // way at least two bytes remain for the last step, enough for a slash and a letter.
        folder += "/" + std::string(left > 201 ? 199 : left - 1, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder.size();
    }
    ASSERT_EQ(folder.size(), FOLDER_LENGTH);
    std::string text;
    while (text.size() + 2 + std::strlen("target") <= TEXT_LENGTH) {
        text += "./";
    }
    // The pairs of "./" stop at 1452 bytes, so one more slash and the six letters of "target" make
    // 1459. Neither the dots nor the double slash change where the link leads.
    text += std::string(TEXT_LENGTH - text.size() - std::strlen("target"), '/') + "target";
    ASSERT_EQ(text.size(), TEXT_LENGTH);
    const std::string far =
        directory.write(folder.substr(directory.path().size() + 1) + "/target", "old");
    ASSERT_EQ(symlink(text.c_str(), (folder + "/link").c_str()), 0);

    const auto tooMany = [&](const std::string& name) {
        return "cannot open file " + directory.path(name) +
               "\nError: Too many levels of symbolic links";
    };
    const std::pair<std::string, std::string> cases[] = {
        {directory.path("link40"), ""}, {directory.path("link41"), tooMany("link41")},
        {directory.path("pipe38"), ""}, {directory.path("pipe39"), tooMany("pipe39")},
        {folder + "/link", ""},
    };
    for (const auto& [path, error] : cases) {
        // A plain open is the yardstick: it must agree with the expected outcome before the save
        // is judged by it.
        const int opened = open(path.c_str(), O_WRONLY);
        EXPECT_EQ(opened >= 0, error.empty()) << path;
        close(opened);
        EXPECT_EQ(save(path, path), error);
        EXPECT_TRUE(S_ISLNK(statusOf(path).st_mode));
    }
    // Each save wrote its own path, so this also shows that the refused link41 did not reach the
    // target.
    EXPECT_EQ(readFile(target), directory.path("link40"));
    EXPECT_EQ(pipe.received(), directory.path("pipe38"));
    EXPECT_EQ(readFile(far), folder + "/link");
    EXPECT_EQ(listNames(folder), (std::vector<std::string>{"link", "target"}));
}

/// Adds inode flags to a file as chattr does; false where the file system does not keep them.
bool addInodeFlags(const std::string& path, unsigned added) {
    // Nothing to add counts as done, even where the file system knows no flags.
    if (added == 0) {
        return true;
    }
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    unsigned flags = 0;
    // Reads the flags, adds the new ones, sets them and reads them back, because a file system may
    // accept a flag and drop it. The existing flags are kept, since the call replaces the whole
    // set.
    const bool isAdded = file >= 0 && ioctl(file, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= added, ioctl(file, FS_IOC_SETFLAGS, &flags) == 0) &&
                         ioctl(file, FS_IOC_GETFLAGS, &flags) == 0 && (flags & added) == added;
    close(file);
    return isAdded;
}

unsigned inodeFlags(const std::string& path, unsigned asked) {
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    unsigned flags = 0;
    ioctl(file, FS_IOC_GETFLAGS, &flags);
    close(file);
    // Only the flags asked for are returned; a file may also carry others that the file system
    // sets itself.
    return flags & asked;
}

TEST_F(FileWriter, KeepsTheInodeFlagsOfAFile) {
    constexpr unsigned ASKED = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL;
    // The flags of the file, and of its folder: a folder of no-dump files gives a new file the
    // flag that the old one did not have. tmpfs keeps all but the synchronous one.
    const std::pair<unsigned, unsigned> cases[] = {
        {FS_NODUMP_FL, 0},
        {FS_NOATIME_FL, 0},
        {FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL, 0},
        {0, FS_NODUMP_FL},
    };
    int kept = 0;
    for (const auto& [fileFlags, folderFlags] : cases) {
        const std::string folder = directory.path("folder");
        const std::string path = directory.write("folder/file", "old");
        // The file exists and has its flags before the folder gets any, so in the last case it
        // does not inherit no-dump. A replacement made afterwards would inherit it and has to drop
        // it.
        if (addInodeFlags(path, fileFlags) && addInodeFlags(folder, folderFlags)) {
            ++kept;
            EXPECT_EQ(save(path), "") << fileFlags;
            EXPECT_EQ(inodeFlags(path, ASKED), fileFlags) << fileFlags << " in " << folderFlags;
            EXPECT_EQ(readFile(path), NEW_CONTENT);
            EXPECT_EQ(listNames(folder), std::vector<std::string>{"file"});
        }
        std::filesystem::remove_all(folder);
    }
    // Cases that the file system cannot hold are passed over, so the test counts the ones that ran
    // and does not pass without any.
    if (kept == 0) {
        GTEST_SKIP() << "needs a file system that keeps the flags of chattr";
    }
}

TEST_F(FileWriter, LeavesErrnoAsItWasAfterASave) {
    constexpr int OUTER_ERROR = ENOTEMPTY;
    PipeReader pipe;
    const std::string linked = directory.write("linked", "old");
    ASSERT_EQ(link(linked.c_str(), directory.path("link").c_str()), 0);
    // These take different routes: a new file, a replaced one, one written in place, an open
    // descriptor and a device. Each has its own internal failures that could leave errno changed.
    const std::string paths[] = {
        directory.path("new"), directory.write("old", "old"), linked, pipe.path(), "/dev/null",
    };
    for (const std::string& path : paths) {
        errno = OUTER_ERROR;
        EXPECT_EQ(save(path), "");
        EXPECT_EQ(errno, OUTER_ERROR) << path;
    }
}

/// Lets the process open a file only with close-on-exec, and ends it at any other open.
bool allowOnlyCloseOnExecOpens() {
#ifdef __NR_open
    constexpr uint32_t OPEN = __NR_open;
#else
    // Where the system has no separate open call, the second comparison repeats the first and
    // simply does not match.
    constexpr uint32_t OPEN = __NR_openat;
#endif
    // Loads the call number, then the flags: the third argument for openat, the second for open.
    // Other calls go straight to ALLOW. Jump distances count from the next instruction, so adding
    // or removing a line means counting them again.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, OPEN, 2, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_STMT(BPF_JMP | BPF_JA, 1),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CLOEXEC, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // The kernel lets a process without privileges install a filter only after it has given up
    // gaining new ones. A filter cannot be removed, so this belongs in a child.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST_F(FileWriter, OpensNothingThatAProgramItRunsWouldInherit) {
    PipeReader pipe;
    const std::string linked = directory.write("linked", "old");
    ASSERT_EQ(link(linked.c_str(), directory.path("link").c_str()), 0);
    const std::string setId = directory.write("set id", "old");
    ASSERT_EQ(chmod(setId.c_str(), 04755), 0);
    // A new file and a set-ID one are given their modes from what /proc tells of the process.
    const std::string paths[] = {
        directory.path("new"), directory.write("old", "old"), setId, linked, pipe.path(),
    };
    const std::string result = inChild([&] {
        // Installed after the files and the pipe are ready, so that only the opens made by the
        // saves are judged. A forbidden one kills the child, and inChild turns that into a text
        // that fails the comparison.
        if (!allowOnlyCloseOnExecOpens()) {
            return std::string("cannot filter");
        }
        std::string errors;
        for (const std::string& path : paths) {
            errors += save(path);
        }
        return errors;
    });
    if (result == "cannot filter") {
        GTEST_SKIP() << "needs seccomp to watch the opens";
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(readFile(setId), NEW_CONTENT);
}

}  // namespace
}  // namespace ZR
