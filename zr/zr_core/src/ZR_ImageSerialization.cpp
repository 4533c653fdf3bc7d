/*
 * Writes images as binary archive records, as C++ source that rebuilds them, and as plain numbers,
 * and reads the archive records back. The two archive operators mirror each other: size, color
 * mode, then the rows, so a change to one needs the same change in the other. For C++ source,
 * saveImageToHeader validates its input and writeBuilder produces the text.
 */
#include <fstream>

#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"
#include "ZR_Assert.h"
#include "ZR_FileUtils.h"
#include "ZR_Image.h"
#include "ZR_PackedRows.h"
#include "ZR_Pixels.h"
#include "ZR_Stream.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

/// Each byte becomes two letters from a to p, the high half first.
void writeLetterRows(std::ostream& file, const Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        file << "\t\"";
        for (size_t i = 0; i < image.rowBytes(); ++i) {
            const uchar byte = image.row(y)[i];
            // Byte 0xC5 becomes "mf", as 12 is m and 5 is f. The generated loop undoes this with
            // (12 << 4) + 5.
            file << static_cast<char>('a' + (byte >> 4)) << static_cast<char>('a' + (byte & 15));
        }
        file << "\", \n";
    }
}

void writeBuilder(std::ostream& file, const Image& image, const std::string& name) {
    // Each data row is a string literal, so its array has two letters a byte and one more place
    // for the closing zero, without which C++ rejects the literal.
    file << "#include \"ZR.h\"\n\n"
         << "inline Image " << name << "()\n"
         << "{\n"
         << "\tSize size_" << name << " = " << image.size() << ";\n"
         << "\tColorMode colorMode_" << name << " = " << image.colorMode() << ";\n"
         << "\tconst static uchar data_" << name << "[" << image.height() << "]["
         << 2 * image.rowBytes() + 1 << "] = \n\t{\n";
    writeLetterRows(file, image);
    file << "\t};\n"
         << "\tImage image;\n"
         << "\timage.create(size_" << name << ", colorMode_" << name << ");\n"
         << "\tfor(int y = 0; y < image.size().height; y++)\n"
         << "\t{\n"
         << "\t\tuchar* p_image = image.data(0, y);\n"
         << "\t\tconst uchar* p_data = data_" << name << "[y]; \n"
         << "\t\tfor(int x = 0; x < image.size().width * depth(colorMode_" << name << "); x++)\n"
         << "\t\t{\n"
         << "\t\t\tp_image[x] = ((p_data[2*x] - 'a') << 4) + (p_data[2*x+1]) - 'a';\n"
         << "\t\t}\n"
         << "\t}\n"
         << "\treturn image;\n"
         << "}\n";
}

}  // namespace

void operator&(ArchiveO& archive, const Image& image) {
    // Before the first byte, so that a refused header leaves the archive as it was.
    ZR_CHECK_PIXELS(image);
    archive.writeValue(image.size());
    archive.writeValue(image.colorMode());
    const auto writeRow = [&](int, const uchar* row) {
        // Writes rowBytes and not the pitch, which keeps any padding between rows out of the
        // record.
        archive.write(reinterpret_cast<const char*>(row), image.rowBytes());
    };
    if (image.rowBytes() > 0) {
        forEachRow(image.rect(), writeRow, image);
    }
}

void operator&(ArchiveI& archive, Image& image) {
    Size size;
    ColorMode colorMode = COLOR_MODE_UNDEFINED;
    archive.readValue(size);
    archive.readValue(colorMode);
    ZR_ASSERT(archive.stream(), "image record is truncated");

    Image header;
    // A separate header works out the row size, so the caller's image stays untouched until all
    // bytes have arrived.
    header.createHeader(size, colorMode);
    const size_t bytes = header.rowBytes() * static_cast<size_t>(size.height);
    ZR_ASSERT(canSupply(archive, bytes), "image record is truncated");
    // Read aside, growing as the bytes arrive: a stream that cannot seek may hold far fewer than
    // the header claims, and a refusal must leave the image as it was.
    const std::string rows = readAtMost(archive, bytes);
    // A short read must stop here, as fillRows needs the full number of bytes.
    ZR_ASSERT(archive.stream() && rows.size() == bytes, "image record is truncated");

    image.create(size, colorMode);
    if (image.isCreated()) {
        fillRows(image, rows, false);
    }
}

void Image::saveImageToHeader(const std::string& fileName) const {
    const std::string name = getFileNameBase(fileName);
    // The name becomes a function name and part of the variable names in the generated code.
    ZR_ASSERT(isIdentifier(name), "'" << name << "' cannot name a function");
    ZR_CHECK_PIXELS(*this);

    const std::string error =
        writeFileWhole(fileName, [&](std::ostream& file) { writeBuilder(file, *this, name); });
    ZR_ASSERT(error.empty(), error);
}

template <typename T>
void Image::saveAsciiBase(std::ostream& stream) const {
    ZR_CHECK_PIXELS(*this);
    for (int y = 0; y < height_; ++y) {
        // Counts samples, not pixels: four pixels of three bytes give 12 values as uchar. T is not
        // compared with the color mode, so the caller has to choose a fitting one.
        for (size_t i = 0; i < rowBytes() / sizeof(T); ++i) {
            // Without the cast a uchar would print as a character, 65 as A.
            stream << static_cast<double>(loadPixel<T>(row(y), i)) << " ";
        }
        stream << "\n";
    }
}

// The template's body is in this source file, so other sources can link to these four types only.
template void Image::saveAsciiBase<uchar>(std::ostream& stream) const;
template void Image::saveAsciiBase<ushort>(std::ostream& stream) const;
template void Image::saveAsciiBase<uint>(std::ostream& stream) const;
template void Image::saveAsciiBase<float>(std::ostream& stream) const;

}  // namespace ZR
