#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ZR_Assert.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_FileUtils.h"
#include "ZR_Image.h"
#include "ZR_Math.h"
#include "ZR_PackedRows.h"
#include "ZR_Pixels.h"

namespace ZR {
namespace {

constexpr int MAX_8_BIT = 255;
constexpr int MAX_16_BIT = 65535;
constexpr int MAX_SIDE = 99999;
constexpr int MAX_COMMENT_LENGTH = 1000;
constexpr const char* EXTENSION_HINT = ". Without OpenCV only pgm, ppm and ascii is supported";

/// A side that the reader takes, and so the writer too.
constexpr bool isReadableSide(int side) {
    return side >= 0 && side <= MAX_SIDE;
}

/// The character after the 'P' of the magic number.
enum FileType : char { PLAIN_GREY = '2', PLAIN_COLOR = '3', RAW_GREY = '5', RAW_COLOR = '6' };

struct Header {
    char type = 0;
    Size size;
    int maximum = 0;

    bool isGrey() const { return type == PLAIN_GREY || type == RAW_GREY; }
    bool isColor() const { return type == PLAIN_COLOR || type == RAW_COLOR; }
    bool isPlain() const { return type == PLAIN_GREY || type == PLAIN_COLOR; }

    /// The mode that holds the samples; UNDEFINED when none does.
    ColorMode colorMode() const {
        if (isColor()) {
            return maximum <= MAX_8_BIT ? COLOR_MODE_RGB : COLOR_MODE_UNDEFINED;
        }
        if (maximum == MAX_8_BIT) {
            return COLOR_MODE_MONO;
        }
        return maximum == MAX_16_BIT ? COLOR_MODE_DEPTH : COLOR_MODE_UNDEFINED;
    }

    int64_t pixelCount() const { return int64_t{size.width} * size.height; }
    int64_t imageBytes() const { return pixelCount() * depth(colorMode()); }

