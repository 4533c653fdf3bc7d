#pragma once

#include <exception>
#include <memory>
#include <ostream>
#include <string>

/// The two fields of a levelled line. `ZR::toStr` and `ZR::alignString` are the same functions.
namespace ZR_LOGGER_FORMAT {

/// `value` in decimal, filled on the left (before a minus sign) to at least `width` characters.
inline std::string toStr(int value, int width, char fill) {
    std::string text = std::to_string(value);
    if (width > static_cast<int>(text.size())) {
        text.insert(0, width - text.size(), fill);
    }
    return text;
}

/// `s` cut or filled with blanks to exactly `width` characters; empty for a negative width.
inline std::string alignString(const std::string& s, int width) {
    std::string text = s;
    text.resize(width > 0 ? width : 0, ' ');
    return text;
}

}  // namespace ZR_LOGGER_FORMAT

namespace ZR {

enum LogLevel { LOG_LEVEL_DEBUG, LOG_LEVEL_INFO, LOG_LEVEL_WARNING };

/// The lowest level that is written.
inline int getLogLevel() {
    static const int logLevel = LOG_LEVEL_WARNING;
    return logLevel;
}

namespace detail {

/// Collects the text of one message. Out of line, so that a check that passes pays no stack for it.
class Message {
public:
    [[gnu::cold]] Message();
    ~Message();

    std::ostream& stream() { return *stream_; }
    std::string text() const;

private:
    std::unique_ptr<std::ostream> stream_;
};

void logLine(LogLevel level, const char* file, int line, const char* function,
             const std::string& text);
void logText(const std::string& text);
void logError(const std::string& text);

/// Reports the exception being handled as one that left `statement`.
void logCurrentException(const char* statement);

}  // namespace detail
}  // namespace ZR

// Every `message` below is a stream expression: ZR_LOG_WARNING("size " << size).

#define ZR_DETAIL_LOG(write, message)    \
    do {                                 \
        ::ZR::detail::Message zrMessage; \
        zrMessage.stream() << message;   \
        write(zrMessage.text());         \
    } while (false)

#define ZR_DETAIL_LOG_LINE(level, message)                                                    \
    do {                                                                                      \
        if (::ZR::getLogLevel() <= level) {                                                   \
            ::ZR::detail::Message zrMessage;                                                  \
            zrMessage.stream() << message;                                                    \
            ::ZR::detail::logLine(level, __FILE__, __LINE__, __FUNCTION__, zrMessage.text()); \
        }                                                                                     \
    } while (false)

/// Levelled lines. A line below the threshold does not evaluate its message.
#define ZR_LOG_DEBUG(message) ZR_DETAIL_LOG_LINE(::ZR::LOG_LEVEL_DEBUG, message)
#define ZR_LOG_INFO(message) ZR_DETAIL_LOG_LINE(::ZR::LOG_LEVEL_INFO, message)
#define ZR_LOG_WARNING(message) ZR_DETAIL_LOG_LINE(::ZR::LOG_LEVEL_WARNING, message)

/// A notice of any length, written as it is and whatever the threshold.
#define ZR_LOG_TEXT(message) ZR_DETAIL_LOG(::ZR::detail::logText, message)

/// One ERROR record.
#define ZR_LOG_ERROR(message) ZR_DETAIL_LOG(::ZR::detail::logError, message)

/// Runs `statement`; an exception that leaves it is reported and swallowed, then `recovery` runs.
#define ZR_TRY(statement, recovery)                        \
    do {                                                   \
        try {                                              \
            statement;                                     \
        } catch (...) {                                    \
            ::ZR::detail::logCurrentException(#statement); \
            recovery;                                      \
        }                                                  \
    } while (false)
