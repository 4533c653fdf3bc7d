/*
 * Redirects the library's log into the innermost living `LogCapture` and builds on it a check that
 * an action fails with a given message.
 */
#include "TestLog.h"

#include <utility>

namespace Testing {
namespace {

// The sink lambda captures nothing, so it finds its target here. Each capture keeps the previous
// one, so captures must end in reverse order.
LogCapture* activeCapture = nullptr;

}  // namespace

LogCapture::LogCapture() : outerCapture_(std::exchange(activeCapture, this)) {
    outerSink_ = ZR::Platform::setLogSink(
        [](ZR::Platform::LogPriority priority, const char*, const char* text) {
            activeCapture->records_.push_back({priority, text});
        });
}

LogCapture::~LogCapture() {
    // The sink goes first: it dereferences `activeCapture`, which becomes null after the outermost
    // capture.
    ZR::Platform::setLogSink(outerSink_);
    activeCapture = outerCapture_;
}

std::string LogCapture::text() const {
    std::string joined;
    for (const LogRecord& record : records_) {
        joined += record.text;
    }
    return joined;
}

testing::AssertionResult contains(const std::string& text, const std::string& fragment) {
    if (text.find(fragment) == std::string::npos) {
        return testing::AssertionFailure() << "\"" << fragment << "\" is not in:\n" << text;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult failsAssertion(const std::function<void()>& action,
                                        const std::string& fragment) {
    const LogCapture log;
    try {
        action();
    } catch (const char*) {
        return contains(log.text(), fragment);
    }
    return testing::AssertionFailure() << "no check failed";
}

}  // namespace Testing
