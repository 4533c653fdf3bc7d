/*
 * Writes archive fields to a stream as raw bytes, with floats in the machine's own layout. No
 * method looks at the stream's state after a write.
 */
#include "ZR_ArchiveO.h"

#include <cstring>

namespace ZR {

void ArchiveO::write(const float* data, unsigned int n) {
    stream_->write(reinterpret_cast<const char*>(data),
                   static_cast<std::streamsize>(n * sizeof(float)));
}

void ArchiveO::write(const char* data, unsigned int n) {
    stream_->write(data, static_cast<std::streamsize>(n));
}

ArchiveO& ArchiveO::operator&(const std::string& value) {
    // The closing zero is written too, as it marks the end for the reader: "abc" takes four bytes.
    // A literal below goes without one.
    write(value.c_str(), static_cast<unsigned int>(value.size() + 1));
    return *this;
}

ArchiveO& ArchiveO::operator&(const char* value) {
    write(value, static_cast<unsigned int>(std::strlen(value)));
    return *this;
}

}  // namespace ZR
