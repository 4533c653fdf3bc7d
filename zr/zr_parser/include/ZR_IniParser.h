#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace ZR {

/// Lines of `key = value` under `[section]` headers. An entry's full key is "section/key", or the
/// key alone before the first header. Bad lines are reported on standard error.
class IniParser {
public:
    explicit IniParser(char commentChar) : commentChar_(commentChar) {}

    /// Adds the entries up to the first bad line and returns its number; 0 when there is none, -1
    /// when the input cannot be read. Asserts on a value whose closing quote is missing.
    int load(std::istream& in);
    /// Reads only a regular file of at most 1 MiB; another gives -1 and a message on standard
    /// error.
    int load(std::string fileName);

    /// Writes sections and keys in sorted order, and values without quotes unless they begin with a
    /// quote or have blanks or tabs at either end. A key that no line can hold, such as b-c/k of
    /// the section s, is written as k under the header [s/b-c], which loads back as that key. False
    /// on a write error; the file is written as `writeFileWhole` says. Asserts, writing
    /// nothing, on an entry that `load` would not read back: a key or section name that a file
    /// line cannot hold, or a value with "=", a line break or the comment character.
    bool save(std::ostream& out) const;
    bool save(std::string fileName) const;

    std::string getKey(std::string fullKey, std::string defaultValue) const;
    /// Checks neither the key nor the value; `save` does.
    void setKey(std::string fullKey, std::string value);
    bool hasKey(std::string fullKey) const;
    bool hasKey(std::string section, std::string key) const;
    /// Replaces the content of `keys` with all full keys, sorted.
    void getAllKeys(std::vector<std::string>& keys) const;
    void reset();

    /// Splits at the first separator.
    void splitFullKey(const std::string& fullKey, std::string& section, std::string& key) const;
    /// Takes one line without comment and outer blanks. Returns 0, or `lineNumber` if it is bad.
    int parseCurrentLine(const std::string& line, const int& lineNumber, std::string& section);

private:
    char separator_ = '/';
    char commentChar_;
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

/// Cuts `line` at the first comment character, inside quotes too.
void cleanFromComments(std::string& line, char commentChar);
/// Takes the name out of a header line; false when it is no valid name.
bool getSectionName(const std::string& line, std::string& name);

/// Splits at the first "=", trims both sides and unquotes the value. Returns whether they make a
/// valid ini entry; asserts on a missing closing quote.
bool splitKeyValue(const std::string& line, std::string& key, std::string& value);
/// Strips blanks and tabs at both ends.
void trim(std::string& s);
/// At least two characters, and none of blank, tab, "-", "=", "[" and "]".
bool isKeyCorrect(const std::string& key);
/// No "=".
bool isValueCorrect(const std::string& value);

/// Writes an "[error] " line to standard error.
void writeError(std::string message);

}  // namespace ZR
