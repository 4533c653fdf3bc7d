#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZR {

/// The language of all parameter texts: `--long-key=value`, `-s value` and flags, with values in
/// double quotes or braces, "#" comments, and option files named by `-i file` or `--import=file`.
/// It has no escapes. Malformed input asserts; unknown keys are logged and skipped. An option file
/// must be a regular file of at most 1 MiB, and the files of one text 4 MiB and 1024 imports
/// together.
class CommandLineParser {
public:
    /// Selects the word in the usage text and whether a value follows. Any getter reads any key.
    struct ValueType {
        enum Value : int32_t { FLAG, STRING, INT, FLOAT, BOOL };
    };

    struct SingleKeyInfo {
        std::string shortKey;
        std::string longKey;
        uint32_t argumentsCount;
        bool required;
        std::string description;
        std::string defaultValue;
        ValueType::Value type;
    };

    /// Knows "--help" and "--import" from the start.
    CommandLineParser();

    /// Either form may be empty. A text that is taken already keeps its first key.
    void add(const std::string& shortKey, const std::string& longKey,
             const std::string& defaultValue, bool required, ValueType::Value type,
             const std::string& description);
    /// Either form of the key works.
    void setDefaultValue(const std::string& longKey, const std::string& value);

    // Values add up over parses until `reset`. "--help" or "-h" prints the usage and ends the
    // process.
    void parse(const std::string& text);
    /// Skips the program's name.
    void parse(int argc, const char** argv);
    void parse(const std::vector<std::string>& args);
    void import(std::istream& in);
    /// Asserts on a file that is not regular or holds more than 1 MiB.
    void import(const std::string& fileName);

    /// Forgets the values and keeps the keys.
    void reset();

    /// Whether `key` is either form of a registered key that a value must follow.
    bool takesValue(const std::string& key) const;

    // `key` is either form of a registered key. One that is not set gives its default.
    bool isSet(const std::string& key) const;
    std::string getString(const std::string& key) const;
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    /// Accepts true, yes, 1, false, no and 0.
    bool getBool(const std::string& key) const;

    void printUsage(std::ostream& out) const;
    /// The long keys that are set, with their values as stored.
    std::map<std::string, std::string> getArgs() const;
    std::string getArgsString() const;
    /// The tokens of the last parse.
    const std::vector<std::string>& getAllArgs() const { return args_; }
    std::string getAllArgsStr() const;

    /// Stops every parser from logging unknown keys, for the rest of the process's life.
    static void suppressWarnings();

    /// An optional minus sign and at least one digit, with `isFloat` among any number of points.
    static bool isNumeric(std::string value, bool isFloat);
    static bool checkLongKey(const std::string& key);
    static bool checkShortKey(const std::string& key);

    /// Splits at white space, drops comments and applies `fixArgs`.
    static std::vector<std::string> parseStream(std::istream& in);
    /// Joins the tokens of a quoted or braced value with single blanks, then `replaceImport`.
    static std::vector<std::string> fixArgs(const std::vector<std::string>& args);
    /// Puts the tokens of each imported file in place of its option. Asserts on an import cycle and
    /// on a file that cannot be imported.
    static void replaceImport(std::vector<std::string>& args);

private:
    using ArgIterator = std::vector<std::string>::const_iterator;

    void parseBase(const std::vector<std::string>& args);
    bool findRecognizedKey(ArgIterator& arg, const std::vector<std::string>& args,
                           unsigned int& index);
    bool readArguments(unsigned int index, ArgIterator& arg, const std::vector<std::string>& args,
                       unsigned int count);
    void assignLongKey(const std::string& key, const std::string& value);
    void insertArgument(unsigned int index);
    bool isSetAllRequired(std::vector<unsigned int>& missing) const;
    void checkRequiredKeysPresence() const;

    static bool suppressWarnings_;

    std::string header_;
    std::string footer_;
    std::vector<std::string> args_;
    /// Both forms of each key lead to its place in `keysInfo_`.
    std::map<std::string, uint32_t> keyIndex_;
    std::vector<SingleKeyInfo> keysInfo_;
    /// Whether each required key has been given.
    std::map<uint32_t, bool> requiredKeys_;
    std::map<uint32_t, std::string> values_;
    std::vector<std::string> unrecognizedKeys_;
};

uint32_t countChars(const std::string& s, char c);

/// Strips `chars` at both ends, unless there is nothing else, and then one pair of double quotes.
void trim(std::string& s, const std::string& chars);

/// The value without its braces or double quotes and outer white space; asserts when they are open.
std::string getRawValue(const std::string& value);

/// Appends the keys of a parameter text, without their dashes, with their values.
void parseString(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace ZR
