#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ZR_Archive.h"
#include "ZR_Assert.h"

namespace ZR {

/// The longest string that a reader takes; a longer one, or one with a zero byte, does not read
/// back.
constexpr size_t MAX_ARCHIVE_STRING_LENGTH = 999;

/// Reads an archive from a stream that outlives it.
class ArchiveI : public Archive {
public:
    /// Asserts that the stream has not failed.
    explicit ArchiveI(std::istream& stream);

    operator std::istream&() { return *stream_; }
    std::istream& stream() { return *stream_; }

    void read(float* data, unsigned int n);
    void read(char* data, unsigned int n);

    /// Reads a value of fixed layout as it lies in memory. Any non-zero byte is a true `bool`.
    template <typename T>
    void readValue(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        read(reinterpret_cast<char*>(&value), sizeof(T));
    }
    void readValue(bool& value);

    /// Reads a zero-terminated string; asserts beyond `MAX_ARCHIVE_STRING_LENGTH` characters.
    ArchiveI& operator&(std::string& value);
    /// Asserts that the literal tag `value` comes next and that the stream has not failed.
    ArchiveI& operator&(const char* value);

    /// Reads a count and that many elements. The vector grows with what is really read, so a
    /// damaged count ends in a failed stream and not in a huge allocation.
    template <typename T>
    void load(std::vector<T>* values) {
        const uint32_t count = readCount();
        if (values->size() > count) {
            values->resize(count);
        }
        for (uint32_t i = 0; i < count && *stream_; ++i) {
            T& element = i < values->size() ? (*values)[i] : values->emplace_back();
            if constexpr (HasOperators<T>::value) {
                *this& element;
            } else {
                readValue(element);
            }
        }
    }

    /// Reads `object` from a file; asserts that the file opens.
    template <typename T>
    static void load(const std::string& path, T& object) {
        std::ifstream file(path, std::ios::binary);
        ZR_ASSERT(file, "cannot open " << path);
        ArchiveI archive(file);
        archive& object;
    }

private:
    uint32_t readCount();

    std::istream* stream_;
};

}  // namespace ZR
