/*
 * Checks text output through toStr and StreamO, and input through StreamI, readString and
 * readAtMost. StreamO puts strings in quotes and escapes them so that StreamI can read them back,
 * while toStr writes them bare. Malformed input has to end in an assertion whose message shows
 * what was found.
 */
#include "ZR_Stream.h"

#include <limits>

#include "TestLog.h"
#include "ZR_BasePoint.h"
#include "ZR_StreamI.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using StringMap = std::map<std::string, std::string>;

template <typename T>
std::string throughStreamO(const T& value) {
    std::ostringstream stream;
    StreamO out(stream);
    out << value;
    return stream.str();
}

std::string readQuoted(const std::string& input) {
    std::istringstream stream(input);
    // Reading must replace this text, even when the quoted string is empty.
    std::string text = "stale";
    StreamI(stream) >> text;
    return text;
}

TEST(Stream, QuotedStringsRoundTrip) {
    EXPECT_EQ(throughStreamO(std::string("a\"b\\c")), R"("a\"b\\c")");
    for (const std::string text : {"", "a\"b\\c", " two\nlines "}) {
        EXPECT_EQ(readQuoted(throughStreamO(text)), text);
    }
}

TEST(Stream, RefusesMalformedQuotedStrings) {
    // The byte is reported as 233, its unsigned value, even where char is signed.
    EXPECT_ASSERTION(readQuoted("\xE9\"a\""), "cannot find starting \": 233+\"a\"");
    EXPECT_ASSERTION(readQuoted(""), "cannot find starting \": 0+");
    // The backslash escapes the second quote, so the string is still open when the input ends.
    EXPECT_ASSERTION(readQuoted("\"a\\\""), "error during parsing stream");
    // A backslash before the letter n is refused; a real line feed inside the quotes is accepted
    // as it stands.
    EXPECT_ASSERTION(readQuoted("\"a\\n\""), "wrong escaped character nafter a");
}

TEST(Stream, WritesNumbersAndContainers) {
    const StringMap map = {{"b", "2"}, {"a", "1"}};
    // A float gets 7 significant digits and a double 16.
    EXPECT_EQ(throughStreamO(1.f / 3), "0.3333333");
    EXPECT_EQ(throughStreamO(1. / 3), "0.3333333333333333");
    EXPECT_EQ(toStr(map), "map[2](a = 1, b = 2)");
    EXPECT_EQ(throughStreamO(map), R"(map[2]("a" = "1", "b" = "2"))");
    EXPECT_EQ(toStr(std::vector<PointF>{{1, 2}, {3, 4}}), "vector[2](PointF(1, 2), PointF(3, 4))");
    EXPECT_EQ(throughStreamO(std::vector<std::vector<float>>{{1.f / 3}, {}}),
              "vector[2](vector[1](0.3333333), vector[0]())");
}

TEST(Stream, ReadsExactlyTheExpectedLiteral) {
    std::istringstream stream("Size(size(");
    readString(stream, "Size(");
    // The first read used up "Size(", and the rest differs in case. This read takes the remaining
    // 5 characters, so the macro below finds an empty stream.
    EXPECT_ASSERTION(readString(stream, "Size("), "cannot read \"Size(\" from \"size(\"");
    // 255 characters are the longest literal accepted.
    EXPECT_ASSERTION(readString(stream, std::string(256, 'x')), "wrong str size 256 >= 256");
    EXPECT_ASSERTION([&] { ZR_READ_STRING(stream, "Matrix("); }(),
                     "`(std::string(\"Matrix(\") == buffer) && (std::istream&)(stream)`");
}

TEST(Stream, WritesAMapAsADotTable) {
    std::ostringstream stream;
    // An empty map writes nothing, so the expected text holds a single table.
    saveToDot(stream, StringMap());
    saveToDot(stream, StringMap{{"k", "<v>"}});
    EXPECT_EQ(stream.str(),
              "<table border=\"0\" cellspacing=\"0\"><tr><td border=\"1\">k</td>\n"
              "<td border=\"1\"><v></td></tr></table>");
}

TEST(Stream, ReadsAtMostWhatTheStreamHolds) {
    std::istringstream stream("abc");
    // More than any memory holds, on every processor.
    EXPECT_EQ(readAtMost(stream, std::numeric_limits<size_t>::max()), "abc");
    std::istringstream longer(std::string(10000, 'x') + "yz");
    // Reading stops at the limit and leaves the rest: the next call gets "z" and the one after it
    // nothing.
    EXPECT_EQ(readAtMost(longer, 10001), std::string(10000, 'x') + "y");
    EXPECT_EQ(readAtMost(longer, 5), "z");
    EXPECT_EQ(readAtMost(longer, 5), "");
}

}  // namespace
}  // namespace ZR
