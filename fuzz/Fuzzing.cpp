/*
 * Connects libFuzzer to the `fuzz` function of a target and gives targets their common tools. Each
 * input arrives as bytes and is passed on as a string, which `Choices` can take apart into lines
 * and numbers. A promise that does not hold ends the process through `abort`, which the fuzzer
 * records as a crash. Logs and standard error are muted during a run, except for the message of a
 * broken promise.
 */
#include "Fuzzing.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "ZR_Platform.h"

namespace {

/// One first byte in sixteen announces a value of full width.
bool announcesWord(uint8_t first) {
    return first >= 240;
}

// The key counts only if no letter follows: "-h=1" matches and "-help" does not. At the end of the
// text the index equals the size, where a string yields a null character, so a final "-h" matches.
bool hasShortKey(const std::string& text, const char* key) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        if (!std::isalpha(static_cast<unsigned char>(text[at + std::strlen(key)]))) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Most inputs are refused, each with a log record.
    ZR::Platform::setLogSink([](ZR::Platform::LogPriority, const char*, const char*) {});
    std::cerr.setstate(std::ios::badbit);
    fuzz(std::string(bytes, bytes + size));
    return 0;
}

void require(bool condition, const char* promise) {
    if (!condition) {
        // The entry point set `badbit` to mute this stream; without clearing it the message would
        // be lost.
        std::cerr.clear();
        std::cerr << "Broken promise: " << promise << "\n";
        std::abort();
    }
}

bool asksForHelp(const std::string& text) {
    return text.find("help") != std::string::npos || hasShortKey(text, "-h");
}

bool leavesTheProcess(const std::string& text) {
    return asksForHelp(text) || text.find("import") != std::string::npos || hasShortKey(text, "-i");
}

InputFile::InputFile(const std::string& content, const std::string& extension)
    : path_(std::filesystem::temp_directory_path() / ("korvex-fuzz-XXXXXX" + extension)) {
    // Replaces the six X's inside `path_` itself, so the member then holds the real name for the
    // destructor to unlink. The length tells it to leave the extension alone.
    const int file = mkstemps(path_.data(), static_cast<int>(extension.size()));
    const auto size = static_cast<ssize_t>(content.size());
    require(write(file, content.data(), content.size()) == size && close(file) == 0,
            "the temporary directory takes a file");
}

InputFile::~InputFile() {
    unlink(path_.c_str());
}

std::string Choices::line() {
    std::string text;
    // The newline is consumed but not returned: "ab\ncd" gives "ab", then "cd". `isDone` has to
    // come first, as it guards the read.
    while (!isDone() && input_[position_++] != '\n') {
        text += input_[position_ - 1];
    }
    return text;
}

int Choices::integer() {
    constexpr int MOST_NEGATIVE = -32;
    const uint8_t first = byte();
    // The second byte adds 0 or 1, so small values run from -32 to -32 + 2 * 239 + 1 = 447; a
    // first byte of 16 gives 0 or 1.
    return announcesWord(first) ? static_cast<int>(word()) : MOST_NEGATIVE + 2 * first + byte() % 2;
}

float Choices::real() {
    const uint8_t first = byte();
    if (!announcesWord(first)) {
        // Whole numbers from -16 to 15. The other branch takes any bit pattern, NaN and infinities
        // included.
        return static_cast<float>(first % 32 - 16);
    }
    const uint32_t bits = word();
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t Choices::word() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The lowest byte comes first whatever the machine's byte order, so a saved input gives
        // the same number everywhere.
        value |= uint32_t{byte()} << shift;
    }
    return value;
}
