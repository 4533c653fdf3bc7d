#pragma once

#include <string>
#include <type_traits>
#include <utility>

// The binary archive: little-endian values, strings and literal tags, one after another with no
// header, padding or checksum. Raw reads and all writes are unchecked; a format follows them with a
// tag, and reading that tag reports a stream that has failed.
//
// A type joins in with `operator&(ArchiveO&, const T&)` and `operator&(ArchiveI&, T&)`.

namespace ZR {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "values are stored as they lie in memory");

class ArchiveI;

class Archive {
public:
    void setVersion(const std::string& version) { version_ = version; }
    /// Empty until the format's reader or writer sets it.
    std::string getVersion() const { return version_; }

protected:
    template <typename T, typename = void>
    struct HasOperators : std::false_type {};

    template <typename T>
    struct HasOperators<T, std::void_t<decltype(std::declval<ArchiveI&>() & std::declval<T&>())>>
        : std::true_type {};

    std::string version_;
};

}  // namespace ZR
