/*
 * Checks the static list behind DebugImages: what an add stores, how a save names its files and
 * which names it refuses.
 */
#include "ZR_DebugImages.h"

#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

using namespace Testing;

class DebugImageList : public testing::Test {
protected:
    // The list outlives a test, so entries left behind would shift the file numbers and break the
    // exact comparison in the next one.
    void TearDown() override { DebugImages::reset(); }

    Image image = makeRow(COLOR_MODE_MONO, {'a', 'b'});
    TempDirectory directory;
};

TEST_F(DebugImageList, KeepsCopiesEnlargedByTheZoom) {
    // The source's first pixel is overwritten after these adds, so the comparison below passes
    // only if the list holds pixels of its own.
    DebugImages::add(image, "same");
    DebugImages::add(image, "same", 2);
    DebugImages::add(image, "nothing", 0);
    *image.data() = 0;
    EXPECT_ASSERTION(DebugImages::add(image, "negative", -1), "(zoom) >= (0)");
    EXPECT_ASSERTION(DebugImages::add(Image(Size(1, 1), COLOR_MODE_FLOAT), "float", 3),
                     "color mode is not supported: COLOR_MODE_FLOAT");

    const decltype(DebugImages::debugImages_) expected = {
        {"same", makeRow(COLOR_MODE_MONO, {'a', 'b'})},
        {"same", makeImage(Size(4, 2), COLOR_MODE_MONO, {'a', 'a', 'b', 'b', 'a', 'a', 'b', 'b'})},
        {"nothing", Image(Size(0, 0), COLOR_MODE_MONO)},
    };
    EXPECT_EQ(DebugImages::debugImages_, expected);
    DebugImages::reset();
    EXPECT_TRUE(DebugImages::debugImages_.empty());
}

TEST_F(DebugImageList, SavesNumberedFiles) {
    DebugImages::save(directory.path("out"), ".pgm");
    EXPECT_FALSE(isDirectory(directory.path("out")));

    // Adds 101 images, so that the last number, 100, outgrows the two-digit padding.
    for (int i = 0; i <= 100; ++i) {
        DebugImages::add(image, "hand");
    }
    DebugImages::save(directory.path("out"), ".pgm");
    for (const std::string number : {"00", "09", "10", "100"}) {
        EXPECT_EQ(readFile(directory.path("out/" + number + "_hand.pgm")), "P5 2 1 255\nab");
    }
}

TEST_F(DebugImageList, ANameCannotLeadOutOfTheDirectory) {
    DebugImages::add(image, "left/a..b");
    DebugImages::add(image, "x/../../y");
    // The second name would resolve from out/01_x two folders up, to y.pgm beside "out". The image
    // before it is already on disk when the assertion fires.
    EXPECT_ASSERTION(DebugImages::save(directory.path("out"), ".pgm"), "x/../../y");
    EXPECT_TRUE(isFileExists(directory.path("out/00_left/a..b.pgm")));
    EXPECT_FALSE(isFileExists(directory.path("y.pgm")));
}

}  // namespace
}  // namespace ZR
