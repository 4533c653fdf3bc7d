#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Each fuzzer defines this. libFuzzer calls it, or Replay.cpp does.
void fuzz(const std::string& input);

/// Runs `operation`; false when the library refuses it with an assertion. Any other exception,
/// `std::bad_alloc` above all, is a finding.
template <typename Operation>
bool accepts(Operation operation) {
    try {
        operation();
        return true;
    } catch (const char*) {
        return false;
    }
}

/// Makes a broken promise a finding.
void require(bool condition, const char* promise);

/// True for a parameter text that may ask for the usage, which ends the process.
bool asksForHelp(const std::string& text);
/// True for a parameter text that may ask for the usage or for a file.
bool leavesTheProcess(const std::string& text);

/// A temporary file, for readers that take only a path.
class InputFile {
public:
    InputFile(const std::string& content, const std::string& extension);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Cuts an input into values. Past its end they are zeros and empty texts.
class Choices {
public:
    explicit Choices(const std::string& input) : input_(input) {}

    bool isDone() const { return position_ >= input_.size(); }

    uint8_t byte() { return isDone() ? 0 : input_[position_++]; }
    /// Up to the next line feed.
    std::string line();
    /// Mostly small, of either sign; now and then any `int`.
    int integer();
    /// Mostly whole; now and then any bit pattern.
    float real();

private:
    uint32_t word();

    const std::string& input_;
    size_t position_ = 0;
};
