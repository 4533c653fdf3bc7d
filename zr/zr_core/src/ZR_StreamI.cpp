/*
 * Parses strings in the quoted form that StreamO writes, one character at a time, with an
 * assertion on the stream after each character inside the quotes.
 */
#include "ZR_StreamI.h"

#include "ZR_Assert.h"
#include "ZR_Stream.h"
#include "ZR_Types.h"

namespace ZR {
namespace {

constexpr size_t SHOWN_CHARACTERS = 1000;

}  // namespace

StreamI::StreamI(std::istream& stream) : stream_(stream) {
    ZR_ASSERT(stream_, "empty stream");
}

void StreamI::seekg(std::streampos position) {
    stream_.seekg(position);
}

void StreamI::read(char* buffer, int count) {
    stream_.read(buffer, count);
}

StreamI& StreamI::operator>>(std::string& text) {
    text.clear();
    char c = 0;
    // get does not skip white space, so the quote must be the very next character.
    if (!stream_.get(c) || c != '"') {
        ZR_ASSERT(0, "cannot find starting \": " << int{static_cast<uchar>(c)} << "+"
                                                 << readAtMost(stream_, SHOWN_CHARACTERS));
    }
    for (c = nextInString(); c != '"'; c = nextInString()) {
        if (c == '\\') {
            // The character after a backslash is taken literally, so an escaped quote does not end
            // the string.
            c = nextInString();
            ZR_ASSERT(c == '\\' || c == '"', "wrong escaped character " << c << "after " << text);
        }
        text += c;
    }
    return *this;
}

char StreamI::nextInString() {
    char c = 0;
    stream_.get(c);
    ZR_ASSERT(stream_, "error during parsing stream");
    return c;
}

}  // namespace ZR
