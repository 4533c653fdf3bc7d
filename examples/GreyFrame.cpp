/*
 * Builds grey frames and moves them to and from binary PGM files and raw streams. readPgm parses
 * the header, lets the constructor check the size and hands the pixels to readRawFrame; writePgm
 * does the reverse with writeRawFrame. The raw functions transfer exactly as many bytes as the
 * frame holds, so a frame must have its size before it is read into.
 */
#include "GreyFrame.h"

#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

constexpr int MAX_SIDE = 16384;
constexpr int WHITE = 255;

/// Nothing where no number that fits in 64 bits stands.
std::optional<int64_t> readHeaderNumber(std::istream& file) {
    // Comment lines may stand before any header number, several in a row.
    while ((file >> std::ws).peek() == '#') {
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    int64_t number = 0;
    if (!(file >> number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

GreyFrame::GreyFrame(int64_t width, int64_t height, uint8_t grey) {
    // The check comes before the narrowing to int, where 4294967297 would typically turn into a
    // valid width of 1.
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
        throw std::runtime_error("bad frame size " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    this->width = static_cast<int>(width);
    this->height = static_cast<int>(height);
    pixels.assign(static_cast<size_t>(width) * height, grey);
}

GreyFrame readPgm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    const bool isPgm = file.get() == 'P' && file.get() == '5';
    const std::optional<int64_t> width = readHeaderNumber(file);
    const std::optional<int64_t> height = readHeaderNumber(file);
    // An empty optional is unequal to 255, so a missing maximum is refused too.
    if (!isPgm || !width || !height || readHeaderNumber(file) != WHITE) {
        throw std::runtime_error(path + " is not a binary 8-bit PGM file");
    }
    GreyFrame frame(*width, *height);
    // Exactly one byte separates the header from the pixels. Skipping more white space would
    // swallow pixels with values such as 32.
    if (!readRawFrame(file.ignore(), frame)) {
        throw std::runtime_error(path + " holds no pixels");
    }
    return frame;
}

void writePgm(const GreyFrame& frame, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
    file << "P5\n" << frame.width << " " << frame.height << "\n" << WHITE << "\n";
    writeRawFrame(file, frame);
}

bool readRawFrame(std::istream& stream, GreyFrame& frame) {
    stream.read(reinterpret_cast<char*>(frame.pixels.data()),
                static_cast<std::streamsize>(frame.pixels.size()));
    // No bytes at all is a normal end and returns false; only a partly filled frame throws.
    if (!stream && stream.gcount() > 0) {
        throw std::runtime_error("the input ends in the middle of a frame");
    }
    return !stream.fail();
}

void writeRawFrame(std::ostream& stream, const GreyFrame& frame) {
    stream.write(reinterpret_cast<const char*>(frame.pixels.data()),
                 static_cast<std::streamsize>(frame.pixels.size()));
    // Flushing brings out write errors, such as a full disk, while they can still be thrown.
    if (!stream.flush()) {
        throw std::runtime_error("cannot write a frame");
    }
}
