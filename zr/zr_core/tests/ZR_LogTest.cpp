/*
 * Captures what the log macros hand to the platform's sink and compares the text, its split into
 * records and its priority. The last test swaps the sink itself, so it has to put the outer one
 * back.
 */
#include "ZR_Log.h"

#include <stdexcept>

#include "TestLog.h"
#include "ZR_Assert.h"
#include "ZR_Platform.h"

namespace ZR {
namespace {

std::vector<std::string> textsOf(const Testing::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& record : log.records()) {
        texts.push_back(record.text);
    }
    return texts;
}

int warnFromALongFunctionName() {
    // The next line derives this one's number from its own, so the two must stay adjacent. The
    // percent sign shows that a message is not taken for a format.
    ZR_LOG_WARNING("100%s " << 7);
    return __LINE__ - 1;
}

TEST(Log, WritesOnlyWarningsAndLaysThemOutInColumns) {
    const Testing::LogCapture log;
    int evaluations = 0;
    ZR_LOG_DEBUG(++evaluations);
    ZR_LOG_INFO(++evaluations);
    const int line = warnFromALongFunctionName();

    EXPECT_EQ(evaluations, 0);
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].priority, Platform::LogPriority::INFO);
    EXPECT_EQ(log.text(), "WARNING ZR_LogTest.cpp                  " + std::to_string(line) +
                              " warnFromALongFu 100%s 7\n");
}

TEST(Log, SplitsNoticesButCutsErrors) {
    const Testing::LogCapture log;
    ZR_LOG_TEXT("a\r\nb\r\r" << std::string(2500, 'x'));
    ZR_LOG_ERROR("c\r" << std::string(2500, 'y'));

    // A notice is split at each carriage return, without empty pieces, and then after 1023
    // characters: 2500 = 1023 + 1023 + 454. An error stays one record, cut to 1023 with its
    // carriage return kept.
    const std::string full(1023, 'x');
    const std::vector<std::string> expected = {
        "a", "\nb", full, full, std::string(454, 'x'), "c\r" + std::string(1021, 'y')};
    EXPECT_EQ(textsOf(log), expected);
}

TEST(Log, TryReportsEachKindOfExceptionAndRecovers) {
    const Testing::LogCapture log;
    int recoveries = 0;
    // Nothing is thrown here, so neither a record nor a recovery may follow; the three lines below
    // account for both counts.
    ZR_TRY(getLogLevel(), ++recoveries);
    ZR_TRY(throw std::bad_alloc(), ++recoveries);
    ZR_TRY(throw std::logic_error("odd"), ++recoveries);
    ZR_TRY(throw 1;, ++recoveries);

    EXPECT_EQ(recoveries, 3);
    ASSERT_EQ(log.records().size(), 3u);
    EXPECT_CONTAINS(log.records()[0].text, "' bad_alloc exception occured: ");
    EXPECT_CONTAINS(log.records()[1].text, "' standart exception occured: odd\n");
    EXPECT_EQ(log.records()[2].text,
              "during execution of command 'throw 1;' non-standart exception occured\n");
}

TEST(Log, ANullSinkDropsTheRecords) {
    const Platform::LogSink outer = Platform::setLogSink(nullptr);
    ZR_LOG_ERROR("dropped");
    EXPECT_THROW(ZR_ASSERT(false, "logs twice"), const char*);
    EXPECT_EQ(Platform::setLogSink(outer), nullptr);
}

}  // namespace
}  // namespace ZR
