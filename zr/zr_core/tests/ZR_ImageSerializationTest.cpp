/*
 * Checks the binary record of an Image, three 32-bit words for width, height and mode followed by
 * the rows without padding, and the two text forms it can be saved in. Records are written through
 * ArchiveO and read back through ArchiveI. Damaged ones must be refused before the target image is
 * touched, whether or not the stream can tell its length.
 */
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ArchiveO.h"

namespace ZR {
namespace {

using namespace Testing;

void readRecord(const std::string& record, Image& image) {
    std::istringstream stream(record);
    ArchiveI archive(stream);
    archive& image;
}

/// Hands out its bytes one buffer at a time and cannot seek, as a pipe does.
class ForwardBuffer : public std::streambuf {
public:
    explicit ForwardBuffer(std::string bytes) : bytes_(std::move(bytes)) {}

protected:
    // The whole string is handed out on the first call, and the next one reports the end. The
    // string must not be empty, as its first byte is returned. Seeking fails because the base
    // class's default is left in place.
    int_type underflow() override {
        if (given_) {
            return traits_type::eof();
        }
        given_ = true;
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
        // The conversion keeps a byte of 0xFF distinct from the end-of-file value.
        return traits_type::to_int_type(bytes_[0]);
    }

private:
    std::string bytes_;
    bool given_ = false;
};

std::string header(int32_t width, int32_t height, int32_t mode) {
    // The words are taken in the byte order of the machine, 12 bytes in total.
    const int32_t words[] = {width, height, mode};
    return std::string(reinterpret_cast<const char*>(words), sizeof(words));
}

TEST(ImageSerialization, AViewIsArchivedCompactly) {
    const GuardedImage view(makeImage(Size(1, 2), COLOR_MODE_BGR, {'a', 'b', 'c', 'd', 'e', 'f'}),
                            5);
    std::ostringstream stream;
    ArchiveO archive(stream);
    archive& view;
    // The padding between the view's rows must not reach the record.
    EXPECT_EQ(stream.str(), header(1, 2, 6) + "abcdef");

    Image image;
    readRecord(stream.str(), image);
    EXPECT_SAME_BYTES(image, view);
}

TEST(ImageSerialization, ADamagedRecordLeavesTheImageAlone) {
    const Image original = randomImage(Size(2, 2), COLOR_MODE_MONO);
    Image image = original;
    EXPECT_ASSERTION(readRecord("short", image), "truncated");
    EXPECT_ASSERTION(readRecord(header(2, 2, 1) + "abc", image), "truncated");
    // The header promises 1.6 billion bytes and none follow.
    EXPECT_ASSERTION(readRecord(header(40000, 40000, 1), image), "truncated");
    // The product of -2 and -2 is 4, which matches the four bytes, so the sides have to be checked
    // on their own.
    EXPECT_ASSERTION(readRecord(header(-2, -2, 1) + "abcd", image), "negative");
    EXPECT_ASSERTION(readRecord(header(1, 1, 99) + "a", image), "Invalid color mode");
    EXPECT_SAME_BYTES(image, original);
}

TEST(ImageSerialization, AShortStreamThatCannotSeekLeavesTheImageAlone) {
    const Image original = randomImage(Size(3, 3), COLOR_MODE_MONO);
    Image image = original;
    // The stream cannot be asked how much is left, so the lack of bytes has to show while reading:
    // 2 arrive of the 400 million announced.
    ForwardBuffer buffer(header(20000, 20000, COLOR_MODE_MONO) + "ab");
    std::istream stream(&buffer);
    ArchiveI archive(stream);
    EXPECT_ASSERTION(archive & image, "truncated");
    EXPECT_SAME_BYTES(image, original);
}

TEST(ImageSerialization, WritesSourceTextAndNumbers) {
    const TempDirectory directory;
    const Image image = makeImage(Size(2, 1), COLOR_MODE_MONO, {60, 255});
    image.saveImageToHeader(directory.path("logo.h"));
    // The array takes its name from the file name, which is why "a-b.h" is refused below. Its rows
    // are string literals: four letters and the terminating zero make 5.
    EXPECT_CONTAINS(readFile(directory.path("logo.h")),
                    "data_logo[1][5] = \n\t{\n\t\"dmpp\", \n\t};");
    EXPECT_ASSERTION(image.saveImageToHeader(directory.path("a-b.h")), "cannot name a function");
    // On Linux this device can be opened, but writing to it fails, so an error has to be noticed
    // after the open.
    EXPECT_ASSERTION(image.saveImageToHeader(FULL_DISK), "cannot write file /dev/full");

    std::ostringstream stream;
    image.saveAsciiBase<uchar>(stream);
    // uchar pixels must be printed as numbers; streamed as they are, 60 would come out as a
    // character.
    EXPECT_EQ(stream.str(), "60 255 \n");
}

}  // namespace
}  // namespace ZR
