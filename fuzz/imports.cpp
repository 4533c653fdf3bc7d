// Option files, imported by a parameter text and by `CommandLineParser::import`. The input is up to
// three files, "a", "b" and "c", parted by zero bytes; they may import each other, a pipe "p" that
// nothing writes to, and a few devices. They are read in a temporary folder that is the working
// directory meanwhile, so a finding is written there unless libFuzzer's -artifact_prefix is
// absolute, as scripts/fuzz.sh makes it.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Fuzzing.h"
#include "ZR_CommandLineParser.h"

namespace {

constexpr const char* FILE_NAMES[] = {"a", "b", "c"};
/// Reading it would wait for ever.
constexpr const char* PIPE_NAME = "p";
/// What an input may name beside the files in its folder. None of them can hold "-h" or "--help",
/// which would end the process, as a file that others write could: so not standard input, which
/// may be a file.
const std::string OTHER_FILES[] = {"/dev/null", "/dev/zero", "/dev/full", "/dev/urandom",
                                   "/proc/self/status"};

/// Where the input's files are written; the working directory while they are read.
class FileFolder {
public:
    FileFolder() : previous_(std::filesystem::current_path()) {
        std::string name = std::filesystem::temp_directory_path() / "korvex-imports-XXXXXX";
        require(mkdtemp(name.data()) != nullptr, "the temporary directory takes a folder");
        path_ = name;
        std::filesystem::current_path(path_);
        require(mkfifo(PIPE_NAME, S_IRUSR | S_IWUSR) == 0, "the temporary folder takes a pipe");
    }
    ~FileFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    FileFolder(const FileFolder&) = delete;
    FileFolder& operator=(const FileFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

/// The last file takes the rest of the input, zero bytes included.
std::vector<std::string> filesOf(const std::string& input) {
    std::vector<std::string> files;
    size_t start = 0;
    for (size_t i = 0; i + 1 < std::size(FILE_NAMES); ++i) {
        const size_t end = input.find('\0', start);
        if (end == std::string::npos) {
            break;
        }
        files.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    files.push_back(input.substr(start));
    return files;
}

/// True when every word with a "/" is one of `OTHER_FILES`.
bool namesOnlyHarmlessFiles(const std::string& text) {
    constexpr const char* DELIMITERS = " \t\n\r\v\f\"={}";
    for (size_t start = text.find_first_not_of(DELIMITERS); start != std::string::npos;) {
        const size_t end = std::min(text.find_first_of(DELIMITERS, start), text.size());
        const std::string word = text.substr(start, end - start);
        const bool isOther = std::find(std::begin(OTHER_FILES), std::end(OTHER_FILES), word) !=
                             std::end(OTHER_FILES);
        if (word.find('/') != std::string::npos && !isOther) {
            return false;
        }
        start = text.find_first_not_of(DELIMITERS, end);
    }
    return true;
}

void parseWith(const char* text, const std::string& fileName) {
    using Type = ZR::CommandLineParser::ValueType;
    ZR::CommandLineParser parser;
    parser.add("-f", "--flag", "", false, Type::FLAG, "");
    parser.add("-s", "--size", "Size(320, 240)", false, Type::STRING, "");
    parser.add("-n", "--number", "", false, Type::INT, "");
    accepts([&] { parser.parse(std::string(text) + fileName); });
    accepts([&] { parser.import(fileName); });
    parser.getArgsString();
}

}  // namespace

void fuzz(const std::string& input) {
    if (asksForHelp(input) || !namesOnlyHarmlessFiles(input)) {
        return;
    }
    const FileFolder folder;
    const std::vector<std::string> files = filesOf(input);
    for (size_t i = 0; i < files.size(); ++i) {
        std::ofstream(FILE_NAMES[i], std::ios::binary) << files[i];
    }
    parseWith("-n 1 --import=", FILE_NAMES[0]);
    parseWith("-s x -i ", FILE_NAMES[0]);
}
