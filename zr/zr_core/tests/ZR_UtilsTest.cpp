/*
 * Checks the helpers for time, strings, identifiers, number parsing and angles, mostly through
 * tables of input and expected output. Values that change with the clock are compared by shape,
 * after withDigitsMasked has turned each digit into #.
 */
#include "ZR_Utils.h"

#include <climits>
#include <thread>

#include "TestLog.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

using Strings = std::vector<std::string>;

std::string withDigitsMasked(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, '#');
    return text;
}

TEST(Utils, TimerMeasuresMilliseconds) {
    // Read before the timer starts, and again after getDiff, so the outer interval encloses the
    // measured one.
    const int64_t start = getTime();
    Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int64_t elapsed = timer.getDiff();
    EXPECT_GE(elapsed, 5);
    EXPECT_LE(elapsed, getTime() - start);
    EXPECT_CONTAINS(withDigitsMasked(toStr(timer)), "#ms");
}

TEST(Utils, TimeStampsHaveFixedShapes) {
    EXPECT_EQ(withDigitsMasked(fullTime()), "####_##_##__##_##_##");
    EXPECT_EQ(withDigitsMasked(fullDate()), "####_##_##");
    EXPECT_EQ(withDigitsMasked(expandedTime()), "##:##:##.######");
    // The 80 characters exceed what the function can return, and the result is empty rather than
    // cut.
    EXPECT_EQ(getFormattedTime(std::string(80, 'x').c_str()), "");
}

TEST(Utils, EditsStrings) {
    // toStr pads on the left, even before a minus sign, and does not cut; alignString pads on the
    // right and cuts. Inserted text is not searched again, so "aaa" becomes six letters. In
    // fixPath the given backslash turns into a slash, while those added as escapes stay.
    const std::pair<std::string, std::string> cases[] = {
        {toStr(-5, 4, '0'), "00-5"},
        {toStr(12345, 3, ' '), "12345"},
        {toStr(5, -1, '*'), "5"},
        {alignString("abc", 5), "abc  "},
        {alignString("abc", 2), "ab"},
        {alignString("abc", -1), ""},
        {toBits(5), "0b00000101"},
        {toBits(-1), "0b11111111"},
        {toBits(258), "0b00000000 00000000 00000001 00000010"},
        {replaceString("aaa", "a", "aa"), "aaaaaa"},
        {replaceString("xababy", "ab", ""), "xy"},
        {toLowerCase("AZ[\xC4z"), "az[\xC4z"},
        {fixPath("a\\$b\"`c"), "\"a/\\$b\\\"\\`c\""},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
    EXPECT_ASSERTION(replaceString("a", "", "b"), "replace from empty sting");
}

TEST(Utils, IdentifiersAreNamesThatSourceMayDefine) {
    // Words that are special only in some contexts, such as final, are accepted. A double
    // underscore is accepted inside a name but refused at its start.
    for (const char* name : {"a", "_a", "a__B", "A1", "Int", "final", "import", "p_"}) {
        EXPECT_TRUE(isIdentifier(name)) << name;
    }
    for (const char* name :
         {"", "1a", "a-b", "a b", "int", "class", "and", "co_await", "_Ab", "__a"}) {
        EXPECT_FALSE(isIdentifier(name)) << name;
    }
}

TEST(Utils, SplitsAndSortsNumerically) {
    Strings pieces = split("10,,9,100,a,\xE9,", ',');
    numericSort(pieces);
    // Empty pieces are dropped. Shorter pieces come first, and equal lengths are ordered by
    // character, with \xE9 above a as an unsigned byte.
    EXPECT_EQ(pieces, (Strings{"9", "a", "\xE9", "10", "100"}));
    EXPECT_TRUE(split("", ',').empty());
}

TEST(Utils, FromStrNeedsALeadingValue) {
    EXPECT_EQ(fromStr<int>(" -42abc"), -42);
    // The last number is well formed but too large for an int, which also makes the stream fail.
    for (const char* text : {"", "abc", "99999999999"}) {
        EXPECT_ASSERTION(fromStr<int>(text), "`(ss.fail()) != (true)`");
    }
}

TEST(Utils, ConvertsAndWrapsAngles) {
    EXPECT_FLOAT_EQ(radianToDegree(-PI / 2), 270);
    EXPECT_FLOAT_EQ(degreeToRadian(-90), 1.5f * PI);

    // Results lie from -180 to 179, so 180 becomes -180 and 910 - 3 * 360 gives -170. Near
    // INT_MAX, adding 180 before reducing would overflow.
    const std::pair<int, int> cases[] = {
        {180, -180}, {179, 179},     {-540, -180},    {910, -170},         {-541, 179},
        {-630, 90},  {INT_MAX, 127}, {INT_MIN, -128}, {INT_MIN + 1, -127},
    };
    // Taken by value, because normalizeAngle changes its argument and the table is const.
    for (auto [angle, expected] : cases) {
        const int given = angle;
        normalizeAngle(angle);
        EXPECT_EQ(angle, expected) << given;
    }
}

}  // namespace
}  // namespace ZR
