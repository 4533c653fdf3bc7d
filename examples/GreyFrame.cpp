#include "GreyFrame.h"

#include <fstream>
#include <limits>
#include <stdexcept>

namespace {

constexpr int MAX_SIDE = 16384;
constexpr int WHITE = 255;

int readHeaderNumber(std::istream& file) {
    while ((file >> std::ws).peek() == '#') {
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    int number = 0;
    file >> number;
    return number;
}

}  // namespace

GreyFrame::GreyFrame(int width, int height, uint8_t grey) : width(width), height(height) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
        throw std::runtime_error("bad frame size " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    pixels.assign(static_cast<size_t>(width) * height, grey);
}

GreyFrame readPgm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    const bool isPgm = file.get() == 'P' && file.get() == '5';
    const int width = readHeaderNumber(file);
    const int height = readHeaderNumber(file);
    if (!isPgm || readHeaderNumber(file) != WHITE) {
        throw std::runtime_error(path + " is not a binary 8-bit PGM file");
    }
    GreyFrame frame(width, height);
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
    if (!stream && stream.gcount() > 0) {
        throw std::runtime_error("the input ends in the middle of a frame");
    }
    return !stream.fail();
}

void writeRawFrame(std::ostream& stream, const GreyFrame& frame) {
    stream.write(reinterpret_cast<const char*>(frame.pixels.data()),
                 static_cast<std::streamsize>(frame.pixels.size()));
    if (!stream.flush()) {
        throw std::runtime_error("cannot write a frame");
    }
}
