/*
 * Turns messages and the exception being handled into text for the platform's log. Formatted lines
 * and exception reports pass through logText, which cuts them into records of limited length,
 * while logError hands its text over in one call. A line's level shows only as a word in its text,
 * since logText writes at INFO priority.
 */
#include "ZR_Log.h"

#include <new>
#include <sstream>

#include "ZR_Platform.h"
#include "ZR_Utils.h"

namespace ZR::detail {
namespace {

constexpr const char* LEVEL_WORDS[] = {"DEBUG   ", "INFO    ", "WARNING "};
constexpr int FILE_WIDTH = 30;
constexpr int LINE_WIDTH = 4;
constexpr int FUNCTION_WIDTH = 15;

// Rethrows to learn the type, so it must run while an exception is being handled: otherwise the
// bare throw terminates the program.
std::string describeCurrentException() {
    try {
        throw;
    } catch (const std::bad_alloc& error) {
        return std::string("bad_alloc exception occured: ") + error.what();
    } catch (const std::exception& error) {
        return std::string("standart exception occured: ") + error.what();
    } catch (...) {
        return "non-standart exception occured";
    }
}

}  // namespace

Message::Message() : stream_(std::make_unique<std::ostringstream>()) {}

Message::~Message() = default;

std::string Message::text() const {
    // The cast holds because the constructor stores an ostringstream.
    return static_cast<const std::ostringstream&>(*stream_).str();
}

void logLine(LogLevel level, const char* file, int line, const char* function,
             const std::string& text) {
    const std::string path = file;
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    const std::string baseName = path.substr(path.rfind('/') + 1);
    logText(LEVEL_WORDS[level] + alignString(baseName, FILE_WIDTH) + toStr(line, LINE_WIDTH, ' ') +
            " " + alignString(function, FUNCTION_WIDTH) + " " + text + "\n");
}

void logText(const std::string& text) {
    using Platform::MAX_LOG_RECORD_LENGTH;
    for (const std::string& piece : split(text, '\r')) {
        for (size_t start = 0; start < piece.size(); start += MAX_LOG_RECORD_LENGTH) {
            Platform::writeLog(Platform::LogPriority::INFO,
                               piece.substr(start, MAX_LOG_RECORD_LENGTH));
        }
    }
}

void logError(const std::string& text) {
    Platform::writeLog(Platform::LogPriority::ERROR, text);
}

void logCurrentException(const char* statement) {
    logText(std::string("during execution of command '") + statement + "' " +
            describeCurrentException() + "\n");
}

}  // namespace ZR::detail
