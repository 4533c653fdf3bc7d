#pragma once

#include <istream>
#include <string>

namespace ZR {

/// Reads what `StreamO` writes. The wrapped stream must outlive the wrapper.
class StreamI {
public:
    /// Asserts that the stream has not failed.
    explicit StreamI(std::istream& stream);

    operator std::istream&() { return stream_; }

    void seekg(std::streampos position);
    void read(char* buffer, int count);

    /// Reads a double-quoted string that starts at the very next character; asserts on anything
    /// else, on a missing end and on an escape other than \" and \\.
    StreamI& operator>>(std::string& text);

private:
    char nextInString();

    std::istream& stream_;
};

}  // namespace ZR
