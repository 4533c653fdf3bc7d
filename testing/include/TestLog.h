#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZR_Platform.h"

namespace Testing {

struct LogRecord {
    ZR::Platform::LogPriority priority;
    std::string text;
};

/// Takes the library's log records for as long as it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    /// All records, joined.
    std::string text() const;

private:
    std::vector<LogRecord> records_;
    LogCapture* outerCapture_;
    ZR::Platform::LogSink outerSink_;
};

testing::AssertionResult contains(const std::string& text, const std::string& fragment);
testing::AssertionResult failsAssertion(const std::function<void()>& action,
                                        const std::string& fragment);

}  // namespace Testing

#define EXPECT_CONTAINS(text, fragment) EXPECT_TRUE(::Testing::contains(text, fragment))

/// Expects `statement` to fail a check of the library with `fragment` in the logged message.
#define EXPECT_ASSERTION(statement, fragment) \
    EXPECT_TRUE(::Testing::failsAssertion([&] { static_cast<void>(statement); }, fragment))
