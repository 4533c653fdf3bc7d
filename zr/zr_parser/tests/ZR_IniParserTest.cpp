/*
 * Takes the ini parser through loading, saving and loading again, with streams for the text rules
 * and temporary files for the error paths. The recurring check is the round trip: what `save`
 * accepts, a second parser reads back with the same keys and values, and what it refuses leaves
 * the output untouched. `load` returns 0, the number of the first bad line, or -1 for unreadable
 * input, and the tests tell these apart.
 */
#include "ZR_IniParser.h"

#include <sstream>

#include "TestFiles.h"
#include "TestLog.h"

namespace ZR {
namespace {

int load(IniParser& parser, const std::string& text) {
    std::istringstream stream(text);
    return parser.load(stream);
}

TEST(IniParser, MergesSectionsAndSavesThemSorted) {
    IniParser parser(';');
    // The second [cam] adds to the first, so its fov of 89 replaces 1. [empty] gets no entry and
    // is not saved.
    EXPECT_EQ(load(parser,
                   "ab = 1 ; note\n[empty]\n [cam] \nfov=1\n\n[a]\nname = \" x y\"\n"
                   "[cam]\n\tfov = 89\nnone="),
              0);
    EXPECT_EQ(parser.getKey("/ab", "?"), "1");
    EXPECT_EQ(parser.getKey("a/name", "?"), " x y");
    EXPECT_EQ(parser.getKey("empty/ab", "?"), "?");
    parser.setKey("a/b/c", "2");
    EXPECT_TRUE(parser.hasKey("a", "b/c"));

    std::vector<std::string> keys = {"stale"};
    parser.getAllKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"ab", "a/b/c", "a/name", "cam/fov", "cam/none"}));

    const Testing::TempDirectory directory;
    EXPECT_TRUE(parser.save(directory.path("a.ini")));
    // Entries without a section come first and unindented, and name is quoted to keep its leading
    // blank.
    EXPECT_EQ(Testing::readFile(directory.path("a.ini")),
              "ab = 1\n\n[a]\n  b/c = 2\n  name = \" x y\"\n\n[cam]\n  fov = 89\n  none = \n");
    parser.reset();
    EXPECT_FALSE(parser.hasKey("ab"));
    EXPECT_EQ(parser.load(directory.path("a.ini")), 0);
    EXPECT_TRUE(parser.hasKey("cam/none"));
    EXPECT_EQ(parser.getKey("a/name", "?"), " x y");
}

TEST(IniParser, StopsAtTheFirstBadLine) {
    for (const std::string line :
         {"a-b = 1", "k = 1", "key = a=b", "key", "[a b]", "[]", "[a]]", "["}) {
        IniParser parser(';');
        testing::internal::CaptureStderr();
        // The blank second line is counted, so the bad one is number 3.
        EXPECT_EQ(load(parser, "before = 1\n\n" + line + "\nafter = 1"), 3) << line;
        // The line without '=' causes two messages, and the text looked for is in the second.
        EXPECT_CONTAINS(testing::internal::GetCapturedStderr(), ": '" + line + "'\n");
        EXPECT_TRUE(parser.hasKey("before"));
        EXPECT_FALSE(parser.hasKey("after"));
    }
    IniParser parser(';');
    // Comments are cut before quotes are looked at, which leaves "a without its closing quote.
    EXPECT_ASSERTION(load(parser, "key = \"a;b\""),
                     "Closing quote is missing in the end of value: a");
}

TEST(IniParser, SavesWhatAHeaderWithTheSeparatorLoads) {
    // The header [cam/front-left] puts the key front-left/kk in the section cam.
    IniParser parser(';');
    EXPECT_EQ(load(parser, "[cam/front-left]\n kk = 1\n[cam]\n zz = 2\n[other]\n zz = 3"), 0);
    EXPECT_EQ(parser.getKey("cam/front-left/kk", ""), "1");
    std::stringstream file;
    ASSERT_TRUE(parser.save(file));
    // zz is written before front-left/kk, which sorts ahead of it, because the section's own
    // header comes first.
    EXPECT_EQ(file.str(), "\n[cam]\n  zz = 2\n\n[cam/front-left]\n  kk = 1\n\n[other]\n  zz = 3\n");
    IniParser loaded(';');
    EXPECT_EQ(loaded.load(file), 0);
    std::vector<std::string> keys;
    loaded.getAllKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"cam/front-left/kk", "cam/zz", "other/zz"}));
}

