/*
 * Pins how the command line parser takes in keys, converts their values and refuses misuse. Most
 * tests go through `parsed`, which declares two keys, parses one text and returns the parser for
 * the getters. Parsing stores values as text and the getters convert them, so a malformed number
 * shows up in `getInt` or `getFloat`. The last test covers the help key, which ends the process.
 */
#include "ZR_CommandLineParser.h"

#include <sys/stat.h>

#include <climits>
#include <iostream>
#include <sstream>

#include "TestFiles.h"
#include "TestLog.h"

namespace ZR {
namespace {

using Type = CommandLineParser::ValueType;

CommandLineParser parsed(const std::string& text) {
    CommandLineParser parser;
    parser.add("-s", "--size", "7", false, Type::INT, "");
    parser.add("-v", "--verbose", "no", false, Type::FLAG, "");
    parser.parse(text);
    return parser;
}

TEST(CommandLineParser, BothFormsShareOneValueAndTheLastWins) {
    // The key is declared INT, yet "a b" is stored and read back as text. The token after -s
    // becomes its value even when it starts with a dash, as -q does.
    const std::pair<const char*, const char*> cases[] = {
        {"", "7"},         {"--size=1 -v -s 2", "2"},   {"-s 2 --size=\"a b\"", "a b"},
        {"-s { a }", "a"}, {"-s --size=1", "--size=1"}, {"-s -q", "-q"},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parsed(text).getString("-s"), value) << text;
    }
}

TEST(CommandLineParser, ValuesAddUpUntilReset) {
    const Testing::TempDirectory directory;
    CommandLineParser parser = parsed("-s 1");
    const char* argv[] = {"program", "--verbose"};
    parser.parse(2, argv);
    // The first string gathers the keys of both parses, the second holds those of the latest one.
    EXPECT_EQ(parser.getArgsString(), "--size=\"1\" --verbose=\"\" ");
    EXPECT_EQ(parser.getAllArgsStr(), "--verbose ");

    parser.reset();
    parser.setDefaultValue("-s", "9");
    EXPECT_FALSE(parser.isSet("--size"));
    EXPECT_EQ(parser.getInt("--size"), 9);
    parser.import(directory.write("options", "-s 3"));
    EXPECT_EQ(parser.getInt("--size"), 3);
    EXPECT_ASSERTION(parser.import(directory.path("missing")), "Cannot read file");
    const std::string pipe = directory.path("pipe");
    // Opening a pipe for reading can block until a writer comes, so an import that did not check
    // the file type could hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // Nothing writes to it.
    EXPECT_ASSERTION(parser.import(pipe), "'" + pipe + "': it is not a regular file");
}

TEST(CommandLineParser, ConvertsNumbersLeniently) {
    EXPECT_EQ(parsed("--size=-12").getInt("-s"), -12);
    // A number too large for an int ends at INT_MAX, whereas malformed ones are refused below.
    EXPECT_EQ(parsed("--size=99999999999").getInt("-s"), INT_MAX);
    EXPECT_EQ(parsed("--size=1.2.3").getFloat("-s"), 1.2f);
    EXPECT_EQ(parsed("--size=-.5").getFloat("-s"), -0.5f);
    EXPECT_EQ(parsed("--size=3.").getFloat("-s"), 3);
    for (const std::string value : {"", "+5", "1e3", "1-", "-", ".", "-."}) {
        EXPECT_ASSERTION(parsed("--size=" + value).getFloat("-s"), "' is not Float");
    }
    EXPECT_ASSERTION(parsed("--size=-").getInt("-s"), "value for -s: type of '-' is not Int");
    EXPECT_ASSERTION(parsed("-s 1.5").getInt("-s"), "value for -s: type of '1.5' is not Int");
}

TEST(CommandLineParser, ReadsOnlySixWordsAsBool) {
    EXPECT_TRUE(parsed("-s yes").getBool("-s"));
    EXPECT_FALSE(parsed("").getBool("-v"));
    EXPECT_ASSERTION(parsed("-s True").getBool("-s"), "convert error for the key '-s'");
    // A flag given without a value holds an empty text, which does not convert to a bool.
    EXPECT_ASSERTION(parsed("-v").getBool("-v"), "convert error");
}

TEST(CommandLineParser, RefusesMisusedKeys) {
    EXPECT_ASSERTION(parsed("stray -s"), "key '-s' has less than required count of arguments");
    EXPECT_ASSERTION(parsed("-s -v"), "`isArgumentsReadSuccess`");
    EXPECT_ASSERTION(parsed("--size 1"), "'--size' is a long key");
    // The bad key is reported although -h stands before it; serving the help first would end the
    // process.
    EXPECT_ASSERTION(parsed("-h -s=1"), "'-s' is not a long key");
    EXPECT_ASSERTION(parsed("--size=\""), "Closing quote is missing");
    EXPECT_ASSERTION(parsed("").isSet("-x"), "key '-x' doesn't exists");
    EXPECT_ASSERTION(parsed("").getInt("-x"), "unknown key '-x'");
    EXPECT_ASSERTION(parsed("").setDefaultValue("-x", ""), "key -x is not set");
}

TEST(CommandLineParser, LogsAndSkipsUnknownKeysUntilSilenced) {
    const Testing::LogCapture log;
    EXPECT_EQ(parsed("stray --other=1 -s 2").getInt("-s"), 2);
    // Called without an object, it also silences the new parser that the next line makes.
    CommandLineParser::suppressWarnings();
    parsed("stray --other=1");
    EXPECT_EQ(log.text(), "Unrecognized key: stray\nunrecognized key --other\n");
}

TEST(CommandLineParser, ListsAndDemandsRequiredKeys) {
    CommandLineParser parser = parsed("");
    parser.add("", "--mode", "", true, Type::STRING, "One\nTwo\n");
    std::ostringstream usage;
    parser.printUsage(usage);
    EXPECT_EQ(usage.str(),
              "\n\n -h, --help\n   [Parser] Print help\n \n"
              " -i STRING, --import=STRING\n   [Parser] Load command line parameters from file\n \n"
              " -s 7, --size=7\n \n -v no, --verbose=no\n \n"
              " --mode=STRING    [required]\n   One\n   Two\n \n\n\n");

    parser.parse("--mode=a");
    parser.reset();
    // `parse` itself checks for required keys, and `reset` has dropped the value given before.
    EXPECT_ASSERTION(parser.parse(""), "some required key(s) missed: '--mode'");
}

TEST(CommandLineParserDeathTest, HelpPrintsTheUsageAndEndsTheProcess) {
    const auto askForHelp = [] {
        // EXPECT_EXIT matches what the child process writes to stderr, so the usage, meant for
        // std::cout, is sent there.
        std::cout.rdbuf(std::cerr.rdbuf());
        parsed("-h");
    };
    EXPECT_EXIT(askForHelp(), testing::ExitedWithCode(0), "Print help");
}

}  // namespace
}  // namespace ZR
