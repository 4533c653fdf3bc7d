#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ZR_Assert.h"

namespace ZR {

// Time. All readings come from the real-time clock.

int64_t getTimeNano();
/// In milliseconds.
int64_t getTime();

/// A stopwatch that starts when it is made.
class Timer {
public:
    Timer() { reset(); }

    void reset();
    int64_t getDiffNano() const;
    /// In whole milliseconds.
    int64_t getDiff() const;

private:
    int64_t start_ = 0;
};

/// Writes the elapsed time as "153ms".
std::ostream& operator<<(std::ostream& stream, const Timer& timer);

/// The local time through `strftime`; empty when the text would exceed 79 characters.
std::string getFormattedTime(const char* format);
/// Like 2026_03_31__14_05_09, for file names.
std::string fullTime();
/// Like 2026_03_31.
std::string fullDate();
/// Like 14:05:09.004211.
std::string expandedTime();

// Strings.

/// Shorter texts first, then bytewise: numeric order for digits without leading zeros.
bool compareStringsNumeric(const std::string& a, const std::string& b);
void numericSort(std::vector<std::string>& strings);

/// "0b" and the low eight bits for a value below 256 (negative ones too), else all four bytes.
std::string toBits(int value);

std::string replaceChar(const std::string& s, char from, char to);
/// Replaces left to right, without searching the inserted text. `from` must not be empty.
std::string replaceString(const std::string& s, const std::string& from, const std::string& to);

/// Turns backslashes into slashes.
std::string fixSeparator(const std::string& path);
/// The path with slashes, quoted so that a shell takes it as one literal word.
std::string fixPath(const std::string& path);

using ZR_LOGGER_FORMAT::alignString;
using ZR_LOGGER_FORMAT::toStr;

/// Changes the ASCII letters only.
std::string toLowerCase(const std::string& s);
/// True when `s` can stand as a name in generated C++ source: letters, digits and underscores, not
/// a keyword, and not beginning with two underscores or an underscore and a capital, as the
/// compiler's own names do. Two underscores further on pass: the built-in models' names have them.
bool isIdentifier(const std::string& s);
/// The non-empty pieces between the delimiters.
std::vector<std::string> split(const std::string& s, char delimiter);

/// Reads a value from the start of `text` and ignores the rest; asserts that there is one.
template <typename T>
T fromStr(const std::string& text) {
    std::stringstream ss(text);
    T value{};
    ss >> value;
    ZR_ASSERT_NE(ss.fail(), true);
    return value;
}

template <typename T>
std::string toStr(const T& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// Angles.

/// A negative angle gains one full turn first.
float radianToDegree(float r);
/// A negative angle gains one full turn first.
float degreeToRadian(float d);
/// Brings any whole degrees into -180 to 179.
void normalizeAngle(int& a);

}  // namespace ZR
