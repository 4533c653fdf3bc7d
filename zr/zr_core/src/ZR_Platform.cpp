/*
 * Sends log records to one replaceable sink, at first the Android log or, elsewhere, stderr, and
 * picks the directory for profiles.
 */
#include "ZR_Platform.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace ZR::Platform {
namespace {

#ifdef __ANDROID__

void writeToSystemLog(LogPriority priority, const char* tag, const char* text) {
    __android_log_print(static_cast<int>(priority), tag, "%s", text);
}

#else

void writeToSystemLog(LogPriority priority, const char* tag, const char* text) {
    const std::string_view record = text;
    const bool endsLine = !record.empty() && record.back() == '\n';
    std::fprintf(stderr, "%c/%s: %s%s", priority == LogPriority::ERROR ? 'E' : 'I', tag, text,
                 endsLine ? "" : "\n");
}

#endif

LogSink logSink = writeToSystemLog;

}  // namespace

// Text beyond MAX_LOG_RECORD_LENGTH is cut off, and with a null sink nothing is written.
void writeLog(LogPriority priority, const std::string& text) {
    if (!logSink) {
        return;
    }
    logSink(priority, LOG_TAG, text.substr(0, MAX_LOG_RECORD_LENGTH).c_str());
}

// Returns the sink it replaces, so that a caller can put it back.
LogSink setLogSink(LogSink sink) {
    return std::exchange(logSink, sink);
}

std::string profileDirectory() {
#ifdef __ANDROID__
    return "/storage/emulated/0/tmp";
#else
    // An empty TMPDIR counts as unset. The path is only composed here, not created.
    const char* temporary = std::getenv("TMPDIR");
    return std::string(temporary && *temporary ? temporary : "/tmp") + "/korvexvision";
#endif
}

}  // namespace ZR::Platform
