/*
 * Reads counted bytes from streams and writes values as text. readAtMost ties memory to what the
 * stream really delivers, readString uses it to demand an expected text, and canSupply tells
 * beforehand whether enough bytes remain.
 */
#include "ZR_Stream.h"

#include <algorithm>
#include <iomanip>

namespace ZR {
namespace {

constexpr int FLOAT_DIGITS = 7;
constexpr int DOUBLE_DIGITS = 16;
constexpr size_t MIN_READ_CHUNK = 4096;

}  // namespace

std::string readAtMost(std::istream& stream, size_t count) {
    // Grows as the bytes arrive: a count taken from a file may be far more than the stream holds.
    std::string text;
    while (text.size() < count && stream) {
        const size_t start = text.size();
        // The chunks run 4096, 4096, 8192, 16384 and so on, so beyond the first one the buffer at
        // most doubles what has already arrived.
        const size_t chunk = std::min(count - start, std::max(MIN_READ_CHUNK, start));
        text.resize(start + chunk);
        stream.read(text.data() + start, static_cast<std::streamsize>(chunk));
        // Cuts off what a short read left unfilled. Such a read also sets the fail state, which
        // ends the loop.
        text.resize(start + static_cast<size_t>(stream.gcount()));
    }
    return text;
}

bool canSupply(std::istream& stream, uint64_t bytes) {
    if (!stream) {
        return false;
    }
    // Through the buffer, so that a refused seek leaves the stream's state alone.
    std::streambuf& buffer = *stream.rdbuf();
    const std::streamoff here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0) {
        // A stream that cannot seek does not reveal its length, so the answer is yes and the read
        // itself must find out.
        return true;
    }
    const std::streamoff end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    buffer.pubseekpos(here, std::ios::in);
    // An end before here covers a failed seek, which returns -1, and counts as unknown length too.
    return end < here || static_cast<uint64_t>(end - here) >= bytes;
}

void readString(std::istream& stream, const std::string& str) {
    ZR_ASSERT(str.size() < MAX_BUFFER_SIZE,
              "wrong str size " << str.size() << " >= " << MAX_BUFFER_SIZE);
    const std::string buffer = readAtMost(stream, str.size());
    ZR_ASSERT(str == buffer && stream, "cannot read \"" << str << "\" from \"" << buffer << "\"");
}

StreamO& StreamO::operator<<(const std::string& text) {
    stream_ << std::quoted(text);
    return *this;
}

StreamO& StreamO::operator<<(float value) {
    // The precision stays set on the stream, so both number operators set their own before
    // writing.
    stream_ << std::setprecision(FLOAT_DIGITS) << value;
    return *this;
}

StreamO& StreamO::operator<<(double value) {
    stream_ << std::setprecision(DOUBLE_DIGITS) << value;
    return *this;
}

}  // namespace ZR
