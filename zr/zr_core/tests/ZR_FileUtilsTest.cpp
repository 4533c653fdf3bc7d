/*
 * Exercises the file helpers on real files in a temporary directory: splitting paths, bounded
 * reading, listing trees, making parent folders and writing a file whole. Many cases check what a
 * refused call leaves alone, such as the caller's errno, the output string or the old file. Odd
 * entries like pipes, sockets and link loops are included because a careless read or walk of them
 * would hang or never end.
 */
#include "ZR_FileUtils.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "TestFiles.h"
#include "TestLog.h"

namespace ZR {
namespace {

using Paths = std::vector<std::string>;

// Takes the list by value and cuts the directory's length off each path, so each one must start
// with the directory. Sorting is needed because a directory is read in no fixed order. The
// directory itself becomes an empty string.
Paths sortedBelow(const Testing::TempDirectory& directory, Paths paths) {
    for (std::string& path : paths) {
        path.erase(0, directory.path().size());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(FileUtils, SplitsPaths) {
    // The parts are folder, name, base and extension. The extension starts at the last dot of the
    // name alone, so "x.d/c" has none, while ".profile" is all extension. A file in the root has
    // an empty folder.
    const std::pair<std::string, Paths> cases[] = {
        {"a/b/c.tar.gz", {"a/b", "c.tar.gz", "c.tar", ".gz"}},
        {"x.d/c", {"x.d", "c", "c", ""}},
        {"/.profile", {"", ".profile", "", ".profile"}},
        {"a/", {"a", "", "", ""}},
    };
    for (const auto& [path, parts] : cases) {
        EXPECT_EQ((Paths{getFileDirectory(path), getFileName(path), getFileNameBase(path),
                         getFileExtention(path)}),
                  parts);
    }
    EXPECT_TRUE(isFullPath(getCurrentDirectory()));
    EXPECT_FALSE(isFullPath("data"));
    EXPECT_ASSERTION(isFullPath(""), "'' seems to be not a directory");
}

TEST(FileUtils, TellsAboutFilesAndDirectories) {
    const Testing::TempDirectory directory;
    // More than 64 KiB of 0xFF: such a byte, held in a signed char, equals EOF and would stop a
    // careless reading loop.
    const std::string content(70000, '\xFF');
    const std::string file = directory.write("file", content);
    EXPECT_EQ(cat(file), content);
    EXPECT_EQ(getFileSize(file), 70000);
    EXPECT_NEAR(getModificationTime(file), time(nullptr), 60);
    EXPECT_FALSE(isDirectory(file));
    EXPECT_TRUE(isFileExists(directory.path()));

    for (const std::string& path : {directory.path(), directory.path("missing")}) {
        EXPECT_EQ(cat(path), "");
        EXPECT_EQ(getFileSize(path), -1);
    }
    EXPECT_ASSERTION(getModificationTime(directory.path("missing")), "modification time of ");
}

/// A socket bound to `path`, closed when the test ends.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : socket_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds, so the zeroed address keeps its
        // terminator.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        isBound_ = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket() { close(socket_); }
    // A copy would close the same descriptor a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool isBound() const { return isBound_; }

private:
    int socket_;
    bool isBound_ = false;
};

TEST(FileUtils, ReadsOnlyRegularFilesOfBoundedSize) {
    const Testing::TempDirectory directory;
    // Exactly at the limit of 100 bytes, and zero bytes throughout, so neither the limit nor a C
    // string may cut it.
    const std::string full = directory.write("full", std::string(100, '\0'));
    ASSERT_EQ(symlink(full.c_str(), directory.path("link").c_str()), 0);
    // Nothing writes to the pipe: reading it would wait for ever.
    ASSERT_EQ(mkfifo(directory.path("pipe").c_str(), 0600), 0);
    const BoundSocket socket(directory.path("socket"));
    ASSERT_TRUE(socket.isBound());

    const std::pair<std::string, std::string> refused[] = {
        {directory.path(), "it is not a regular file"},
        {directory.path("pipe"), "it is not a regular file"},
        {directory.path("socket"), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {directory.path("missing"), "it cannot be opened: No such file or directory"},
        {directory.write("over", std::string(101, 'a')), "it holds more than 100 bytes"},
    };
    for (const auto& [path, problem] : refused) {
        std::string content = "kept";
        EXPECT_EQ(readRegularFile(path, 100, content), problem) << path;
        // A refusal must leave the caller's string untouched.
        EXPECT_EQ(content, "kept");
    }
    for (const std::string& path : {full, directory.path("link")}) {
        std::string content;
        EXPECT_EQ(readRegularFile(path, 100, content), "");
        EXPECT_EQ(content, std::string(100, '\0'));
    }
}

TEST(FileUtils, CreatesParentDirectoriesAndLogsOnlyFailures) {
    const Testing::TempDirectory directory;
    const Testing::LogCapture log;
    const std::string obstacle = directory.write("obstacle", "");
    // Made, there already, nothing to make, and refused: the caller's errno stays in each.
    const std::string paths[] = {directory.path("a//b/file"), directory.path("a/b/file"), "/file",
                                 "file", obstacle + "/file"};
    for (const std::string& path : paths) {
        // A value set just before the call shows whether the helper lets an errno of its own
        // escape.
        errno = ENOTEMPTY;
        createParentDirectories(path);
        EXPECT_EQ(errno, ENOTEMPTY) << path;
    }
    EXPECT_TRUE(isDirectory(directory.path("a/b")));
    EXPECT_FALSE(isFileExists(directory.path("a/b/file")));
    // The whole log is compared, so the other four paths must have logged nothing.
    EXPECT_EQ(log.text(), "Failed to create directory " + obstacle);
}

TEST(FileUtils, ListsTreesWithOddNamesAndLoops) {
    const Testing::TempDirectory directory;
    for (const char* name : {"a.jpg", "b.JPG", "c.MOV", "-old.png/d.pgm"}) {
        directory.write(name, "");
    }
    // The link leads back to the parent, so a walk that followed it would go round in circles.
    ASSERT_EQ(symlink("..", directory.path("-old.png/up").c_str()), 0);

    Paths paths = {"stale"};
    readImages(directory.path(), paths, true);
    // The old entry is gone, b.JPG does not count as an image, and the folder named like a picture
    // is not listed as one.
    EXPECT_EQ(sortedBelow(directory, paths), (Paths{"/-old.png/d.pgm", "/a.jpg"}));
    readVideos(directory.path(), paths);
    // readVideos replaces the list, while readFiles appends to it and accepts a single file as its
    // start. Without recursion the .pgm in the subfolder is not found.
    readFiles(directory.path("a.jpg"), paths, ".jpg");
    readFiles(directory.path(), paths, ".pgm");
    EXPECT_EQ(sortedBelow(directory, paths), (Paths{"/a.jpg", "/c.MOV"}));

    paths.clear();
    readDirectories(directory.path("a.jpg"), paths);
    readDirectories(directory.path(), paths, true);
    // The start folder is listed as well, and the link to a folder is listed but not entered.
    EXPECT_EQ(sortedBelow(directory, paths), (Paths{"", "/-old.png", "/-old.png/up"}));
}

std::function<void(std::ostream&)> writeText(const std::string& text) {
    return [text](std::ostream& file) { file << text; };
}

TEST(FileUtils, WritesAFileWholeOrKeepsTheOldOne) {
    const Testing::TempDirectory directory;
    const std::string path = directory.write("old", "precious");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    {
        const Testing::FileSizeLimit limit(4);
        EXPECT_CONTAINS(writeFileWhole(path, writeText("longer than four")),
                        "cannot write file " + path + "\nError: File too large");
    }
    const auto throwHalfWay = [](std::ostream& file) {
        file << "half";
        throw "assertion";
    };
    EXPECT_THROW(writeFileWhole(path, throwHalfWay), const char*);
    EXPECT_EQ(Testing::readFile(path), "precious");
    // A failed write must not leave a temporary file beside the old one.
    EXPECT_EQ(Testing::listNames(directory.path()), std::vector<std::string>{"old"});

    EXPECT_EQ(writeFileWhole(path, writeText("new")), "");
    EXPECT_EQ(Testing::readFile(path), "new");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mode 0640 was set by hand before, so the new content must carry it over from the old
    // file.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(writeFileWhole(directory.path("fresh"), writeText("a")), "");
    EXPECT_EQ(Testing::readFile(directory.path("fresh")), "a");
    EXPECT_CONTAINS(writeFileWhole(directory.path("no/such"), writeText("a")), "cannot open file ");
    EXPECT_CONTAINS(writeFileWhole(directory.path(), writeText("a")), "cannot open file ");
}

TEST(FileUtils, WritesThroughLinksAndIntoPipes) {
    const Testing::TempDirectory directory;
    const std::string target = directory.write("sub/target", "old");
    ASSERT_EQ(symlink("sub/target", directory.path("link").c_str()), 0);
    ASSERT_EQ(symlink("link", directory.path("link2").c_str()), 0);
    // Both links are relative and sub/target lies in another folder, so each text must be resolved
    // from the folder of its link.
    EXPECT_EQ(writeFileWhole(directory.path("link2"), writeText("new")), "");
    EXPECT_EQ(Testing::readFile(target), "new");
    struct stat status {};
    ASSERT_EQ(lstat(directory.path("link2").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(Testing::listNames(directory.path("sub")), std::vector<std::string>{"target"});

    ASSERT_EQ(symlink("loop", directory.path("loop").c_str()), 0);
    EXPECT_CONTAINS(writeFileWhole(directory.path("loop"), writeText("a")), "cannot open file ");

    const std::string pipe = directory.path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe to write waits for a reader. This end is opened first, without blocking, so
    // that the save can go ahead in the same thread.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(writeFileWhole(pipe, writeText("through")), "");
    char received[16] = {};
    EXPECT_EQ(read(reader, received, sizeof(received)), 7);
    close(reader);
    EXPECT_STREQ(received, "through");
    EXPECT_CONTAINS(writeFileWhole(Testing::FULL_DISK, writeText("a")),
                    "cannot write file /dev/full\nError: No space left");
}

}  // namespace
}  // namespace ZR
