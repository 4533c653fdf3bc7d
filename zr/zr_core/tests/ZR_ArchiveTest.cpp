#include <sstream>

#include "TestFiles.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"

namespace ZR {
namespace {

using namespace std::string_literals;

TEST(Archive, StoresItemsWithoutFraming) {
    const std::vector<Size> sizes = {{1, 2}};
    const std::vector<std::string> names = {"", std::string(999, 'x')};
    std::stringstream stream;
    ArchiveO out(stream);
    out & "abc"s & "\n";
    out.save(sizes);
    EXPECT_EQ(stream.str(), "abc\0\n\1\0\0\0\1\0\0\0\2\0\0\0"s);
    out.save(names);

    ArchiveI in(stream);
    std::string text;
    std::vector<Size> readSizes(3);
    std::vector<std::string> readNames;
    in& text & "\n";
    in.load(&readSizes);
    in.load(&readNames);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(readSizes, sizes);
    EXPECT_EQ(readNames, names);
    EXPECT_TRUE(stream);
}

TEST(Archive, VersionsThatSortBeforeSixHaveDecimalCounts) {
    const std::pair<const char*, std::string> cases[] = {
        {"Version 5", " 2"}, {"Version 10", "2"}, {"Version 6", "\2\0\0\0"s}, {"", "\2\0\0\0"s}};
    for (const auto& [version, count] : cases) {
        std::istringstream stream(count + "\0\0\x80\x3F\0\0\0\x40"s);
        ArchiveI in(stream);
        in.setVersion(version);
        std::vector<float> values;
        in.load(&values);
        EXPECT_EQ(values, (std::vector<float>{1, 2})) << version;
    }
}

TEST(Archive, ADamagedCountEndsAtTheNextTag) {
    std::istringstream stream(
        "\xFF\xFF\xFF\xFF"
        "12345678");
    ArchiveI in(stream);
    std::vector<float> values;
    in.load(&values);
    EXPECT_LE(values.size(), 3u);
    EXPECT_ASSERTION(in & "\n", "cannot read \"\n\" from \"\"");
    EXPECT_ASSERTION(ArchiveI{stream}, "empty stream");
}

TEST(Archive, RefusesWrongTagsAndOverlongStrings) {
    std::istringstream stream(std::string(1001, 'x'));
    ArchiveI in(stream);
    std::string text;
    EXPECT_ASSERTION(in & std::string(256, 'x').c_str(), "wrong str size 256 >= 256");
    EXPECT_ASSERTION(in & "y", "cannot read \"y\" from \"x\"");
    EXPECT_ASSERTION(in & text, "too large string");
}

TEST(Archive, LoadsAnObjectFromAFile) {
    const Testing::TempDirectory directory;
    std::string text;
    ArchiveI::load(directory.write("text", "abc\0"s), text);
    EXPECT_EQ(text, "abc");
    EXPECT_ASSERTION(ArchiveI::load(directory.path("missing"), text), "cannot open ");
}

}  // namespace
}  // namespace ZR
