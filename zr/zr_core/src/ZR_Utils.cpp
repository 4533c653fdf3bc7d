/*
 * Helpers for time, text, paths and angles that work on their arguments and the system clock,
 * without shared mutable state. The clock readings and Timer rest on getTimeNano, while the date
 * strings go through getFormattedTime and local time. Character tests use the classic locale, so a
 * program's global locale does not change their results.
 */
#include "ZR_Utils.h"

#include <algorithm>
#include <bitset>
#include <ctime>
#include <locale>

#include "ZR_Math.h"

namespace ZR {
namespace {

constexpr int64_t NANOSECONDS_PER_MICROSECOND = 1'000;
constexpr int64_t NANOSECONDS_PER_MILLISECOND = 1'000'000;
constexpr int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;

/// The keywords of C++20, alternative tokens included.
constexpr const char* KEYWORDS[] = {
    "alignas",       "alignof",     "and",
    "and_eq",        "asm",         "auto",
    "bitand",        "bitor",       "bool",
    "break",         "case",        "catch",
    "char",          "char8_t",     "char16_t",
    "char32_t",      "class",       "compl",
    "concept",       "const",       "consteval",
    "constexpr",     "constinit",   "const_cast",
    "continue",      "co_await",    "co_return",
    "co_yield",      "decltype",    "default",
    "delete",        "do",          "double",
    "dynamic_cast",  "else",        "enum",
    "explicit",      "export",      "extern",
    "false",         "float",       "for",
    "friend",        "goto",        "if",
    "inline",        "int",         "long",
    "mutable",       "namespace",   "new",
    "noexcept",      "not",         "not_eq",
    "nullptr",       "operator",    "or",
    "or_eq",         "private",     "protected",
    "public",        "register",    "reinterpret_cast",
    "requires",      "return",      "short",
    "signed",        "sizeof",      "static",
    "static_assert", "static_cast", "struct",
    "switch",        "template",    "this",
    "thread_local",  "throw",       "true",
    "try",           "typedef",     "typeid",
    "typename",      "union",       "unsigned",
    "using",         "virtual",     "void",
    "volatile",      "wchar_t",     "while",
    "xor",           "xor_eq",
};

/// Keywords, and the names that compilers and standard libraries use for their own macros.
bool isReserved(const std::string& s) {
    // An underscore followed by another one or by a capital is reserved, while _name and a lone
    // underscore are not. The size test keeps s[1] within the text.
    const bool startsReserved =
        s.size() > 1 && s[0] == '_' && (s[1] == '_' || std::isupper(s[1], std::locale::classic()));
    return startsReserved ||
           std::find(std::begin(KEYWORDS), std::end(KEYWORDS), s) != std::end(KEYWORDS);
}

std::string byteToBits(int value, int byteIndex) {
    // The bitset keeps just the lowest 8 bits of the shifted value: byte 1 of 0x1234 gives
    // 00010010.
    return std::bitset<8>(static_cast<uint32_t>(value) >> (8 * byteIndex)).to_string();
}

}  // namespace

int64_t getTimeNano() {
    timespec now{};
    // Wall-clock time, so setting the system clock also shows in the differences that Timer
    // reports.
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * NANOSECONDS_PER_SECOND + now.tv_nsec;
}

int64_t getTime() {
    return getTimeNano() / NANOSECONDS_PER_MILLISECOND;
}

void Timer::reset() {
    start_ = getTimeNano();
}

int64_t Timer::getDiffNano() const {
    return getTimeNano() - start_;
}

int64_t Timer::getDiff() const {
    // Whole milliseconds, truncated: 1999999 ns count as 1.
    return getDiffNano() / NANOSECONDS_PER_MILLISECOND;
}

std::ostream& operator<<(std::ostream& stream, const Timer& timer) {
    return stream << timer.getDiff() << "ms";
}

std::string getFormattedTime(const char* format) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char buffer[80];
    // strftime returns the length it wrote, or 0 if the text and its terminator do not fit the
    // buffer, which then gives an empty string.
    return std::string(buffer, strftime(buffer, sizeof(buffer), format, &local));
}

std::string fullTime() {
    return getFormattedTime("%Y_%m_%d__%H_%M_%S");
}

std::string fullDate() {
    return getFormattedTime("%Y_%m_%d");
}

