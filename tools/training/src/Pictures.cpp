/*
 * Reads pictures from a stream of records and prepares the images that a scan needs. readPictures
 * checks its count before it touches the next record, so a further call carries on where the last
 * one ended. ScanImages then sets up a pyramid and an integral image for one picture.
 */
#include "Pictures.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <stdexcept>

#include "DetectorData.h"
#include "ZR_IntegralImage.h"

namespace training {
namespace {

constexpr int MAX_LAYERS = 7;
constexpr float WINDOW_WIDTH = 35;
constexpr float WINDOW_HEIGHT = 33;

// Filled straight from the stream, so the order and sizes of the fields, 28 bytes together, are
// the file format.
struct Header {
    int32_t width;
    int32_t height;
    float x;
    float y;
    float handWidth;
    float angle;
    int32_t thumbRight;
};

// A further layer counts only while the shorter side, divided by the zoom step once more, is still
// at least 35. The first counts even if the picture is smaller.
unsigned int countLayers(const ZR::Size& size) {
    float side = static_cast<float>(std::min(size.width, size.height));
    unsigned int count = 1;
    while (count < MAX_LAYERS && (side /= DetectorData::ZOOM_STEP) >= WINDOW_WIDTH) {
        ++count;
    }
    return count;
}

}  // namespace

std::vector<Picture> readPictures(std::istream& stream, int count) {
    std::vector<Picture> pictures;
    pictures.reserve(count);
    Header header{};
    while (count-- > 0 && stream.read(reinterpret_cast<char*>(&header), sizeof header)) {
        Picture& picture = pictures.emplace_back();
        picture.hand = {{header.x, header.y},
                        {header.handWidth, header.handWidth * WINDOW_HEIGHT / WINDOW_WIDTH},
                        header.angle,
                        header.thumbRight ? ZR::Side::RIGHT : ZR::Side::LEFT};
        picture.mono.create({header.width, header.height}, ZR::COLOR_MODE_MONO);
        if (!stream.read(picture.mono.row<char>(0), picture.mono.size().area())) {
            throw std::runtime_error("a picture is cut short");
        }
    }
    return pictures;
}

ScanImages::ScanImages(const ZR::Image& mono) {
    pyramid.init(countLayers(mono.size()), 1, DetectorData::ZOOM_STEP);
    pyramid.setMono(mono);
    ZR::computeIntegral(mono, integral);
}

}  // namespace training
