#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ZR_Archive.h"
#include "ZR_ArchiveI.h"

namespace ZR {

/// Writes an archive to a stream that outlives it. Failures show only in the stream's state.
class ArchiveO : public Archive {
public:
    explicit ArchiveO(std::ostream& stream) : stream_(&stream) {}

    operator std::ostream&() { return *stream_; }
    std::ostream& stream() { return *stream_; }

    void write(const float* data, unsigned int n);
    void write(const char* data, unsigned int n);

    /// Writes a value of fixed layout as it lies in memory. Give it a fixed-width type.
    template <typename T>
    void writeValue(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        write(reinterpret_cast<const char*>(&value), sizeof(T));
    }

    /// Writes a string and its terminating zero.
    ArchiveO& operator&(const std::string& value);
    /// Writes a literal tag: its characters only.
    ArchiveO& operator&(const char* value);

    /// Writes a 32-bit count and the elements.
    template <typename T>
    void save(const std::vector<T>& values) {
        writeValue(static_cast<uint32_t>(values.size()));
        for (const T& element : values) {
            if constexpr (HasOperators<T>::value) {
                *this& element;
            } else {
                writeValue(element);
            }
        }
    }

private:
    std::ostream* stream_;
};

}  // namespace ZR
