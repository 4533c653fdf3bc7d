/*
 * Reads archive fields from a wrapped stream: raw floats and bytes, booleans, zero-terminated
 * strings, fixed literals and counts. The fields carry no tags, so they must be asked for in the
 * order in which they were written. The raw reads leave a failure to the stream's state, while a
 * literal that does not match asserts.
 */
#include "ZR_ArchiveI.h"

#include <cstring>

#include "ZR_Stream.h"

namespace ZR {
namespace {

/// Versions that sort before this one, as text, stored their counts in decimal.
constexpr const char* FIRST_VERSION_WITH_BINARY_COUNTS = "Version 6";

}  // namespace

ArchiveI::ArchiveI(std::istream& stream) : stream_(&stream) {
    ZR_ASSERT_AS(stream, "stream_", "empty stream");
}

void ArchiveI::read(float* data, unsigned int n) {
    stream_->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(n * sizeof(float)));
}

void ArchiveI::read(char* data, unsigned int n) {
    stream_->read(data, static_cast<std::streamsize>(n));
}

void ArchiveI::readValue(bool& value) {
    uint8_t byte = 0;
    readValue(byte);
    // A failed read leaves `value` as it was.
    if (*stream_) {
        value = byte != 0;
    }
}

ArchiveI& ArchiveI::operator&(std::string& value) {
    std::string text;
    // The closing zero is consumed but not stored. If the stream ends first, the text read so far
    // is still assigned, and only the stream's state shows the failure.
    for (char c = 0; stream_->get(c) && c != '\0'; text += c) {
        ZR_ASSERT_AS(text.size() < MAX_ARCHIVE_STRING_LENGTH, "buffer[MAX_BUFFER_SIZE - 1] == 0",
                     "too large string");
    }
    value = std::move(text);
    return *this;
}

ArchiveI& ArchiveI::operator&(const char* value) {
    const size_t size = std::strlen(value);
    ZR_ASSERT(size < MAX_BUFFER_SIZE, "wrong str size " << size << " >= " << MAX_BUFFER_SIZE);
    const std::string buffer = readAtMost(*stream_, size);
    ZR_ASSERT_AS(value == buffer && *stream_,
                 "(std::string(value) == buffer) && (std::istream&)(stream_)",
                 "cannot read \"" << value << "\" from \"" << buffer.c_str() << "\"");
    return *this;
}

uint32_t ArchiveI::readCount() {
    uint32_t count = 0;
    if (!version_.empty() && version_ < FIRST_VERSION_WITH_BINARY_COUNTS) {
        *stream_ >> count;
    } else {
        readValue(count);
    }
    // A failed read gives 0 and not a half-read number.
    return *stream_ ? count : 0;
}

}  // namespace ZR
