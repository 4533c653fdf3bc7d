#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

/// A frame as the engine takes it: one byte a pixel, rows without gaps.
struct GreyFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    GreyFrame() = default;
    /// Throws `std::runtime_error` for a size that no camera has, naming it as given.
    GreyFrame(int64_t width, int64_t height, uint8_t grey = 0);

    uint8_t& at(int x, int y) { return pixels[y * width + x]; }
    uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

// These throw `std::runtime_error` when they fail.

/// Reads a binary PGM file of 8 bits a pixel.
GreyFrame readPgm(const std::string& path);
void writePgm(const GreyFrame& frame, const std::string& path);

/// Fills `frame` with the next bytes of `stream`; false when the stream ends between two frames.
bool readRawFrame(std::istream& stream, GreyFrame& frame);
void writeRawFrame(std::ostream& stream, const GreyFrame& frame);