TEST(IniParser, ReportsInputAndOutputErrors) {
    const Testing::TempDirectory directory;
    IniParser parser('#');
    std::istringstream failed("ab = 1");
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(parser.load(failed), -1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(parser.load(directory.path("missing")), -1);
    EXPECT_EQ(parser.load(directory.path()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[error] Cannot read file '" + directory.path("missing") +
                  "'\n[error] Cannot read file '" + directory.path() +
                  "': it is not a regular file\n");
    // The file holds 1048577 bytes. As '#' is the comment character here, its line of ';' would be
    // a bad line and return 1, so -1 shows that the file itself was refused.
    EXPECT_EQ(parser.load(directory.write("big.ini", std::string(1 << 20, ';') + "\n")), -1);

    parser.setKey("ab", "1");
    EXPECT_FALSE(parser.save(directory.path()));
    EXPECT_FALSE(parser.save(Testing::FULL_DISK));
}

TEST(IniParser, SavesOnlyWhatLoadsBackWhole) {
    // Some fail in their second form: s/a-b/k because k is too short to stand under [s/a-b], and
    // s/a b/kk because the header would hold a blank.
    const std::pair<std::string, std::string> refused[] = {
        {"s/a", "1"},      {"s/", "1"},       {"s/-dash", "1"}, {"s/tab\tk", "1"},
        {"s/a-b/k", "1"},  {"s/a b/kk", "1"}, {"s p/key", "1"}, {"s/key", "x = y"},
        {"s/key", "a\nb"}, {"s/key", "a;b"},  {"s/a;b", "1"},   {"s\n/key", "1"},
        {"[s/key", "1"},   {"/key\nk", "1"},
    };
    for (const auto& [fullKey, value] : refused) {
        IniParser parser(';');
        parser.setKey(fullKey, value);
        std::ostringstream out;
        EXPECT_ASSERTION(parser.save(out), "so that it loads back") << fullKey << " = " << value;
        EXPECT_EQ(out.str(), "");
    }

    IniParser parser(';');
    // s/a-b/kk/c is saved under [s/a-b] as kk/c, and /a-b/kk under [/a-b], which loads into the
    // empty section.
    const std::pair<std::string, std::string> kept[] = {
        {"s/padded", "  padded  "},
        {"s/tab", "\tx"},
        {"s/quoted", "\"q\""},
        {"s/open", "\"x"},
        {"s/quote", "\""},
        {"s/inner", "a \"b\" c"},
        {"s/b/c", "x"},
        {"s/front-left/kk", "x"},
        {"s/a-b/c-d/kk", "x"},
        {"s/a-b/kk/c", "x"},
        {"/a-b/kk", "x"},
        {"/plain", "a b"},
        {"empty", ""},
    };
    for (const auto& [fullKey, value] : kept) {
        parser.setKey(fullKey, value);
    }
    std::stringstream file;
    ASSERT_TRUE(parser.save(file));
    IniParser loaded(';');
    EXPECT_EQ(loaded.load(file), 0) << file.str();
    for (const auto& [fullKey, value] : kept) {
        // The default "?" tells a lost key from one whose value is empty.
        EXPECT_EQ(loaded.getKey(fullKey, "?"), value) << fullKey;
    }
}

TEST(IniParser, AFailedSaveKeepsTheOldFile) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("a.ini");
    IniParser parser(';');
    parser.setKey("s/key", "old");
    ASSERT_TRUE(parser.save(path));
    const std::string old = Testing::readFile(path);
    // A hundred lines of at least 24 bytes make 2400 or more, so the save cannot fit into the 512
    // bytes allowed below.
    for (int i = 0; i < 100; ++i) {
        parser.setKey("s/key" + std::to_string(i), "a longer value");
    }
    {
        const Testing::FileSizeLimit limit(512);
        EXPECT_FALSE(parser.save(path));
    }
    EXPECT_EQ(Testing::readFile(path), old);
}

TEST(IniParser, SavesIntoAPipeThroughItsDescriptor) {
    IniParser parser(';');
    parser.setKey("cam/fov", "89");
    std::ostringstream expected;
    ASSERT_TRUE(parser.save(expected));
    Testing::PipeReader pipe;
    // The pipe has to receive the bytes themselves, the same ones that a stream gets.
    EXPECT_TRUE(parser.save(pipe.path()));
    EXPECT_EQ(pipe.received(), expected.str());
}

}  // namespace
}  // namespace ZR
