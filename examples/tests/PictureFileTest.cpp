/*
 * Checks reading, writing and scaling of pictures against small frames built in memory. One frame
 * with a single bright corner serves both file formats: it is encoded as JPEG with a hand-made
 * EXIF segment to see where the corner lands, and written as PNG to see that it comes back
 * unchanged. Files pass through a temporary directory that each test makes for itself where it
 * needs one. Scaling is checked on frames of a few pixels whose results can be worked out by hand.
 */
#include "PictureFile.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

constexpr int WIDTH = 16;
constexpr int HEIGHT = 8;
constexpr uint8_t BRIGHT = 240;
constexpr uint8_t DARK = 16;

/// Bright in the top left quarter as stored, dark elsewhere.
GreyFrame storedPicture() {
    GreyFrame frame(WIDTH, HEIGHT, DARK);
    for (int y = 0; y < HEIGHT / 2; ++y) {
        for (int x = 0; x < WIDTH / 2; ++x) {
            frame.at(x, y) = BRIGHT;
        }
    }
    return frame;
}

std::string jpegOf(const GreyFrame& frame) {
    tjhandle encoder = tjInitCompress();
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself, so `tjFree` has to release it.
    // The pitch of 0 means rows without padding.
    const int failed = tjCompress2(encoder, frame.pixels.data(), frame.width, 0, frame.height,
                                   TJPF_GRAY, &bytes, &size, TJSAMP_GRAY, 100, 0);
    std::string jpeg(reinterpret_cast<const char*>(bytes), size);
    tjFree(bytes);
    tjDestroy(encoder);
    // Checked only after the buffer and the encoder are released, so that the throw leaks neither.
    if (failed) {
        throw std::runtime_error("cannot encode a JPEG file");
    }
    return jpeg;
}

/// An APP1 segment whose EXIF data holds only the orientation tag, in either byte order.
std::string exifSegment(int orientation, bool isBigEndian) {
    // The lowest `bytes` bytes of `value` in the chosen order: 0x0112 in two bytes is 01 12 when
    // big-endian and 12 01 when little-endian.
    const auto number = [&](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (isBigEndian ? bytes - 1 - i : i);
            text += static_cast<char>(value >> shift & 0xff);
        }
        return text;
    };
    // The header points to a directory at offset 8, right behind it, with one entry: tag 0x0112,
    // type 3 (a 16-bit number), count 1. The value fills the first half of a four-byte field,
    // hence the two zero bytes, and the last 0 says that no directory follows.
    const std::string tiff = std::string(isBigEndian ? "MM" : "II") + number(42, 2) + number(8, 4) +
                             number(1, 2) + number(0x0112, 2) + number(3, 2) + number(1, 4) +
                             number(static_cast<uint32_t>(orientation), 2) + std::string(2, '\0') +
                             number(0, 4);
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment's length includes its own two bytes but not the marker: 6 + 26 + 2 = 34 here.
    const size_t length = body.size() + 2;
    return std::string("\xff\xe1") + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xff) + body;
}

// The threshold of 128 lies midway between the two greys, which leaves room for JPEG's rounding.
bool isBright(const GreyFrame& frame, int x, int y) {
    return frame.at(x, y) > (BRIGHT + DARK) / 2;
}

}  // namespace

TEST(PictureFile, TurnsJpegUprightAsItsExifOrientationSays) {
    // Where the stored top left corner is seen, by the EXIF table of orientations 1 to 8.
    struct Case {
        int orientation;
        bool isRight;
        bool isBottom;
    };
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, false, true},
                          {5, false, false}, {6, true, false}, {7, true, true}, {8, false, true}};
    const Testing::TempDirectory directory;
    const std::string jpeg = jpegOf(storedPicture());
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        // The segment goes right behind the two-byte start marker. Even orientations are written
        // big-endian and odd ones little-endian, so the run covers both orders.
        const std::string withExif =
            jpeg.substr(0, 2) + exifSegment(c.orientation, c.orientation % 2 == 0) + jpeg.substr(2);
        const GreyFrame picture = readPicture(directory.write("turned.jpg", withExif));

        // Orientations 5 to 8 swap the sides. This check tells 1 from 5, or 2 from 6, whose bright
        // corner is in the same place.
        const bool isTurned = c.orientation >= 5;
        ASSERT_EQ(picture.width, isTurned ? HEIGHT : WIDTH);
        ASSERT_EQ(picture.height, isTurned ? WIDTH : HEIGHT);
        const int right = picture.width - 1;
        const int bottom = picture.height - 1;
        EXPECT_TRUE(isBright(picture, c.isRight ? right : 0, c.isBottom ? bottom : 0));
        EXPECT_FALSE(isBright(picture, c.isRight ? 0 : right, c.isBottom ? bottom : 0));
        EXPECT_FALSE(isBright(picture, c.isRight ? right : 0, c.isBottom ? 0 : bottom));
    }
}

TEST(PictureFile, ReadsWhatItWritesAsPngAndRefusesOtherFiles) {
    const Testing::TempDirectory directory;
    const GreyFrame stored = storedPicture();
    writePng(stored, directory.path("sheet.png"));
    EXPECT_EQ(readPicture(directory.path("sheet.png")).pixels, stored.pixels);

    // One file has a signature close to PGM's "P5", the other stops after six of the eight bytes
    // of PNG's signature.
    EXPECT_THROW(readPicture(directory.write("notes.txt", "P6 is not grey")), std::runtime_error);
    EXPECT_THROW(readPicture(directory.write("cut.png", "\x89PNG\r\n")), std::runtime_error);
}

// One frame is a single row that shrinks and the other a single column that grows, so each axis is
// tested alone.
TEST(PictureFile, ScalesByAveragingDownAndInterpolatingUp) {
    GreyFrame row(3, 1);
    row.pixels = {0, 90, 180};
    // Each of two samples covers one and a half pixels: (0 + 45) / 1.5 and (45 + 180) / 1.5.
    EXPECT_EQ(scaled(row, 2, 1).pixels, (std::vector<uint8_t>{30, 150}));

    GreyFrame column(1, 2);
    column.pixels = {0, 100};
    // The centres of four samples fall at -0.25, 0.25, 0.75 and 1.25 pixels; the ends hold.
    EXPECT_EQ(scaled(column, 1, 4).pixels, (std::vector<uint8_t>{0, 25, 75, 100}));
}
