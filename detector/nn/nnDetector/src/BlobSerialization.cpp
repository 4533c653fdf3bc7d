// The stored forms of a blob: text, archive record and C++ source.

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <vector>

#include "Blob.h"
#include "BlobLimits.h"
#include "SourceText.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"
#include "ZR_Stream.h"

namespace {

constexpr int TEXT_FIELD_WIDTH = 12;
constexpr int VALUES_PER_SOURCE_LINE = 10;
constexpr int VALUES_PER_READ = 16384;
constexpr float SMALLEST_STORED_MAGNITUDE = 1e-10f;

void writePlaneText(std::ostream& stream, const Blob& blob, int n, int c) {
    for (int y = 0; y < blob.height(); ++y) {
        stream << "\t\t";
        for (int x = 0; x < blob.width(); ++x) {
            stream << std::right << std::setw(TEXT_FIELD_WIDTH) << *blob.data(n, c, y, x) << " ";
        }
        stream << "\n";
    }
}

/// Appends the values of a plane as they arrive, so that a text that claims more than it holds
/// costs no more memory than it holds.
void readPlaneText(std::istream& stream, int height, int width, std::vector<float>& values) {
    for (int y = 0; y < height && stream; ++y) {
        stream.ignore(2);
        for (int x = 0; x < width && stream; ++x) {
            float value = 0;
            stream >> value;
            values.push_back(value);
            stream.ignore();
        }
        stream.ignore();
    }
}

/// Reads a line such as "num= 3".
int readLabelled(std::istream& stream, const char* label) {
    ZR::readString(stream, label);
    stream.ignore();
    int value = 0;
    stream >> value;
    stream.ignore();
    return value;
}

/// Grows with what is really read, so that a damaged count cannot cause a huge allocation.
std::vector<float> readValues(ZR::ArchiveI& archive, int count) {
    std::vector<float> values;
    for (int done = 0; done < count && archive.stream(); done += VALUES_PER_READ) {
        const int part = std::min(VALUES_PER_READ, count - done);
        values.resize(done + part);
        archive.read(values.data() + done, part);
    }
    return values;
}

std::string floatLiteral(const std::ostream& format, float value) {
    const std::string text = numberLiteral(format, value);
    const bool looksLikeInteger = text.find_first_of(".eEpP") == std::string::npos;
    return text + (looksLikeInteger ? ".f" : "f");
}

std::string initializerList(const std::ostream& format, const Blob& blob) {
    if (blob.size() == 0) {
        return "0.f";  // C++ has no empty arrays.
    }
    std::string text;
    for (int i = 0; i < blob.size(); ++i) {
        if (i > 0) {
            text += i % VALUES_PER_SOURCE_LINE == 0 ? ", \n       " : ", ";
        }
        text += floatLiteral(format, blob.data()[i]);
    }
    return text;
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const Blob& blob) {
    stream << std::setfill(' ') << "Blob\n"
           << "num= " << blob.num() << "\n"
           << "channels= " << blob.channels() << "\n"
           << "width= " << blob.width() << "\n"
           << "height= " << blob.height() << "\n";
    for (int n = 0; n < blob.num(); ++n) {
        stream << "n= " << n << "\n";
        for (int c = 0; c < blob.channels(); ++c) {
            stream << "\tc= " << c << "\n";
            writePlaneText(stream, blob, n, c);
        }
    }
    return stream;
}

std::istream& operator>>(std::istream& stream, Blob& blob) {
    ZR::readString(stream, "Blob");
    stream.ignore();
    const int num = readLabelled(stream, "num=");
    const int channels = readLabelled(stream, "channels=");
    const int width = readLabelled(stream, "width=");
    const int height = readLabelled(stream, "height=");
    const int size = checkedSize({num, channels, height, width});
    ZR_ASSERT(size == 0 || ZR::canSupply(stream, size), "cannot read " << size << " values");

    // Read aside: a refused text leaves the caller's blob as it was.
    std::vector<float> values;
    for (int n = 0; n < num; ++n) {
        const int bn = readLabelled(stream, "n=");
        ZR_ASSERT_EQ(bn, n);
        for (int c = 0; c < channels; ++c) {
            stream.ignore();
            const int bc = readLabelled(stream, "c=");
            ZR_ASSERT_EQ(bc, c);
            readPlaneText(stream, height, width, values);
        }
    }
    ZR_ASSERT(stream && static_cast<int>(values.size()) == size,
              "cannot read " << size << " values: the text is cut short or damaged");
    blob = Blob(num, channels, height, width);
    std::copy(values.begin(), values.end(), blob.begin());
    return stream;
}

ZR::ArchiveO& operator&(ZR::ArchiveO& archive, const Blob& blob) {
    const int32_t dimensions[] = {blob.num(), blob.channels(), blob.height(), blob.width()};
    archive.writeValue(dimensions);
    archive.write(blob.data(), blob.size());
    return archive;
}

ZR::ArchiveI& operator&(ZR::ArchiveI& archive, Blob& blob) {
    int32_t dimensions[4] = {};
    archive.readValue(dimensions);
    if (!archive.stream()) {
        return archive;
    }
    const auto [num, channels, height, width] = dimensions;
    const auto values = readValues(archive, checkedSize({num, channels, height, width}));
    if (archive.stream()) {
        // Never the old memory: it may be a constant table, or shared with a clone.
        blob = Blob(num, channels, height, width);
        std::copy(values.begin(), values.end(), blob.begin());
        blob.zeroSmallValues(SMALLEST_STORED_MAGNITUDE);
    }
    return archive;
}

void Blob::saveToCpp(std::ostream& stream, const std::string& name) const {
    checkIdentifier(name);
    const std::string values = initializerList(stream, *this);
    stream << "Blob& " << name << "()\n"
           << "{\n"
           << "    // num = " << num_ << "\n"
           << "    // channels = " << channels_ << "\n"
           << "    // width = " << width_ << "\n"
           << "    // height = " << height_ << "\n"
           << "    static const float " << name << "_data[] = \n"
           << "    {\n"
           << "       " << values << "\n"
           << "    };\n"
           << "    static Blob blob;\n"
           << "    blob.init(" << num_ << ", " << channels_ << ", " << height_ << ", " << width_
           << ", " << name << "_data);\n"
           << "    return blob;\n"
           << "}\n\n";
}