std::string expandedTime() {
    // The remainder drops the whole seconds, and the division then cuts to microseconds:
    // 5.000042999 s leaves 42, padded to 000042.
    const int64_t microseconds =
        getTimeNano() % NANOSECONDS_PER_SECOND / NANOSECONDS_PER_MICROSECOND;
    return getFormattedTime("%H:%M:%S.") + toStr(static_cast<int>(microseconds), 6, '0');
}

bool compareStringsNumeric(const std::string& a, const std::string& b) {
    // A shorter string comes first, so "9" sorts before "10", where plain text order would reverse
    // them. This matches numeric order for digits without leading zeros: "007" comes after "10".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

void numericSort(std::vector<std::string>& strings) {
    std::sort(strings.begin(), strings.end(), compareStringsNumeric);
}

std::string toBits(int value) {
    std::string text = "0b";
    // Small values show one byte, so 5 becomes 0b00000101. From 256 on the three upper bytes go in
    // front, separated by spaces.
    if (value >= 256) {
        for (int byteIndex = 3; byteIndex > 0; --byteIndex) {
            text += byteToBits(value, byteIndex) + " ";
        }
    }
    return text + byteToBits(value, 0);
}

std::string replaceChar(const std::string& s, char from, char to) {
    std::string result = s;
    std::replace(result.begin(), result.end(), from, to);
    return result;
}

std::string replaceString(const std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern would be found at start again and again, and the loop would not end.
    ZR_ASSERT(!from.empty(), "replace from empty sting");
    std::string result;
    size_t start = 0;
    for (size_t found = s.find(from); found != std::string::npos; found = s.find(from, start)) {
        result.append(s, start, found - start).append(to);
        // Continues behind the match in the original text, so inserted text is not searched again:
        // replacing "a" by "aa" in "aba" gives "aabaa" and stops.
        start = found + from.size();
    }
    return result.append(s, start);
}

std::string fixSeparator(const std::string& path) {
    return replaceChar(path, '\\', '/');
}

std::string fixPath(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : fixSeparator(path)) {
        // These characters keep their meaning inside double quotes in a POSIX shell and so need a
        // backslash. Backslashes of the path itself are already slashes by now, so a\b$c becomes
        // "a/b\$c".
        if (c == '$' || c == '"' || c == '`') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string toLowerCase(const std::string& s) {
    std::string result = s;
    for (char& c : result) {
        // Changes A to Z and leaves other bytes alone, so UTF-8 sequences stay intact.
        c = std::tolower(c, std::locale::classic());
    }
    return result;
}

bool isIdentifier(const std::string& s) {
    const std::locale& ascii = std::locale::classic();
    const auto isNameCharacter = [&](char c) { return c == '_' || std::isalnum(c, ascii); };
    // The test for an empty string must come first, because front needs a character.
    return !s.empty() && !std::isdigit(s.front(), ascii) &&
           std::all_of(s.begin(), s.end(), isNameCharacter) && !isReserved(s);
}

std::vector<std::string> split(const std::string& s, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(s);
    for (std::string piece; std::getline(stream, piece, delimiter);) {
        // Drops the empty pieces between neighbouring delimiters or at the ends: "a,,b," split at
        // commas gives a and b.
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

float radianToDegree(float r) {
    if (r < 0) {
        // Adds a single turn, so -PI / 2 gives 270 degrees, while an angle below -2 * PI stays
        // negative. Angles above a full turn are not reduced.
        r += 2 * PI;
    }
    return r * 180 / PI;
}

float degreeToRadian(float d) {
    if (d < 0) {
        // The same single turn in degrees: -90 becomes 270 before the conversion.
        d += 360;
    }
    return d * PI / 180;
}

void normalizeAngle(int& a) {
    // A floored remainder: the same as (a + 540) % 360 - 180 from -540 on, and right below it.
    constexpr int64_t FULL_TURN = 360;
    constexpr int64_t HALF_TURN = 180;
    // The sum is formed in 64 bits, so the largest int does not overflow. The result lies in -180
    // to 179: 190 becomes -170, 180 becomes -180, and -541 leaves a remainder of -1, which turns
    // into 359 and then 179.
    const int64_t turned = (int64_t{a} + HALF_TURN) % FULL_TURN;
    a = static_cast<int>((turned < 0 ? turned + FULL_TURN : turned) - HALF_TURN);
}

}  // namespace ZR
