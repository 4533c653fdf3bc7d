// Parameter texts, ini texts and the text forms of values.

#include <sstream>
#include <vector>

#include "Fuzzing.h"
#include "IniReading.h"
#include "ZR_BaseSize.h"
#include "ZR_CommandLineParser.h"
#include "ZR_StreamI.h"
#include "ZR_Utils.h"

namespace {

// Declares one option for each of four value types, parses the text, then reads the options back.
// A refused parse does not stop the reads, so the getters also meet whatever state it left.
void parseParameters(const std::string& text) {
    using Type = ZR::CommandLineParser::ValueType;
    ZR::CommandLineParser parser;
    parser.add("-f", "--flag", "", false, Type::FLAG, "");
    parser.add("-s", "--size", "Size(320, 240)", false, Type::STRING, "");
    parser.add("-n", "--number", "", true, Type::INT, "");
    parser.add("", "--switch", "false", false, Type::BOOL, "");
    accepts([&] { parser.parse(text); });

    // Each key is read as all four kinds, whatever its declared type: "-n", an INT, is also read
    // as a Size. Separate `accepts` calls keep one refused read from skipping the next.
    for (const char* key : {"-f", "--size", "-n", "--switch"}) {
        accepts([&] { ZR::fromStr<ZR::Size>(parser.getString(key)); });
        accepts([&] { parser.getInt(key); });
        accepts([&] { parser.getFloat(key); });
        accepts([&] { parser.getBool(key); });
    }
    // Not wrapped in `accepts`, so an exception here would leave `fuzz`.
    parser.getArgsString();

    std::vector<std::pair<std::string, std::string>> pairs;
    accepts([&] { ZR::parseString(text, pairs); });
}

void parseIni(const std::string& text) {
    ZR::IniParser ini(';');
    std::istringstream in(text);
    accepts([&] { ini.load(in); });
    readEveryKey(ini);
}

void parseQuotedText(const std::string& text) {
    std::istringstream in(text);
    std::string value;
    accepts([&] { ZR::StreamI(in) >> value; });
}

}  // namespace

void fuzz(const std::string& input) {
    // Only the parameter parser is skipped; the other two still get the text.
    if (!leavesTheProcess(input)) {
        parseParameters(input);
    }
    parseIni(input);
    parseQuotedText(input);
}
