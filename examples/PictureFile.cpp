/*
 * Reads JPEG, PNG and PGM pictures into grey frames, writes PNG and resizes frames. readPicture
 * loads the whole file and chooses the decoder by its first bytes, whatever the file is called.
 * JPEG pixels are additionally turned upright by their EXIF orientation, which is looked up in the
 * same bytes. scaled works in two passes of one-dimensional resampling, rows first and columns
 * second. Failures are thrown as std::runtime_error, and GreyFrame itself refuses sizes outside
 * its limits.
 */
#include "PictureFile.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool startsWith(const std::vector<unsigned char>& bytes,
                std::initializer_list<unsigned char> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

// Puts the bytes together from the highest down: 01 12 read as big-endian and 12 01 as
// little-endian both give 0x0112. Callers check beforehand that the bytes exist, and four is the
// most that fits.
uint32_t readNumber(const unsigned char* at, int bytes, bool isBigEndian) {
    uint32_t number = 0;
    for (int i = 0; i < bytes; ++i) {
        number |= static_cast<uint32_t>(at[isBigEndian ? i : bytes - 1 - i])
                  << (8 * (bytes - 1 - i));
    }
    return number;
}

/// The EXIF orientation of a JPEG file: 1 for pixels stored upright, up to 8; 1 without the tag.
int exifOrientation(const std::vector<unsigned char>& bytes) {
    constexpr unsigned char APP1 = 0xe1;
    constexpr unsigned char START_OF_SCAN = 0xda;
    constexpr uint32_t ORIENTATION_TAG = 0x0112;
    constexpr size_t EXIF_HEAD = 6;
    // Starts behind the two-byte marker that opens a JPEG file. From there on, segments follow one
    // another until the scan, where compressed data begins and this walk no longer applies.
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xff && bytes[at + 1] != START_OF_SCAN) {
        const size_t length = readNumber(&bytes[at + 2], 2, true);
        const size_t tiff = at + 4 + EXIF_HEAD;
        // The stored length counts its own two bytes but not the marker. Cutting at the file's end
        // keeps a truncated segment from being read past the buffer.
        const size_t end = std::min(bytes.size(), at + 2 + length);
        if (bytes[at + 1] == APP1 && tiff + 8 <= end &&
            std::equal(&bytes[at + 4], &bytes[tiff], "Exif\0\0")) {
            // TIFF data opens with MM for big-endian or II for little-endian, and its offsets
            // count from this point.
            const bool isBigEndian = bytes[tiff] == 'M';
            const size_t directory = tiff + readNumber(&bytes[tiff + 4], 4, isBigEndian);
            // A directory outside the segment counts as having no entries.
            const size_t entries =
                directory + 2 <= end ? readNumber(&bytes[directory], 2, isBigEndian) : 0;
            for (size_t entry = directory + 2;
                 entry < directory + 2 + 12 * entries && entry + 12 <= end; entry += 12) {
                // An entry has 12 bytes: tag 2, type 2, count 4 and value 4. The orientation is a
                // 16-bit number at the front of the value field, hence two bytes at offset 8 in
                // either byte order.
                if (readNumber(&bytes[entry], 2, isBigEndian) == ORIENTATION_TAG) {
                    const int orientation =
                        static_cast<int>(readNumber(&bytes[entry + 8], 2, isBigEndian));
                    return orientation >= 1 && orientation <= 8 ? orientation : 1;
                }
            }
        }
        // Even a length of 0 moves on by 2, so the loop always ends.
        at += 2 + length;
    }
    return 1;
}

/// The stored pixels turned and mirrored as the camera's EXIF orientation asks.
GreyFrame upright(const GreyFrame& stored, int orientation) {
    const int w = stored.width;
    const int h = stored.height;
    // For each orientation, the stored pixel that the upright one at (x, y) shows.
    using Source = std::pair<int, int> (*)(int x, int y, int w, int h);
    // Indexed by the orientation itself, so entry 0 is never called as long as the value is 1 to
    // 8, which exifOrientation ensures. With 6 and a stored picture of 4 x 3, the upright one is 3
    // x 4 and its top left pixel comes from (0, 2), the stored bottom left.
    static constexpr Source SOURCES[] = {
        nullptr,
        [](int x, int y, int, int) { return std::pair(x, y); },
        [](int x, int y, int w, int) { return std::pair(w - 1 - x, y); },
        [](int x, int y, int w, int h) { return std::pair(w - 1 - x, h - 1 - y); },
        [](int x, int y, int, int h) { return std::pair(x, h - 1 - y); },
        [](int x, int y, int, int) { return std::pair(y, x); },
        [](int x, int y, int, int h) { return std::pair(y, h - 1 - x); },
        [](int x, int y, int w, int h) { return std::pair(w - 1 - y, h - 1 - x); },
        [](int x, int y, int w, int) { return std::pair(w - 1 - y, x); },
    };
    // Orientations 5 to 8 swap x and y, so width and height swap as well.
    const bool isTurned = orientation >= 5;
    GreyFrame result(isTurned ? h : w, isTurned ? w : h);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            const auto [fromX, fromY] = SOURCES[orientation](x, y, w, h);
            result.at(x, y) = stored.at(fromX, fromY);
        }
    }
    return result;
}

