#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "ZR_Assert.h"

// The pieces that all text forms and their readers share.

namespace ZR {

/// Literals given to `readString` and `ZR_READ_STRING` are shorter than this.
constexpr size_t MAX_BUFFER_SIZE = 256;

/// The letter that ends a type word such as PointF.
template <typename T>
const char* typeChar();

// clang-format off
template <> inline const char* typeChar<signed char>() { return "C"; }
template <> inline const char* typeChar<short>() { return "S"; }
template <> inline const char* typeChar<int>() { return "I"; }
template <> inline const char* typeChar<unsigned int>() { return "U"; }
template <> inline const char* typeChar<float>() { return "F"; }
template <> inline const char* typeChar<double>() { return "D"; }
// clang-format on

/// The next `count` raw characters, or fewer when the stream ends or has failed.
std::string readAtMost(std::istream& stream, size_t count);

/// False when the stream has failed or is known to end within `bytes`: ask before allocating for a
/// size that a file claims. A stream that cannot seek gets the benefit of the doubt.
bool canSupply(std::istream& stream, uint64_t bytes);

/// Consumes the literal `str`, skipping no white space; asserts when something else stands there.
void readString(std::istream& stream, const std::string& str);

/// Writes strings quoted, so that they read back exactly, floats with 7 significant digits and
/// doubles with 16. A number reads back within half a unit of its last digit, often as another
/// float or double than the one written: an exact round trip would take 9 and 17 digits, and the
/// stored files keep these. That precision stays set on the wrapped stream, which must outlive the
/// wrapper.
class StreamO {
public:
    explicit StreamO(std::ostream& stream) : stream_(stream) {}

    operator std::ostream&() { return stream_; }

    /// Escapes double quotes and backslashes, nothing else.
    StreamO& operator<<(const std::string& text);
    StreamO& operator<<(float value);
    StreamO& operator<<(double value);
    /// As a number, not as a character.
    StreamO& operator<<(signed char value) { return *this << int{value}; }

    /// Everything else, literals included, goes to the wrapped stream as it is.
    template <typename T>
    StreamO& operator<<(const T& value);

private:
    std::ostream& stream_;
};

namespace detail {

template <typename Stream, typename Key, typename Value>
Stream& writeMap(Stream& stream, const std::map<Key, Value>& map);

template <typename Stream, typename T>
Stream& writeVector(Stream& stream, const std::vector<T>& vector);

}  // namespace detail

/// Writes `word(field, field, ...)`, the shape of every value's text form.
template <typename First, typename... Rest>
std::ostream& writeFields(std::ostream& stream, const std::string& word, const First& first,
                          const Rest&... rest);

}  // namespace ZR

// In `std`, so that argument-dependent lookup finds them from any namespace.
namespace std {

/// Writes `map[2](a = 1, b = 2)`.
template <typename Key, typename Value>
ostream& operator<<(ostream& stream, const map<Key, Value>& values) {
    return ZR::detail::writeMap(stream, values);
}

template <typename Key, typename Value>
ZR::StreamO& operator<<(ZR::StreamO& stream, const map<Key, Value>& values) {
    return ZR::detail::writeMap(stream, values);
}

/// Writes `vector[2](a, b)`.
template <typename T>
ostream& operator<<(ostream& stream, const vector<T>& values) {
    return ZR::detail::writeVector(stream, values);
}

template <typename T>
ZR::StreamO& operator<<(ZR::StreamO& stream, const vector<T>& values) {
    return ZR::detail::writeVector(stream, values);
}

}  // namespace std

namespace ZR {

template <typename T>
StreamO& StreamO::operator<<(const T& value) {
    stream_ << value;
    return *this;
}

template <typename Stream, typename Key, typename Value>
Stream& detail::writeMap(Stream& stream, const std::map<Key, Value>& map) {
    stream << "map[" << map.size() << "](";
    const char* separator = "";
    for (const auto& [key, value] : map) {
        stream << separator << key << " = " << value;
        separator = ", ";
    }
    return stream << ")";
}

template <typename Stream, typename T>
Stream& detail::writeVector(Stream& stream, const std::vector<T>& vector) {
    stream << "vector[" << vector.size() << "](";
    const char* separator = "";
    for (const T& value : vector) {
        stream << separator << value;
        separator = ", ";
    }
    return stream << ")";
}

template <typename First, typename... Rest>
std::ostream& writeFields(std::ostream& stream, const std::string& word, const First& first,
                          const Rest&... rest) {
    StreamO out(stream);
    out << word.c_str() << "(" << first;
    ((out << ", " << rest), ...);
    return stream << ")";
}

/// Writes a map as an HTML table for a dot graph, without escaping; nothing for an empty map.
template <typename Key, typename Value>
void saveToDot(std::ostream& stream, const std::map<Key, Value>& map) {
    if (map.empty()) {
        return;
    }
    stream << "<table border=\"0\" cellspacing=\"0\">";
    for (const auto& [key, value] : map) {
        stream << "<tr><td border=\"1\">" << key << "</td>\n";
        stream << "<td border=\"1\">" << value << "</td></tr>";
    }
    stream << "</table>";
}

}  // namespace ZR

/// The inline form of `ZR::readString`: its message names the calling function and the literal.
/// `stream` is anything that converts to a `std::istream&`.
#define ZR_READ_STRING(stream, expected)                                                         \
    do {                                                                                         \
        const std::string zrExpected(expected);                                                  \
        std::istream& zrStream = (stream);                                                       \
        ZR_ASSERT_AS(zrExpected.size() < ::ZR::MAX_BUFFER_SIZE, "size < MAX_BUFFER_SIZE",        \
                     "wrong str size " << zrExpected.size() << " >= " << ::ZR::MAX_BUFFER_SIZE); \
        const std::string zrRead = ::ZR::readAtMost(zrStream, zrExpected.size());                \
        ZR_ASSERT_AS(zrExpected == zrRead && zrStream,                                           \
                     "(std::string(" #expected ") == buffer) && (std::istream&)(" #stream ")",   \
                     "cannot read \"" << zrExpected << "\" from \"" << zrRead << "\"");          \
    } while (false)
