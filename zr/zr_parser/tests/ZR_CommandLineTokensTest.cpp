/*
 * Checks how a text becomes tokens: comments go, quoted and braced values are joined, and an
 * import gives way to the tokens of its file. `tokenize` feeds a string to
 * `CommandLineParser::parseStream`; the last two tests cover `getRawValue`, which unwraps one
 * value, and `parseString`, which makes pairs. The import tests write real files, because the
 * limits concern their type, size, nesting and number.
 */
#include <sys/stat.h>

#include <sstream>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_CommandLineParser.h"

namespace ZR {
namespace {

using Tokens = std::vector<std::string>;

Tokens tokenize(const std::string& text) {
    std::istringstream stream(text);
    return CommandLineParser::parseStream(stream);
}

TEST(CommandLineTokens, DropsCommentsAndJoinsQuotedAndBracedValues) {
    // A '#' opens a comment at the start or after white space, but not inside x#y. White space in
    // a quoted value shrinks to one blank, and braces do not nest: the first '}' closes {a {b}.
    const std::pair<std::string, Tokens> cases[] = {
        {" # nothing", {}},
        {"--a=1 #note --b=2\n--c=x#y", {"--a=1", "--c=x#y"}},
        {"# " + std::string(20000, ' ') + "-h\n-a", {"-a"}},
        {"--name=\"a \t b\" -c", {"--name=\"a b\"", "-c"}},
        {"--rect={1,\n2} {a {b} c}", {"--rect={1, 2}", "{a {b}", "c}"}},
        {"--important=x --import=", {"--important=x", "--import="}},
    };
    for (const auto& [text, tokens] : cases) {
        EXPECT_EQ(tokenize(text), tokens);
    }
}

TEST(CommandLineTokens, RefusesUnfinishedInput) {
    EXPECT_ASSERTION(tokenize("--a=\"x y"), "Closing '\"' isn't found: --a=\"x y");
    EXPECT_ASSERTION(tokenize("--rect={1,"), "Closing } isn't found: --rect={1,");
    EXPECT_ASSERTION(tokenize("-a -i"), "no argument to -i");
    EXPECT_ASSERTION(CommandLineParser::fixArgs({"-a", ""}), "empty arg");
}

TEST(CommandLineTokens, SplicesNestedImportsButNotACycle) {
    const Testing::TempDirectory directory;
    const std::string cycle = directory.write("cycle", "-i " + directory.path("cycle"));
    EXPECT_ASSERTION(tokenize("-i " + cycle), "nested too deeply");
    EXPECT_ASSERTION(tokenize("-i " + directory.path()), "can't open file");
    EXPECT_ASSERTION(tokenize("-i " + directory.path("missing")), "can't open file");

    const std::string inner = directory.write("inner", "-c # note");
    // The blank in this file name is why the import below needs quotes. The comment in the inner
    // file ends with that file and does not swallow -d.
    const std::string outer = directory.write("outer options", "-b -i " + inner + " -d");
    EXPECT_EQ(tokenize("-a --import=\"" + outer + "\" -e"), (Tokens{"-a", "-b", "-c", "-d", "-e"}));
}

TEST(CommandLineTokens, ImportsOnlyRegularFilesOfBoundedSize) {
    const Testing::TempDirectory directory;
    const std::string pipe = directory.path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // Nothing writes to it.
    EXPECT_ASSERTION(tokenize("-i " + pipe), "can't open file " + pipe + ": it is not a regular");
    // This device never runs out of bytes, so reading it to the end would not return.
    EXPECT_ASSERTION(tokenize("--import=/dev/zero"), "/dev/zero: it is not a regular file");

    constexpr size_t MEBIBYTE = 1 << 20;
    const std::string over = directory.write("over", std::string(MEBIBYTE + 1, ' '));
    EXPECT_ASSERTION(tokenize("-i " + over), over + ": it holds more than 1048576 bytes");

    // Blanks, so that the text stays small however often the file is imported.
    const std::string full = directory.write("full", std::string(MEBIBYTE - 3, ' ') + "-a");
    EXPECT_EQ(tokenize("-i " + full + " -i " + full), (Tokens{"-a", "-a"}));
    const std::string often = directory.write("often", "-i " + full + " -i " + full);
    // Six imports of 1048575 bytes make 6291450, too many for one text although each file keeps
    // within its own limit. Nested imports count towards the sum.
    EXPECT_ASSERTION(tokenize("-i " + often + " -i " + often + " -i " + often),
                     "the files that one text imports hold more than 4194304 bytes, with " + full);

    // Each file imports the next twice: one text may import f0 once, which makes 1 + 2 + ... + 512
    // imports, but not twice.
    directory.write("f9", "");
    for (int level = 8; level >= 0; --level) {
        const std::string next = directory.path("f" + std::to_string(level + 1));
        directory.write("f" + std::to_string(level), "-i " + next + " -i " + next);
    }
    // One import of f0 makes 1023 in all, just within 1024; two would make 2046. Ten levels of
    // nesting pass as well.
    EXPECT_EQ(tokenize("-a -i " + directory.path("f0")), (Tokens{"-a"}));
    EXPECT_ASSERTION(tokenize("-i " + directory.path("f0") + " -i " + directory.path("f0")),
                     "one text imports more than 1024 files, with " + directory.path("f"));
}

TEST(CommandLineTokens, UnwrapsValues) {
    // The outer wrapping decides: braces inside quotes stay, while quotes inside braces go too.
    // Blanks survive within quotes and are trimmed outside them.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},   {"{}", ""},       {"{ \"a b\" }", "a b"}, {"\"{x}\"", "{x}"},
        {"\"", ""}, {"\"  \"", "  "}, {" 5\n", "5"},
    };
    for (const auto& [value, raw] : cases) {
        EXPECT_EQ(getRawValue(value), raw);
    }
    EXPECT_ASSERTION(getRawValue("{a"), "no closing } in {a");
    EXPECT_ASSERTION(getRawValue("\"a"), "no closing \" in \"a");
}

TEST(CommandLineTokens, SplitsATextIntoPairs) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The pair already there shows that the call appends.
    Pairs pairs = {{"old", "0"}};
    parseString("--a={ 1 } -bc 2 -c --d -", pairs);
    const Pairs expected = {{"old", "0"}, {"a", "1"}, {"b", "2"}, {"c", ""}, {"d", ""}, {"", ""}};
    EXPECT_EQ(pairs, expected);
    // The pair for --e=1 precedes the bad token, yet the refused call adds nothing.
    EXPECT_ASSERTION(parseString("--e=1 stray", pairs), "s != -\ncannot find key in stray\n");
    EXPECT_EQ(pairs, expected);
}

}  // namespace
}  // namespace ZR