GreyFrame decodeJpeg(const std::vector<unsigned char>& bytes, const std::string& path) {
    // Owned by a smart pointer so that the throws below, including the one from GreyFrame, still
    // release the decoder.
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (!decoder || tjDecompressHeader3(decoder.get(), bytes.data(), bytes.size(), &width, &height,
                                        &subsampling, &colourSpace) != 0) {
        throw std::runtime_error(path + " is not a JPEG file that can be read");
    }
    GreyFrame frame(width, height);
    // The 0 after the width is the row pitch, meaning rows without gaps, just as GreyFrame stores
    // them.
    if (tjDecompress2(decoder.get(), bytes.data(), bytes.size(), frame.pixels.data(), width, 0,
                      height, TJPF_GRAY, TJFLAG_ACCURATEDCT) != 0) {
        throw std::runtime_error(path + ": " + tjGetErrorStr2(decoder.get()));
    }
    return upright(frame, exifOrientation(bytes));
}

GreyFrame decodePng(const std::vector<unsigned char>& bytes, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw std::runtime_error(path + ": " + image.message);
    }
    // Set between the two read calls, so that libpng converts colour, palette or 16-bit pictures
    // to one grey byte a pixel.
    image.format = PNG_FORMAT_GRAY;
    GreyFrame frame(static_cast<int>(image.width), static_cast<int>(image.height));
    // With no background given, libpng blends transparent pixels onto what the buffer holds, here
    // the black of a new frame.
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        // The message is an array inside the struct, so it can still be read after the free.
        throw std::runtime_error(path + ": " + image.message);
    }
    return frame;
}

/// One line of `count` samples `stride` apart, resampled to `size`.
void resampleLine(const uint8_t* source, int count, uint8_t* target, int size, ptrdiff_t stride) {
    // Source samples for one target sample: above 1 the line shrinks and is averaged, otherwise it
    // is interpolated.
    const double step = static_cast<double>(count) / size;
    for (int i = 0; i < size; ++i) {
        double sum = 0;
        if (step > 1) {
            // The mean over the source interval that the target sample covers.
            const double from = i * step;
            const double to = from + step;
            // From 3 samples to 2 the step is 1.5, so target 0 takes sample 0 whole and half of
            // sample 1, then divides by 1.5. The check against count guards the last interval,
            // whose end may be rounded past the line.
            for (int j = static_cast<int>(from); j < count && j < to; ++j) {
                const double covered = std::min<double>(j + 1, to) - std::max<double>(j, from);
                sum += covered * source[j * stride];
            }
            sum /= step;
        } else {
            // Lines up sample centres. From 2 samples to 4 the positions are 0, 0.25, 0.75 and 1,
            // the outer two clamped to the ends; at equal sizes they are whole numbers and the
            // line is copied unchanged.
            const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, count - 1.0);
            const int below = static_cast<int>(at);
            const int above = std::min(below + 1, count - 1);
            sum = source[below * stride] * (below + 1 - at) + source[above * stride] * (at - below);
        }
        target[i * stride] = static_cast<uint8_t>(std::lround(std::clamp(sum, 0.0, 255.0)));
    }
}

}  // namespace

GreyFrame readPicture(const std::string& path) {
    const std::vector<unsigned char> bytes = readBytes(path);
    if (startsWith(bytes, {0xff, 0xd8, 0xff})) {
        return decodeJpeg(bytes, path);
    }
    if (startsWith(bytes, {0x89, 'P', 'N', 'G'})) {
        return decodePng(bytes, path);
    }
    if (startsWith(bytes, {'P', '5'})) {
        // readPgm parses from a stream, so it opens the file again and the bytes read here are
        // dropped.
        return readPgm(path);
    }
    throw std::runtime_error(path + " is neither a JPEG, a PNG nor a binary PGM file");
}

void writePng(const GreyFrame& frame, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_GRAY;
    if (!png_image_write_to_file(&image, path.c_str(), 0, frame.pixels.data(), 0, nullptr)) {
        throw std::runtime_error("cannot write " + path + ": " + image.message);
    }
}

GreyFrame scaled(const GreyFrame& frame, int width, int height) {
    // Widths are changed first, so that this frame and the result have rows of the same length.
    GreyFrame across(width, frame.height);
    for (int y = 0; y < frame.height; ++y) {
        resampleLine(&frame.pixels[y * frame.width], frame.width, &across.at(0, y), width, 1);
    }
    GreyFrame result(width, height);
    for (int x = 0; x < width; ++x) {
        // A column's samples lie one row apart, and the single stride serves source and target
        // because both are width pixels wide.
        resampleLine(&across.at(x, 0), frame.height, &result.at(x, 0), height, width);
    }
    return result;
}
