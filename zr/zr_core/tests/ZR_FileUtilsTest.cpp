#include "ZR_FileUtils.h"

#include <unistd.h>

#include <algorithm>

#include "TestFiles.h"
#include "TestLog.h"

namespace ZR {
namespace {

using Paths = std::vector<std::string>;

Paths sortedBelow(const Testing::TempDirectory& directory, Paths paths) {
    for (std::string& path : paths) {
        path.erase(0, directory.path().size());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(FileUtils, SplitsPaths) {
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

TEST(FileUtils, CreatesParentDirectoriesAndLogsOnlyFailures) {
    const Testing::TempDirectory directory;
    const Testing::LogCapture log;
    createParentDirectories(directory.path("a//b/file"));
    createParentDirectories("/file");
    createParentDirectories("file");
    EXPECT_TRUE(isDirectory(directory.path("a/b")));
    EXPECT_FALSE(isFileExists(directory.path("a/b/file")));
    EXPECT_EQ(log.text(), "");

    const std::string obstacle = directory.write("obstacle", "");
    createParentDirectories(obstacle + "/file");
    EXPECT_EQ(log.text(), "Failed to create directory " + obstacle);
}

TEST(FileUtils, ListsTreesWithOddNamesAndLoops) {
    const Testing::TempDirectory directory;
    for (const char* name : {"a.jpg", "b.JPG", "c.MOV", "-old.png/d.pgm"}) {
        directory.write(name, "");
    }
    ASSERT_EQ(symlink("..", directory.path("-old.png/up").c_str()), 0);

    Paths paths = {"stale"};
    readImages(directory.path(), paths, true);
    EXPECT_EQ(sortedBelow(directory, paths), (Paths{"/-old.png/d.pgm", "/a.jpg"}));
    readVideos(directory.path(), paths);
    readFiles(directory.path("a.jpg"), paths, ".jpg");
    readFiles(directory.path(), paths, ".pgm");
    EXPECT_EQ(sortedBelow(directory, paths), (Paths{"/a.jpg", "/c.MOV"}));

    paths.clear();
    readDirectories(directory.path("a.jpg"), paths);
    readDirectories(directory.path(), paths, true);
    EXPECT_EQ(sortedBelow(directory, paths), (Paths{"", "/-old.png", "/-old.png/up"}));
}

}  // namespace
}  // namespace ZR
