#include "ZR_CommandLineParser.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string_view>

#include "OptionFiles.h"
#include "ZR_Assert.h"
#include "ZR_IniParser.h"

namespace ZR {
namespace {

using Words = std::array<std::string_view, 3>;
constexpr Words TRUE_VALUES = {"true", "yes", "1"};
constexpr Words FALSE_VALUES = {"false", "no", "0"};

constexpr const char* TYPE_NAMES[] = {"", "STRING", "INT", "FLOAT", "BOOL"};
constexpr size_t MIN_LONG_KEY_LENGTH = 4;

bool isOneOf(const std::string& value, const Words& words) {
    return std::find(words.begin(), words.end(), value) != words.end();
}

bool hasEqualsSign(const std::string& token) {
    return token.find('=') != std::string::npos;
}

/// Gives 0 for a text without digits and the nearest limit for an `int` out of range.
template <typename T>
T extractNumber(const std::string& text) {
    // Standard libraries differ on what follows a second point, so they never get to see one.
    const size_t secondPoint = text.find('.', text.find('.') + 1);
    T number = 0;
    std::istringstream(text.substr(0, secondPoint)) >> number;
    return number;
}

std::string tooFewArguments(const CommandLineParser::SingleKeyInfo& key) {
    return "key '" + key.shortKey + "' has less than required count of arguments";
}

void printKey(std::ostream& out, const CommandLineParser::SingleKeyInfo& key) {
    std::string word = key.defaultValue;
    if (word.empty() && static_cast<size_t>(key.type) < std::size(TYPE_NAMES)) {
        word = TYPE_NAMES[key.type];
    }
    const auto form = [&](const std::string& name, const char* separator) {
        return name.empty() || word.empty() ? name : name + separator + word;
    };
    const bool hasBothForms = !key.shortKey.empty() && !key.longKey.empty();
    out << " " << form(key.shortKey, " ") << (hasBothForms ? ", " : "") << form(key.longKey, "=")
        << (key.required ? "    [required]" : "") << "\n";

    std::istringstream description(key.description);
    for (std::string line; std::getline(description, line);) {
        out << "   " << line << "\n";
    }
    out << " \n";
}

}  // namespace

bool CommandLineParser::suppressWarnings_ = false;

CommandLineParser::CommandLineParser() {
    add("-h", "--help", "", false, ValueType::FLAG, "[Parser] Print help");
    add("-i", "--import", "", false, ValueType::STRING,
        "[Parser] Load command line parameters from file");
}

void CommandLineParser::add(const std::string& shortKey, const std::string& longKey,
                            const std::string& defaultValue, bool required, ValueType::Value type,
                            const std::string& description) {
    const auto index = static_cast<uint32_t>(keysInfo_.size());
    const uint32_t argumentsCount = type == ValueType::FLAG ? 0 : 1;
    keysInfo_.push_back(
        {shortKey, longKey, argumentsCount, required, description, defaultValue, type});
    for (const std::string& text : {shortKey, longKey}) {
        if (!text.empty()) {
            keyIndex_.emplace(text, index);
        }
    }
    if (required) {
        requiredKeys_.emplace(index, false);
    }
}

void CommandLineParser::setDefaultValue(const std::string& longKey, const std::string& value) {
    ZR_ASSERT(keyIndex_.find(longKey) != keyIndex_.end(), "key " << longKey << " is not set");
    keysInfo_[keyIndex_[longKey]].defaultValue = value;
}

void CommandLineParser::parse(const std::string& text) {
    std::istringstream stream(text);
    args_ = parseStream(stream);
    parseBase(args_);
}

void CommandLineParser::parse(int argc, const char** argv) {
    parse(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
}

void CommandLineParser::parse(const std::vector<std::string>& args) {
    args_ = fixArgs(args);
    parseBase(args_);
}

void CommandLineParser::import(std::istream& in) {
    parse(parseStream(in));
}

void CommandLineParser::import(const std::string& fileName) {
    std::string text;
    std::string detail;
    const bool isRead = readOptionFile(fileName, text, detail);
    ZR_ASSERT_AS(isRead, "file.is_open()", "Cannot read file '" << fileName << "'" << detail);
    std::istringstream file(text);
    import(file);
}

void CommandLineParser::reset() {
    values_.clear();
    unrecognizedKeys_.clear();
    for (auto& [index, given] : requiredKeys_) {
        given = false;
    }
}

bool CommandLineParser::takesValue(const std::string& key) const {
    const auto found = keyIndex_.find(key);
    return found != keyIndex_.end() && keysInfo_[found->second].argumentsCount > 0;
}

bool CommandLineParser::isSet(const std::string& key) const {
    if (keyIndex_.count(key) == 0) {
        ZR_ASSERT(false, "key '" << key << "' doesn't exists");
    }
    return values_.count(keyIndex_.at(key)) != 0;
}

std::string CommandLineParser::getString(const std::string& key) const {
    ZR_ASSERT(!(keyIndex_.count(key) == 0), "unknown key '" << key << "'");
    const uint32_t index = keyIndex_.at(key);
    return isSet(key) ? getRawValue(values_.at(index)) : keysInfo_[index].defaultValue;
}

int CommandLineParser::getInt(const std::string& key) const {
    const std::string value = getString(key);
    ZR_ASSERT(isNumeric(value, false),
              "value for " << key << ": type of '" << value << "' is not Int");
    return extractNumber<int>(value);
}

float CommandLineParser::getFloat(const std::string& key) const {
    const std::string value = getString(key);
    ZR_ASSERT(isNumeric(value, true),
              "value for " << key << ": type of '" << value << "' is not Float");
    return extractNumber<float>(value);
}

bool CommandLineParser::getBool(const std::string& key) const {
    const std::string value = getString(key);
    if (!isOneOf(value, TRUE_VALUES) && !isOneOf(value, FALSE_VALUES)) {
        ZR_ASSERT(false, "convert error for the key '" << key << "'");
    }
    return isOneOf(value, TRUE_VALUES);
}

void CommandLineParser::printUsage(std::ostream& out) const {
    out << header_ << "\n\n";
    for (const SingleKeyInfo& key : keysInfo_) {
        printKey(out, key);
    }
    out << footer_ << "\n\n";
}

std::map<std::string, std::string> CommandLineParser::getArgs() const {
    std::map<std::string, std::string> args;
    for (const auto& [key, index] : keyIndex_) {
        if (key.find("--") != std::string::npos && isSet(key)) {
            args[key] = values_.at(index);
        }
    }
    return args;
}

std::string CommandLineParser::getArgsString() const {
    std::string text;
    for (const auto& [key, value] : getArgs()) {
        text += key + "=\"" + value + "\" ";
    }
    return text;
}

std::string CommandLineParser::getAllArgsStr() const {
    std::string text;
    for (const std::string& arg : args_) {
        text += arg + " ";
    }
    return text;
}

void CommandLineParser::suppressWarnings() {
    suppressWarnings_ = true;
}

bool CommandLineParser::isNumeric(std::string value, bool isFloat) {
    constexpr const char* DIGITS = "0123456789";
    const size_t start = value[0] == '-' ? 1 : 0;
    const char* const allowed = isFloat ? "0123456789." : DIGITS;
    // A sign or a point alone would read as 0.
    return value.find_first_of(DIGITS, start) != std::string::npos &&
           value.find_first_not_of(allowed, start) == std::string::npos;
}

bool CommandLineParser::checkLongKey(const std::string& key) {
    return key.size() >= MIN_LONG_KEY_LENGTH && key[0] == '-' && key[1] == '-';
}

bool CommandLineParser::checkShortKey(const std::string& key) {
    return key.size() == 2 && key[0] == '-';
}

void CommandLineParser::parseBase(const std::vector<std::string>& args) {
    for (auto arg = args.begin(); arg != args.end();) {
        unsigned int currentKeyIndex = 0;
        if (hasEqualsSign(*arg)) {
            std::string key;
            std::string value;
            splitKeyValue(*arg++, key, value);
            ZR_ASSERT(checkLongKey(key), "'" << key << "' is not a long key");
            assignLongKey(key, value);
        } else if (findRecognizedKey(arg, args, currentKeyIndex)) {
            const SingleKeyInfo& key = keysInfo_[currentKeyIndex];
            const auto argc = static_cast<uint32_t>(args.end() - ++arg);
            ZR_ASSERT(!(argc < keysInfo_[currentKeyIndex].argumentsCount), tooFewArguments(key));
            const bool isArgumentsReadSuccess =
                readArguments(currentKeyIndex, arg, args, key.argumentsCount);
            ZR_ASSERT(isArgumentsReadSuccess, tooFewArguments(key));
        }
    }
    if (isSet("--help")) {
        printUsage(std::cout);
        std::exit(0);
    }
    checkRequiredKeysPresence();
}

/// Skips unknown tokens. True, with the key set, when it stops on a registered one; false at the
/// end and on a token with "=".
bool CommandLineParser::findRecognizedKey(ArgIterator& arg, const std::vector<std::string>& args,
                                          unsigned int& index) {
    for (; arg != args.end() && keyIndex_.count(*arg) == 0; ++arg) {
        if (hasEqualsSign(*arg)) {
            return false;
        }
        if (!suppressWarnings_) {
            ZR_LOG_TEXT("Unrecognized key: " << *arg << "\n");
        }
        unrecognizedKeys_.push_back(*arg);
    }
    if (arg == args.end()) {
        return false;
    }
    index = keyIndex_[*arg];
    ZR_ASSERT(!((keysInfo_[index].longKey == *arg) && (keysInfo_[index].argumentsCount > 0)),
              "'" << *arg << "' is a long key. Please, use '--long-key=value' syntax");
    insertArgument(index);
    return true;
}

/// Moves `arg` past the `count` arguments of a key; false when the list ends or a key comes first.
bool CommandLineParser::readArguments(unsigned int index, ArgIterator& arg,
                                      const std::vector<std::string>& args, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        if (arg == args.end() || keyIndex_.count(*arg) != 0) {
            return false;
        }
        values_[index] = *arg++;
    }
    return true;
}

void CommandLineParser::assignLongKey(const std::string& key, const std::string& value) {
    const auto found = keyIndex_.find(key);
    if (found != keyIndex_.end()) {
        insertArgument(found->second);
        values_[found->second] = value;
    } else if (!suppressWarnings_) {
        ZR_LOG_ERROR("unrecognized key " << key << "\n");
    }
}

void CommandLineParser::insertArgument(unsigned int index) {
    values_.emplace(index, "");
    if (keysInfo_[index].required) {
        requiredKeys_[index] = true;
    }
}

bool CommandLineParser::isSetAllRequired(std::vector<unsigned int>& missing) const {
    missing.clear();
    for (const auto& [index, given] : requiredKeys_) {
        if (!given) {
            missing.push_back(index);
        }
    }
    return missing.empty();
}

void CommandLineParser::checkRequiredKeysPresence() const {
    std::vector<unsigned int> missing;
    if (isSetAllRequired(missing)) {
        return;
    }
    std::string names;
    for (const unsigned int index : missing) {
        for (const std::string& text : {keysInfo_[index].shortKey, keysInfo_[index].longKey}) {
            names += text.empty() ? "" : " '" + text + "'";
        }
    }
    printUsage(std::cerr);
    ZR_ASSERT(false, "some required key(s) missed:" << names);
}

}  // namespace ZR
