#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

using namespace Testing;

constexpr uid_t OWNER = 4242;
constexpr gid_t GROUP = 4343;
constexpr uid_t SAVER = 65534;
constexpr gid_t SAVER_GROUP = 65534;
constexpr const char* CANNOT_UNSHARE = "cannot make a mount namespace";
constexpr const char* NEW_CONTENT = "new content";

std::function<void(std::ostream&)> writeText(const std::string& text) {
    return [text](std::ostream& file) { file << text; };
}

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
            result = body();
        } catch (...) {
            result = "the child threw";
        }
        const ssize_t written = write(channel[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string result;
    char chunk[4096];
    for (ssize_t count; (count = read(channel[0], chunk, sizeof(chunk))) > 0;) {
        result.append(chunk, static_cast<size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child died: " + result;
}

bool becomeUser(uid_t user, gid_t group, const std::vector<gid_t>& groups) {
    return setgroups(groups.size(), groups.data()) == 0 && setresgid(group, group, group) == 0 &&
           setresuid(user, user, user) == 0;
}

/// A child in a mount namespace of its own, so that what it mounts goes with it.
std::string inMountNamespace(const std::function<std::string()>& body) {
    return inChild([&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
            return std::string(CANNOT_UNSHARE);
        }
        return body();
    });
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

class FileWriter : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chmod(directory.path().c_str(), 0755), 0); }

    TempDirectory directory;
};

TEST_F(FileWriter, KeepsAPrivateFilePrivateWhileItIsWritten) {
    const std::string path = directory.write("private", "secret");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const mode_t outerMask = umask(022);
    std::vector<std::string> readable;
    const auto lookAround = [&](std::ostream& file) {
        file << "still secret";
        for (const std::string& name : listNames(directory.path())) {
            if ((statusOf(directory.path(name)).st_mode & 077) != 0) {
                readable.push_back(name);
            }
        }
    };
    EXPECT_EQ(writeFileWhole(path, lookAround), "");
    umask(outerMask);
    EXPECT_EQ(readable, std::vector<std::string>{});
    EXPECT_EQ(readFile(path), "still secret");
    EXPECT_EQ(statusOf(path).st_mode & 07777, 0600u);
}

TEST_F(FileWriter, WritesAFileWithOtherHardLinksInPlaceOrKeepsIt) {
    const std::string path = directory.write("file", "old");
    const std::string link = directory.path("link");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(save(link), "");
    EXPECT_EQ(readFile(path), NEW_CONTENT);
    EXPECT_EQ(statusOf(path).st_nlink, 2u);

    const auto throwHalfWay = [](std::ostream& file) {
        file << "half";
        throw "assertion";
    };
    EXPECT_THROW(writeFileWhole(path, throwHalfWay), const char*);
    {
        const FileSizeLimit limit(50);
        EXPECT_CONTAINS(save(path, std::string(100, 'a')), "Error: File too large");
    }
    EXPECT_EQ(readFile(link), NEW_CONTENT);
    EXPECT_EQ(listNames(directory.path()), (std::vector<std::string>{"file", "link"}));
}

TEST_F(FileWriter, SavesAtTheLongestPathThatOpens) {
    constexpr size_t LONGEST_PATH = 4095;
    const std::string name = "/0123456789";
    std::string folder = directory.path();
    while (folder.size() + name.size() < LONGEST_PATH) {
        const size_t step = std::min<size_t>(200, LONGEST_PATH - name.size() - folder.size() - 1);
        folder += "/" + std::string(std::max<size_t>(step, 1), 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder.size();
    }
    const std::string path = folder + name;
    ASSERT_EQ(path.size(), LONGEST_PATH);
    EXPECT_EQ(save(path), "");
    EXPECT_EQ(save(path, "again"), "");
    EXPECT_EQ(readFile(path), "again");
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
    EXPECT_EQ(save("/proc/self/fd/" + end, "through proc, "), "");
    EXPECT_EQ(save("/dev/fd/" + end, "dev, "), "");
    const std::string result = inChild([&] {
        const bool isRedirected = dup2(channel[1], STDOUT_FILENO) >= 0;
        return isRedirected ? save("/dev/stdout", "stdout") : "cannot redirect the standard output";
    });
    close(channel[1]);
    EXPECT_EQ(result, "");
    EXPECT_EQ(drain(channel[0]), "through proc, dev, stdout");

    const std::string printed = directory.path("printed");
    const std::string printing = inChild([&] {
        const int file = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0 || write(STDOUT_FILENO, "before ", 7) != 7) {
            return std::string("cannot redirect the standard output");
        }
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

TEST_F(FileWriter, SavesAFileOnWhichAMountSits) {
    const std::string source = directory.write("source", "old source");
    const std::string path = directory.write("mounted", "old");
    const std::string result = inMountNamespace([&] {
        if (mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string(CANNOT_UNSHARE);
        }
        return save(path);
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root and a mount namespace to mount a file";
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(readFile(source), NEW_CONTENT);
    EXPECT_EQ(readFile(path), "old");
}

TEST_F(FileWriter, KeepsTheOldFileOnAFullDisk) {
    const std::string disk = directory.path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    const std::string result = inMountNamespace([&]() -> std::string {
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return CANNOT_UNSHARE;
        }
        const std::string path = directory.write("disk/file", "old");
        const std::string link = directory.path("disk/link");
        std::string filler = directory.write("disk/filler", "");
        {
            std::ofstream fill(filler, std::ios::binary);
            for (int kilobyte = 0; kilobyte < 128 && fill; ++kilobyte) {
                fill << std::string(1024, 'f') << std::flush;
            }
        }
        std::string problems = save(path, std::string(8192, 'n')) + "|";
        problems += readFile(path) + "|";
        if (::link(path.c_str(), link.c_str()) != 0) {
            return "cannot link";
        }
        problems += save(link, std::string(8192, 'n')) + "|" + readFile(path) + "|";
        for (const std::string& name : listNames(disk)) {
            problems += name + " ";
        }
        return problems;
    });
    if (result == CANNOT_UNSHARE) {
        GTEST_SKIP() << "needs root and a mount namespace to fill a disk of its own";
    }
    const std::string full = "Error: No space left on device|old|";
    EXPECT_EQ(result, "cannot write file " + directory.path("disk/file") + "\n" + full +
                          "cannot write file " + directory.path("disk/link") + "\n" + full +
                          "file filler link ");
}

}  // namespace
}  // namespace ZR
