#include <algorithm>
#include <limits>
#include <sstream>

#include "OptionFiles.h"
#include "ZR_Assert.h"
#include "ZR_CommandLineParser.h"
#include "ZR_IniParser.h"

namespace ZR {
namespace {

using Tokens = std::vector<std::string>;

constexpr int MAX_IMPORT_DEPTH = 32;
/// A file may import another several times, so depth alone does not bound what a text reads.
constexpr int64_t MAX_IMPORTED_BYTES = 4 * MAX_OPTION_FILE_BYTES;
/// Nor the time it takes: small files that each import the next twice make a million imports
/// within the bytes above.
constexpr int MAX_IMPORTED_FILES = 1024;

/// Counts the option files that this thread is inside of, and the files and bytes that they and
/// the files before them have brought to the text being read.
class ImportLevel {
public:
    /// The outermost text starts the counts afresh.
    static void startText() {
        if (depth_ == 0) {
            files_ = 0;
            bytes_ = 0;
        }
    }

    explicit ImportLevel(const std::string& fileName) {
        ZR_ASSERT(depth_ < MAX_IMPORT_DEPTH, "imports are nested too deeply at " << fileName);
        ZR_ASSERT(files_ < MAX_IMPORTED_FILES, "one text imports more than " << MAX_IMPORTED_FILES
                                                                             << " files, with "
                                                                             << fileName);
        ++depth_;
        ++files_;
    }
    ~ImportLevel() { --depth_; }

    static void count(const std::string& fileName, size_t bytes) {
        bytes_ += static_cast<int64_t>(bytes);
        ZR_ASSERT(bytes_ <= MAX_IMPORTED_BYTES, "the files that one text imports hold more than "
                                                    << MAX_IMPORTED_BYTES << " bytes, with "
                                                    << fileName);
    }

private:
    static inline thread_local int depth_ = 0;
    static inline thread_local int files_ = 0;
    static inline thread_local int64_t bytes_ = 0;
};

/// The tokens of an option file, its own imports spliced in.
Tokens importedTokens(const std::string& fileName) {
    const ImportLevel level(fileName);
    std::string text;
    std::string detail;
    const bool isRead = readOptionFile(fileName, text, detail);
    // The condition's text is the one that logs have always shown for this failure.
    ZR_ASSERT_AS(isRead, "file.is_open()", "can't open file " << fileName << detail);
    ImportLevel::count(fileName, text.size());
    std::istringstream file(text);
    Tokens imported = CommandLineParser::parseStream(file);
    CommandLineParser::replaceImport(imported);
    return imported;
}

/// Appends tokens after `index` to `arg` until its quotes are paired and it ends with one.
void absorbQuoted(const Tokens& args, size_t& index, std::string& arg) {
    uint32_t quotes = countChars(arg, '"');
    while ((quotes % 2 != 0 || arg.back() != '"') && index + 1 < args.size()) {
        arg += " " + args[++index];
        quotes += countChars(args[index], '"');
    }
}

/// Braces are not counted: the first token that ends with one closes the value.
void absorbBraced(const Tokens& args, size_t& index, std::string& arg) {
    while (arg.back() != '}' && index + 1 < args.size()) {
        arg += " " + args[++index];
    }
}

bool hasImportKey(const std::string& token) {
    std::string key = token.substr(0, token.find('='));
    trim(key);
    return key == "--import";
}

/// A lone character loses itself.
std::string withoutEnds(const std::string& text) {
    return text.size() < 2 ? "" : text.substr(1, text.size() - 2);
}

}  // namespace

Tokens CommandLineParser::parseStream(std::istream& in) {
    Tokens tokens;
    for (std::string token; in >> token;) {
        if (token[0] == '#') {
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        } else {
            tokens.push_back(token);
        }
    }
    return fixArgs(tokens);
}

Tokens CommandLineParser::fixArgs(const Tokens& args) {
    Tokens joined;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        ZR_ASSERT(arg != "", "empty arg");
        if (countChars(arg, '"') > 0) {
            absorbQuoted(args, i, arg);
            ZR_ASSERT(arg[arg.size() - 1] == '"', "Closing '\"' isn't found: " << arg);
        } else if (countChars(arg, '{') > 0) {
            absorbBraced(args, i, arg);
            ZR_ASSERT(arg[arg.size() - 1] == '}', "Closing } isn't found: " << arg);
        }
        joined.push_back(std::move(arg));
    }
    replaceImport(joined);
    return joined;
}

void CommandLineParser::replaceImport(Tokens& args) {
    ImportLevel::startText();
    Tokens spliced;
    for (auto it = args.begin(); it != args.end(); ++it) {
        std::string fileName;
        if (*it == "-i") {
            ++it;
            ZR_ASSERT(it != args.end(), "no argument to -i");
            fileName = *it;
        } else if (hasImportKey(*it)) {
            std::string key;
            splitKeyValue(*it, key, fileName);
        }
        if (fileName.empty()) {
            spliced.push_back(*it);
            continue;
        }
        const Tokens imported = importedTokens(fileName);
        spliced.insert(spliced.end(), imported.begin(), imported.end());
    }
    args = std::move(spliced);
}

uint32_t countChars(const std::string& s, char c) {
    return static_cast<uint32_t>(std::count(s.begin(), s.end(), c));
}

void trim(std::string& s, const std::string& chars) {
    const size_t first = s.find_first_not_of(chars);
    if (first != std::string::npos) {
        s = s.substr(first, s.find_last_not_of(chars) - first + 1);
    }
    if (!s.empty() && s.front() == '"' && s.back() == '"') {
        s = withoutEnds(s);
    }
}

std::string getRawValue(const std::string& value) {
    std::string raw = value;
    if (value[0] == '{') {
        ZR_ASSERT(value[value.size() - 1] == '}', "no closing } in " << value);
        raw = withoutEnds(value);
    } else if (value[0] == '"') {
        ZR_ASSERT(value[value.size() - 1] == '"', "no closing \" in " << value);
        raw = withoutEnds(value);
    }
    trim(raw, " \t\n");
    return raw;
}

void parseString(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs) {
    std::istringstream stream(text);
    const Tokens args = CommandLineParser::parseStream(stream);
    auto extended = pairs;
    for (size_t i = 0; i < args.size(); ++i) {
        ZR_ASSERT_EQ(args[i][0], '-', "cannot find key in " << args[i]);
        const std::string& token = args[i];
        if (token[1] == '-') {
            const size_t equals = token.find('=');
            const std::string value = equals == std::string::npos ? "" : token.substr(equals + 1);
            extended.emplace_back(token.substr(0, equals).substr(2), getRawValue(value));
        } else {
            const bool hasValue = i + 1 < args.size() && args[i + 1][0] != '-';
            extended.emplace_back(token.substr(1, 1), hasValue ? getRawValue(args[++i]) : "");
        }
    }
    pairs = std::move(extended);
}

}  // namespace ZR
