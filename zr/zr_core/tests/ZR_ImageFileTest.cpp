/*
 * Checks how images are written to and read from the PGM and PPM family, mostly by comparing exact
 * file contents. Round trips and hand-written headers cover the accepted forms. The rest is about
 * failures: which message appears, and that neither an existing file nor, with loadPgm, the image
 * in memory changes. Pipes and links are included because they cannot be measured or replaced like
 * ordinary files.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_FileUtils.h"
#include "ZR_Image.h"

namespace ZR {
namespace {

using namespace Testing;
using namespace std::string_literals;

// Each test gets a new fixture and with it a new temporary directory, so files of one test cannot
// affect another.
class ImageFile : public testing::Test {
protected:
    std::string saved(const Image& image, const std::string& name) {
        image.save(directory.path(name));
        return readFile(directory.path(name));
    }

    // The file is always named "in", which the expected error messages rely on. It has no
    // extension, which loadPgm accepts but load refuses.
    Image loaded(const std::string& content) {
        Image image;
        image.loadPgm(directory.write("in", content));
        return image;
    }

    TempDirectory directory;
};

TEST_F(ImageFile, TheModePicksTheTypeAndTheExtensionTheForm) {
    // BGR pixels are written in the order red, green, blue, so 1 2 3 becomes 3 2 1. Depth is
    // written high byte first: 258 is 1 * 256 + 2. Integral and float pixels go out as their four
    // bytes, low byte first, under a header that still says 255. Literals with the suffix s keep
    // their zero bytes, which would otherwise end the string.
    const struct {
        Image image;
        std::string raw;
        std::string plain;
    } cases[] = {
        {makeImage(Size(2, 2), COLOR_MODE_MONO, {1, 2, 3, 255}), "P5 2 2 255\n\1\2\3\xFF",
         "P2 2 2 255\n1 2 \n3 255 \n"},
        {makeRow(COLOR_MODE_RMCT, {7}), "P5 1 1 255\n\7", "P2 1 1 255\n7 \n"},
        {makeRow<ushort>(COLOR_MODE_DEPTH, {258, 65535}), "P5 2 1 65535\n\1\2\xFF\xFF",
         "P2 2 1 65535\n258 65535 \n"},
        {makeRow(COLOR_MODE_BGR, {1, 2, 3}), "P6 1 1 255\n\3\2\1", "P3 1 1 255\n3 2 1 \n"},
        {makeRow<uint>(COLOR_MODE_INTEGRAL, {2500000}), "P5 1 1 255\n\xA0\x25\x26\0"s,
         "P2 1 1 255\n2.5e+06 \n"},
        {makeRow<float>(COLOR_MODE_FLOAT, {0.5f}), "P5 1 1 255\n\0\0\0\x3F"s, "P2 1 1 255\n0.5 \n"},
    };
    for (const auto& [image, raw, plain] : cases) {
        // The directories do not exist yet at the first save, which has to create them.
        EXPECT_EQ(saved(image, "new/dir/a.pgm"), raw);
        // Only the part after the last dot selects the form.
        EXPECT_EQ(saved(image, "a.tar.ppm"), raw);
        EXPECT_EQ(saved(image, "a.ascii"), plain);
    }
}

TEST_F(ImageFile, RoundTripsBetweenImagesWithGapsInTheirRows) {
    for (const ColorMode mode : {COLOR_MODE_MONO, COLOR_MODE_DEPTH, COLOR_MODE_RGB}) {
        for (const char* name : {"a.pgm", "a.ascii"}) {
            // The row gaps of original and copy differ, so the pixels cannot pass as one block and
            // the rows must be handled one by one.
            const GuardedImage original(randomImage(Size(7, 5), mode), 3);
            GuardedImage copy(uniformImage(Size(7, 5), mode, 0), 1);
            original.save(directory.path(name));
            copy.loadPgm(directory.path(name));
            EXPECT_SAME_BYTES(copy, original);
        }
    }
}

TEST_F(ImageFile, ARefusedSaveLeavesTheExistingFile) {
    const std::string path = directory.write("a.pgm", "precious");
    // The mode must be checked before the file is opened for writing, since opening would already
    // empty it.
    EXPECT_ASSERTION(Image(Size(1, 1), COLOR_MODE_MONO16).save(path),
                     "cannot case file format COLOR_MODE_MONO16");
    EXPECT_EQ(readFile(path), "precious");
}

TEST_F(ImageFile, SavesRgbaAsRgbAndImagesWithoutPixelsSoThatTheyLoadBack) {
    const std::string path = directory.path("a.pgm");
    makeRow(COLOR_MODE_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}).save(path);
    EXPECT_EQ(readFile(path), "P6 2 1 255\n\1\2\3\5\6\7");
    Image image;
    image.load(path);
    EXPECT_EQ(image, makeRow(COLOR_MODE_RGB, {1, 2, 3, 5, 6, 7}));

    // Each of the three rows still ends its line although it holds no pixel.
    EXPECT_EQ(saved(Image(Size(0, 3), COLOR_MODE_MONO), "a.ascii"), "P2 0 3 255\n\n\n\n");
    EXPECT_EQ(saved(Image(Size(3, 0), COLOR_MODE_DEPTH), "a.pgm"), "P5 3 0 65535\n");
    // The second mode is what the file loads as. A header records only grey or colour and the
    // highest value, so RMCT comes back as mono, and BGR and YUV as RGB.
    const std::pair<ColorMode, ColorMode> modes[] = {
        {COLOR_MODE_MONO, COLOR_MODE_MONO},   {COLOR_MODE_RMCT, COLOR_MODE_MONO},
        {COLOR_MODE_DEPTH, COLOR_MODE_DEPTH}, {COLOR_MODE_BGR, COLOR_MODE_RGB},
        {COLOR_MODE_YUV, COLOR_MODE_RGB},     {COLOR_MODE_RGBA, COLOR_MODE_RGB}};
    for (const auto& [mode, loadedMode] : modes) {
        for (const Size size : {Size(0, 0), Size(0, 5), Size(5, 0)}) {
            for (const char* name : {"empty.pgm", "empty.ascii"}) {
                Image(size, mode).save(directory.path(name));
                image.loadPgm(directory.path(name));
                EXPECT_EQ(image.size(), size) << mode << name;
                EXPECT_EQ(image.colorMode(), loadedMode) << mode << name;
                image.load(directory.path(name), COLOR_MODE_BGR);
                EXPECT_EQ(image.size(), size) << mode << name;
            }
        }
    }
}

TEST_F(ImageFile, ReportsWhatCannotBeWritten) {
    const Image image = makeRow(COLOR_MODE_MONO, {1});
    // Extensions are case-sensitive, and this check comes before the directory is created.
    EXPECT_ASSERTION(image.save(directory.path("new/a.PGM")), "Cannot save extension .PGM. ");
    EXPECT_FALSE(isDirectory(directory.path("new")));
    // A regular file stands where the path needs a directory, so the open fails.
    EXPECT_ASSERTION(image.save(directory.write("file", "") + "/a.pgm"), "cannot open file ");

    // The link leads to a target that reports a full disk, so opening succeeds and the error only
    // shows up when data is written.
    std::filesystem::create_symlink(FULL_DISK, directory.path("full.pgm"));
    EXPECT_ASSERTION(image.save(directory.path("full.pgm")), "full.pgm\nError: No space left");

    std::ostringstream stream;
    EXPECT_ASSERTION(Image().saveAscii(stream), "wrong color mode: COLOR_MODE_UNDEFINED");
}

TEST_F(ImageFile, ReadsTheVariantsOfAHeader) {
    // Exactly one whitespace character separates the header from raw pixels; the space and the
    // newline after it are already pixel values.
    EXPECT_EQ(loaded("P5\n# made by hand\n2 1\n255\n \n"), makeRow(COLOR_MODE_MONO, {' ', '\n'}));
    // With a \r\n line end the \r is that separator, the \n becomes the pixel, and the surplus A
    // is ignored.
    EXPECT_EQ(loaded(" P 5 1 1 255\r\nA"), makeRow(COLOR_MODE_MONO, {'\n'}));
    // Plain values are reduced to a byte: 257 becomes 1 and -1 becomes 255.
    EXPECT_EQ(loaded("P2 2 1 255 257 -1"), makeRow(COLOR_MODE_MONO, {1, 255}));
    // A maximum below 255 is accepted for plain colour, and the values are not scaled up.
    EXPECT_EQ(loaded("P3 1 1 15 1 2 15"), makeRow(COLOR_MODE_RGB, {1, 2, 15}));
    // 99999 is the largest side that loads; RejectsDamagedFiles has 100000 refused.
    EXPECT_EQ(loaded("P6 99999 0 255\n").size(), Size(99999, 0));
}

TEST_F(ImageFile, LoadConvertsOnRequestAndEmptiesTheImageOnFailure) {
    // The content is raw although the extension is that of the plain form: for loading, the number
    // after P decides.
    const std::string path = directory.write("red.ascii", "P6 1 1 255\n\xFF\0\0"s);
    Image image;
    image.load(path);
    EXPECT_EQ(image, makeRow(COLOR_MODE_RGB, {255, 0, 0}));
    image.load(path, COLOR_MODE_MONO);
    EXPECT_EQ(image, makeRow(COLOR_MODE_MONO, {81}));

    // A file without pixels takes a requested mode, and the rows and columns that the conversion
    // adds, as one with pixels does.
    const auto converted = [&](const std::string& header, const std::string& pixel,
                               ColorMode mode) {
        std::ostringstream result;
        const LogCapture refusal;
        try {
            image.load(directory.write("a.ascii", header + pixel), mode);
            result << image.colorMode() << ", " << image.width() - (pixel.empty() ? 0 : 1) << " x "
                   << image.height();
        } catch (...) {
            result << "refused";
        }
        return result.str();
    };
    for (const auto& [type, pixel] : {std::pair<char, std::string>{'5', "\7"}, {'6', "\7\7\7"}}) {
        for (const ColorMode mode :
             {COLOR_MODE_MONO, COLOR_MODE_RGB, COLOR_MODE_DEPTH, COLOR_MODE_INTEGRAL,
              COLOR_MODE_FLOAT, COLOR_MODE_MONO16, COLOR_MODE_GRADIENT}) {
            // The two files differ only in having no column or one column, with its pixel.
            EXPECT_EQ(converted("P" + std::string(1, type) + " 0 1 255\n", "", mode),
                      converted("P" + std::string(1, type) + " 1 1 255\n", pixel, mode))
                << type << " " << mode;
        }
    }

    EXPECT_ASSERTION(image.load("no_extension"), "Cannot load extension . ");
    EXPECT_FALSE(image.isCreated());
    // The extension runs from the last dot of the whole path, even when that dot belongs to a
    // directory name.
    EXPECT_ASSERTION(image.load("a.pgm/b"), "Cannot load extension .pgm/b. ");
}

TEST_F(ImageFile, RejectsDamagedFiles) {
    const std::string unreadable = "error while reading file " + directory.path("in");
    // 65536 x 65536 is 2 to the power of 32, which wraps to 0 in 32 bits, although each side alone
    // is allowed. The cases with ABC are one byte short of the four that their headers announce.
    const std::pair<std::string, std::string> cases[] = {
        {"", "first character is not P in "},
        {"GIF89a", "first character is not P in "},
        {"P", unreadable},
        {"P4 1 1 255\nA", unreadable},
        {"P5 #one\n#two\n1 1 255\nA", unreadable},
        {"P5 -1 1 255\nA", unreadable},
        {"P5 100000 0 255\n", unreadable},
        {"P5 65536 65536 255\nA", unreadable},
        {"P5 2 2 255\nABC", unreadable},
        {"P5 2 1 65535\nABC", unreadable},
        {"P3 1 1 255\n1 2", unreadable},
        {"P2 2 1 255\n1 x", unreadable},
        {"P5 1 1 4095\nAB", "P5 has unsuported pixel depth 4095"},
        {"P2 1 1 15\n1", "P2 has unsuported pixel depth 15"},
        {"P6 1 1 65535\nAABBCC", "P6 has unsuported pixel depth 65535"},
        {"P3 1 1 256\n1 2 3", "P3 has unsuported pixel depth 256"},
    };
    for (const auto& damaged : cases) {
        EXPECT_ASSERTION(loaded(damaged.first), damaged.second) << damaged.first;
    }
    EXPECT_ASSERTION(Image().loadPgm(directory.path("missing")), "cannot open ");
    EXPECT_ASSERTION(Image().loadPgm(directory.path()), directory.path());
}

TEST_F(ImageFile, AllocatesNothingForPixelsThatTheFileCannotHold) {
    Image image = makeRow(COLOR_MODE_MONO, {7});
    // 46000 x 46000 is 2116000000, which still fits an int, so the size alone is no reason to
    // refuse. The file's length has to be weighed against it before the image is resized.
    for (const char* content : {"P5 46000 46000 255\nA", "P2 46000 46000 255\n1"}) {
        EXPECT_ASSERTION(image.loadPgm(directory.write("in", content)), "error while reading file");
        // The old pixel remains: a failed loadPgm leaves the image as it was.
        ASSERT_EQ(image.size(), Size(1, 1));
    }
}

TEST_F(ImageFile, AFailedWriteKeepsTheOldFile) {
    const std::string path = directory.path("a.pgm");
    const Image small = makeRow(COLOR_MODE_MONO, {1, 2, 3});
    small.save(path);
    const std::string old = readFile(path);
    {
        // The image needs 10000 bytes, so the write fails partway. The limit ends with this block.
        const FileSizeLimit limit(1000);
        EXPECT_ASSERTION(Image(Size(100, 100), COLOR_MODE_MONO).save(path), "File too large");
    }
    EXPECT_EQ(readFile(path), old);
    // Besides the old file nothing may remain, such as a partly written one under another name.
    EXPECT_EQ(listNames(directory.path()), std::vector<std::string>{"a.pgm"});
}

TEST_F(ImageFile, RefusesWhatWouldNotLoadBeforeTouchingTheDisk) {
    // One more than the largest side that loads, tried for the width and for the height.
    for (const Size size : {Size(100000, 1), Size(1, 100000)}) {
        EXPECT_ASSERTION(Image(size, COLOR_MODE_MONO).save(directory.path("new/wide.pgm")),
                         "pixels would not load");
        std::ostringstream stream;
        EXPECT_ASSERTION(Image(size, COLOR_MODE_MONO).saveAscii(stream), "would not load");
        // Not even the header may have been written when the size is refused.
        EXPECT_EQ(stream.str(), "");
    }
    EXPECT_ASSERTION(Image(Size(2, 2), COLOR_MODE_MONO16).save(directory.path("new/a.pgm")),
                     "cannot case file format");
    EXPECT_FALSE(isDirectory(directory.path("new")));
}

TEST_F(ImageFile, APipeGetsNoMoreRoomThanItSupplies) {
    const std::string pipe = directory.path("pipe.pgm");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const char* content : {"P5 20000 20000 255\nab", "P2 20000 20000 255\n1 2"}) {
        // Opening a named pipe waits for the other end, so the writer needs its own thread; in a
        // single thread the test would hang. The stream closes at the end of the statement, which
        // gives the reader its end of file.
        std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << content; });
        Image image = makeRow(COLOR_MODE_MONO, {1, 2, 3});
        // A pipe has no length to check beforehand, so the shortage only shows while reading, and
        // the header's 400 million pixels must not be allocated on trust.
        EXPECT_ASSERTION(image.loadPgm(pipe), "error while reading file");
        // The lambda refers to the loop variable, so the thread has to finish before the next
        // round changes it.
        writer.join();
        EXPECT_EQ(image.size(), Size(3, 1)) << content;
        EXPECT_EQ(image.data()[2], 3);
    }
}

TEST_F(ImageFile, SavesIntoAPipeThroughALinkToItsDescriptor) {
    const Image image = makeRow(COLOR_MODE_MONO, {1, 2});
    PipeReader pipe;
    std::filesystem::create_symlink(pipe.path(), directory.path("out.pgm"));
    // The save has to write through the link. Replacing the link with a finished new file would
    // leave the pipe without data.
    image.save(directory.path("out.pgm"));
    EXPECT_EQ(pipe.received(), "P5 2 1 255\n\1\2");
}

}  // namespace
}  // namespace ZR
