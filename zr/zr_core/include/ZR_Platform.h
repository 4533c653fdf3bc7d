#pragma once

#include <cstddef>
#include <string>

/// What differs between a phone and a development machine.
namespace ZR::Platform {

/// The numbers are the Android log's.
enum class LogPriority { INFO = 4, ERROR = 6 };

constexpr const char* LOG_TAG = "KorvexVision";
constexpr size_t MAX_LOG_RECORD_LENGTH = 1023;

using LogSink = void (*)(LogPriority priority, const char* tag, const char* text);

/// Writes one record, cut to `MAX_LOG_RECORD_LENGTH`: to the Android log on a phone, to standard
/// error elsewhere.
void writeLog(LogPriority priority, const std::string& text);

/// Sends the records to `sink` instead and returns the sink that had them before; null drops them.
LogSink setLogSink(LogSink sink);

/// Where engines keep their profiles: on a phone's shared storage, elsewhere under the temporary
/// directory. It may not exist yet.
std::string profileDirectory();

}  // namespace ZR::Platform
