#pragma once

#include <cstring>
#include <string>

#include "ZR_Image.h"
#include "ZR_Pixels.h"

// Images filled from rows that were read aside, so that a refused read leaves the image alone.

namespace ZR {

/// Copies `samples`, the image's rows packed one after another, into `image`, which they must
/// fill exactly. With `swapsBytes` each 16-bit sample comes most significant byte first.
inline void fillRows(Image& image, const std::string& samples, bool swapsBytes) {
    const char* next = samples.data();
    const auto fillRow = [&](int width, uchar* row) {
        std::memcpy(row, next, image.rowBytes());
        next += image.rowBytes();
        for (int x = 0; swapsBytes && x < width; ++x) {
            storePixel<ushort>(row, x, row[2 * x] << 8 | row[2 * x + 1]);
        }
    };
    forEachRow(image.rect(), fillRow, image);
}

}  // namespace ZR
