/*
 * Checks what a failing assertion leaves behind: two log records of error priority, a thrown C
 * string, and a text that explains the values compared. The first test captures the log around a
 * helper that fails on purpose and inspects the records. The second runs a table of lambdas, each
 * holding one failing check, and hands each to Testing::failsAssertion with the text to expect.
 */
#include "ZR_Assert.h"

#include "TestLog.h"
#include "ZR_Image.h"

namespace ZR {
namespace {

// The expected texts quote this function's name, its parameter and the expression, so renaming any
// of them breaks the test.
void requireIndex(int i) {
    ZR_ASSERT_GE(i, 0);
}

TEST(Assert, LogsTwoErrorRecordsAndThrowsTheWordAssertion) {
    const Testing::LogCapture log;
    requireIndex(0);
    try {
        requireIndex(-1);
        // FAIL returns from the test, so the log is not examined when nothing was thrown.
        FAIL() << "no exception";
    } catch (const char* thrown) {
        EXPECT_STREQ(thrown, "assertion");
    }

    // Fatal, because the lines below index both records.
    ASSERT_EQ(log.records().size(), 2u);
    EXPECT_CONTAINS(log.records()[0].text, "Assertion `(i) >= (0)` failed in ");
    EXPECT_CONTAINS(log.records()[0].text, "ZR_AssertTest.cpp line ");
    EXPECT_CONTAINS(log.records()[0].text, ", function requireIndex:    \n-1 < 0\n\n");
    EXPECT_EQ(log.records()[1].text, "Backtrace is implemented only for linux");
    for (const auto& record : log.records()) {
        EXPECT_EQ(record.priority, Platform::LogPriority::ERROR);
    }
}

TEST(Assert, ExplainsEachKindOfCheck) {
    const int two = 2;
    const char* const none = nullptr;
    const Image image(Size(4, 3), COLOR_MODE_BGR);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { ZR_ASSERT(two < 1, "got " << two); }, ":    \ngot 2\n"},
        {[&] { ZR_ASSERT_EQ(two, 3, "why " << two); }, "2 != 3\nwhy 2\n\n"},
        {[&] { ZR_ASSERT_NE(two, 2); }, "2 == 2\n\n"},
        {[&] { ZR_ASSERT_LT(two, 2); }, "2 >= 2\n\n"},
        {[&] { ZR_ASSERT_LE(two, 1); }, "2 > 1\n\n"},
        {[&] { ZR_ASSERT_GT(two, 2); }, "2 <= 2\n\n"},
        {[&] { ZR_ASSERT_NOT_NULL(none); }, " == NULL\n"},
        {[&] { ZR_ASSERT_CONTAINS(image.rect(), Rect(0, 0, 5, 1)); },
         "Rect(0, 0, 5, 1) is out of Rect(0, 0, 4, 3)\n"},
        {[&] { ZR_CHECK_FOR_CREATION(Image()); }, "`(Image()).isCreated()`"},
        {[&] { ZR_CHECK_COLOR_MODE(image, COLOR_MODE_MONO); },
         "have COLOR_MODE_BGR, but need COLOR_MODE_MONO\n"},
        {[&] { ZR_CHECK_SIZE(image, Size(4, 4)); }, "have Size(4, 3), but need Size(4, 4)\n"},
    };
    for (const auto& [check, message] : cases) {
        EXPECT_TRUE(Testing::failsAssertion(check, message));
    }
}

}  // namespace
}  // namespace ZR