    bool hasValidSize() const {
        return isReadableSide(size.width) && isReadableSide(size.height) &&
               imageBytes() <= maxValue<int>();
    }
};

bool isSavable(ColorMode mode) {
    return mode == COLOR_MODE_MONO || mode == COLOR_MODE_DEPTH || mode == COLOR_MODE_RMCT ||
           isColor(mode) || mode == COLOR_MODE_INTEGRAL || mode == COLOR_MODE_FLOAT;
}

void checkLoadable(const Image& image) {
    ZR_ASSERT(isReadableSide(image.width()) && isReadableSide(image.height()),
              "cannot save an image of " << image.size() << ": a file wider or taller than "
                                         << MAX_SIDE << " pixels would not load");
}

void writeHeader(std::ostream& stream, const Image& image, char type) {
    checkLoadable(image);
    const int maximum = image.colorMode() == COLOR_MODE_DEPTH ? MAX_16_BIT : MAX_8_BIT;
    stream << 'P' << type << ' ' << image.width() << ' ' << image.height() << ' ' << maximum
           << '\n';
}

void writeRawSamples(std::ostream& stream, const Image& image) {
    const auto writeRow = [&](int width, const uchar* row) {
        if (image.colorMode() != COLOR_MODE_DEPTH) {
            stream.write(reinterpret_cast<const char*>(row), image.rowBytes());
            return;
        }
        for (int x = 0; x < width; ++x) {
            const ushort sample = loadPixel<ushort>(row, x);
            stream.put(static_cast<char>(sample >> 8)).put(static_cast<char>(sample));
        }
    };
    forEachRow(image.rect(), writeRow, image);
}

/// Reads what follows the 'P', up to the first sample.
Header readHeader(std::istream& file) {
    Header header;
    file >> header.type >> std::ws;
    if (file.peek() == '#') {
        file.ignore().ignore(MAX_COMMENT_LENGTH, '\n');
    }
    file >> header.size.width >> header.size.height >> header.maximum;
    // One character only, even of a CR LF: a raw sample may look like white space.
    file.ignore();
    return header;
}

/// The samples as the image stores them, read aside so that a refusal leaves the image alone and
/// a stream that cannot tell its length allocates no more than it supplies. Plain numbers keep
/// their low bits.
template <typename Sample>
std::string readPlainSamples(std::istream& file, int64_t count) {
    std::string samples;
    int value = 0;
    for (int64_t i = 0; i < count && file >> value; ++i) {
        const Sample sample = static_cast<Sample>(value);
        samples.append(reinterpret_cast<const char*>(&sample), sizeof(sample));
    }
    return samples;
}

std::string readSamples(std::istream& file, const Header& header) {
    const int64_t bytes = header.imageBytes();
    if (!header.isPlain()) {
        return readAtMost(file, static_cast<size_t>(bytes));
    }
    if (header.colorMode() == COLOR_MODE_DEPTH) {
        return readPlainSamples<ushort>(file, bytes / 2);
    }
    return readPlainSamples<uchar>(file, bytes);
}

/// The RGB samples of a colour image; RGBA loses its alpha, which the file has no room for.
void toRgbSamples(const Image& image, Image& rgb) {
    if (image.size().area() == 0) {
        rgb.create(image.size(), COLOR_MODE_RGB);
    } else if (image.colorMode() == COLOR_MODE_RGBA) {
        Image bgr;
        rgbaToBgr(image, bgr);
        toRgb(bgr, rgb);
    } else {
        toRgb(image, rgb);
    }
}

}  // namespace

void Image::save(const std::string& path) const {
    const std::string extension = getFileExtention(path);
    ZR_ASSERT(extension == ".pgm" || extension == ".ppm" || extension == ".ascii",
              "Cannot save extension " << extension << EXTENSION_HINT);
    ZR_ASSERT(isSavable(colorMode_), "cannot case file format " << colorMode_);
    checkLoadable(*this);
    ZR_CHECK_PIXELS(*this);
    createParentDirectories(path);

    const std::string error = writeFileWhole(path, [&](std::ostream& file) {
        file.imbue(std::locale::classic());
        if (extension == ".ascii") {
            saveAscii(file);
        } else {
            savePgm(file);
        }
    });
    ZR_ASSERT(error.empty(), error);
}

void Image::savePgm(std::ostream& stream) const {
    ZR_CHECK_PIXELS(*this);
    writeHeader(stream, *this, isColor(colorMode_) ? RAW_COLOR : RAW_GREY);
    if (size().area() == 0) {
        return;  // The header alone, which loads as an image of this size.
    }
    Image samples;
    if (isColor(colorMode_)) {
        toRgbSamples(*this, samples);
    } else {
        samples.createRef(*this);
    }
    writeRawSamples(stream, samples);
}

void Image::saveAscii(std::ostream& stream) const {
    ZR_CHECK_PIXELS(*this);
    writeHeader(stream, *this, isColor(colorMode_) ? PLAIN_COLOR : PLAIN_GREY);
    if (isColor(colorMode_)) {
        Image rgb;
        toRgbSamples(*this, rgb);
        return rgb.saveAsciiBase<uchar>(stream);
    }
    switch (colorMode_) {
        case COLOR_MODE_MONO:
        case COLOR_MODE_RMCT:
            return saveAsciiBase<uchar>(stream);
        case COLOR_MODE_DEPTH:
            return saveAsciiBase<ushort>(stream);
        case COLOR_MODE_INTEGRAL:
            return saveAsciiBase<uint>(stream);
        case COLOR_MODE_FLOAT:
            return saveAsciiBase<float>(stream);
        default:
            ZR_ASSERT(0, "wrong color mode: " << colorMode_);
    }
}

void Image::loadPgm(const std::string& path) {
    std::ifstream file;
    file.imbue(std::locale::classic());
    file.open(path, std::ios::binary);
    ZR_ASSERT(file, "cannot open " << path);
    char p = 0;
    file >> p;
    ZR_ASSERT(p == 'P', "first character is not P in " << path);

    const Header header = readHeader(file);
    ZR_ASSERT(file && header.hasValidSize(), "error while reading file " << path);
    ZR_ASSERT(header.isGrey() || header.isColor(), "error while reading file " << path);
    if (header.colorMode() == COLOR_MODE_UNDEFINED) {
        ZR_ASSERT(0, "P" << header.type << " has unsuported pixel depth " << header.maximum);
    }
    // A few bytes of header must not make us allocate gigabytes.
    const int64_t leastBytes = header.isPlain() ? header.pixelCount() : header.imageBytes();
    ZR_ASSERT(canSupply(file, leastBytes), "error while reading file " << path);
    const std::string samples = readSamples(file, header);
    ZR_ASSERT(file && static_cast<int64_t>(samples.size()) == header.imageBytes(),
              "error while reading file " << path);
    create(header.size, header.colorMode());
    // Raw 16-bit samples come most significant byte first.
    fillRows(*this, samples, !header.isPlain() && colorMode_ == COLOR_MODE_DEPTH);
}

void Image::load(const std::string& path, ColorMode colorMode) {
    reset();
    const size_t lastDot = path.rfind('.');
    const std::string type = lastDot == std::string::npos ? "" : path.substr(lastDot);
    ZR_ASSERT(type == ".pgm" || type == ".ppm" || type == ".ascii",
              "Cannot load extension " << type << EXTENSION_HINT);

    Image image;
    image.loadPgm(path);
    if (image.size().area() == 0) {
        // No pixels to convert: the image takes the mode, and the rows and columns added, that a
        // converted pixel would, or is refused as one would be.
        ColorMode mode = image.colorMode();
        Size size = image.size();
        if (colorMode != COLOR_MODE_UNDEFINED) {
            Image pixel(Size(1, 1), mode);
            std::memset(pixel.data(), 0, pixel.rowBytes());
            Image converted;
            toColorMode(pixel, converted, colorMode);
            mode = converted.colorMode();
            size.width += converted.width() - 1;
            size.height += converted.height() - 1;
        }
        create(size, mode);
    } else if (colorMode == COLOR_MODE_UNDEFINED) {
        createRef(image);
    } else {
        toColorMode(image, *this, colorMode);
    }
}

}  // namespace ZR
