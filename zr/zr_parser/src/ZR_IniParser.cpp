/*
 * Turns text made of `[section]` headers and `key = value` lines into a map of sections, answers
 * lookups by full keys such as `a/name`, and writes the map out again. Loading cuts the comment
 * from a line, trims it, then either switches the current section or stores a pair through
 * `setKey`. Saving applies the same rules backwards and asserts on an entry that would not load
 * back. `isKeyCorrect` and `isValueCorrect` serve both directions, so changing one alters what can
 * be read as well as what can be written.
 */
#include "ZR_IniParser.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "OptionFiles.h"
#include "ZR_Assert.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

constexpr const char* BLANKS = " \t";
constexpr size_t MIN_KEY_LENGTH = 2;
constexpr int READ_ERROR = -1;

bool holdsNoneOf(const std::string& text, const char* characters) {
    return text.find_first_of(characters) == std::string::npos;
}

/// A value as `save` writes it: in quotes where `load` would otherwise drop its outer blanks or
/// take its quotes away.
std::string quotedIfNeeded(const std::string& value) {
    std::string trimmed = value;
    trim(trimmed);
    // The second condition covers a value that itself starts with a quote: `"q"` is written as
    // `""q""`, and `splitKeyValue` takes one quote off each end. An empty value stays bare, since
    // nothing after the '=' loads as empty.
    const bool needsQuotes = trimmed != value || (!value.empty() && value.front() == '"');
    return needsQuotes ? '"' + value + '"' : value;
}

/// Where `save` writes an entry: under the header `header`, none for an empty one, as `key`. A key
/// that no line can hold, such as b-c/kk, goes under the header of its section and the key up to
/// the last separator after which a key can stand, [s/b-c], from which `load` reads the same
/// section and key.
struct Placement {
    std::string header;
    std::string key;
};

Placement placementOf(const std::string& section, const std::string& key, char separator) {
    if (!isKeyCorrect(key)) {
        // Searching from the right gives the longest header. For the key a-b/kk/c in section s,
        // "c" is too short, so the next separator yields the header s/a-b and the key kk/c.
        // Stopping at position 0 also keeps `at - 1` from wrapping.
        for (size_t at = key.rfind(separator); at != std::string::npos && at > 0;
             at = key.rfind(separator, at - 1)) {
            if (isKeyCorrect(key.substr(at + 1))) {
                return {section + separator + key.substr(0, at), key.substr(at + 1)};
            }
        }
    }
    return {section, key};
}

/// Why `load` would not read the entry back as it stands; empty when it would.
std::string whyNotLoadable(const std::string& section, const std::string& key,
                           const std::string& written, char commentChar) {
    const char breaking[] = {'\n', commentChar, '\0'};
    if (!section.empty() && (!holdsNoneOf(section, " \t=[]") || !holdsNoneOf(section, breaking))) {
        return "a section name holds no blank, tab, '=', '[', ']', line break or comment character";
    }
    if (!isKeyCorrect(key) || !holdsNoneOf(key, breaking)) {
        return "a key has two characters or more and no blank, tab, '-', '=', '[', ']', line break "
               "or comment character";
    }
    if (!isValueCorrect(written) || !holdsNoneOf(written, breaking)) {
        return "a value holds no '=', line break or comment character";
    }
    return "";
}

}  // namespace

int IniParser::load(std::istream& in) {
    if (!in) {
        return READ_ERROR;
    }
    // Carried from line to line: a header sets it and the pairs below use it. Empty until the
    // first header.
    std::string section;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        cleanFromComments(line, commentChar_);
        trim(line);
        // The first bad line ends the load, but pairs stored before it stay. Blank and comment
        // lines are counted too, so the number fits the file.
        if (!line.empty() && parseCurrentLine(line, lineNumber, section) != 0) {
            return lineNumber;
        }
    }
    // A normal end of input sets the fail bit as well, so `bad` is what tells a read error from
    // it.
    return in.bad() ? READ_ERROR : 0;
}

int IniParser::load(std::string fileName) {
    std::string text;
    std::string detail;
    if (!readOptionFile(fileName, text, detail)) {
        writeError("Cannot read file '" + fileName + "'" + detail);
        return READ_ERROR;
    }
    std::istringstream file(text);
    return load(file);
}

bool IniParser::save(std::ostream& out) const {
    // All entries before the first byte, so that a refused one leaves the file as it was.
    // Each section's lines under its own header first, then those under headers of their own.
    std::vector<std::map<std::string, std::vector<std::string>>> lines;
    // The empty section sorts first, so its lines come before any header; below one, `load` would
    // put them in that section. One map per section keeps its extra headers next to it.
    for (const auto& [section, entries] : sections_) {
        auto& headers = lines.emplace_back();
        headers[section];
        for (const auto& [key, value] : entries) {
            const Placement placement = placementOf(section, key, separator_);
            const std::string written = quotedIfNeeded(value);
            const std::string why =
                whyNotLoadable(placement.header, placement.key, written, commentChar_);
            ZR_ASSERT(why.empty(), "cannot save the entry '" << section << separator_ << key
                                                             << "' = '" << value
                                                             << "' so that it loads back: " << why);
            headers[placement.header].push_back(placement.key + " = " + written);
        }
    }
    for (const auto& headers : lines) {
        for (const auto& [header, entries] : headers) {
            if (!header.empty() && !entries.empty()) {
                out << "\n[" << header << "]\n";
            }
            for (const std::string& line : entries) {
                out << (header.empty() ? "" : "  ") << line << "\n";
            }
        }
    }
    // Flushing brings out write errors that buffering has held back, before the state is read.
    return !out.flush().fail();
}

bool IniParser::save(std::string fileName) const {
    return writeFileWhole(fileName, [&](std::ostream& file) { save(file); }).empty();
}

std::string IniParser::getKey(std::string fullKey, std::string defaultValue) const {
    std::string section;
    std::string key;
    splitFullKey(fullKey, section, key);
    return hasKey(section, key) ? sections_.at(section).at(key) : defaultValue;
}

void IniParser::setKey(std::string fullKey, std::string value) {
    std::string section;
    std::string key;
    splitFullKey(fullKey, section, key);
    // Makes a new section on demand and replaces an earlier value, so the later of two equal keys
    // counts.
    sections_[section][key] = std::move(value);
}

bool IniParser::hasKey(std::string fullKey) const {
    std::string section;
    std::string key;
    splitFullKey(fullKey, section, key);
    return hasKey(section, key);
}

bool IniParser::hasKey(std::string section, std::string key) const {
    const auto found = sections_.find(section);
    return found != sections_.end() && found->second.count(key) != 0;
}

void IniParser::getAllKeys(std::vector<std::string>& keys) const {
    keys.clear();
    for (const auto& [section, entries] : sections_) {
        const std::string prefix = section.empty() ? "" : section + separator_;
        for (const auto& entry : entries) {
            keys.push_back(prefix + entry.first);
        }
    }
}

void IniParser::reset() {
    sections_.clear();
}

void IniParser::splitFullKey(const std::string& fullKey, std::string& section,
                             std::string& key) const {
    // The first separator splits: a/b/c is the key b/c in section a, while ab and /ab both mean ab
    // in the empty section.
    const size_t position = fullKey.find(separator_);
    const bool hasSection = position != std::string::npos;
    section = hasSection ? fullKey.substr(0, position) : "";
    key = hasSection ? fullKey.substr(position + 1) : fullKey;
}

int IniParser::parseCurrentLine(const std::string& line, const int& lineNumber,
                                std::string& section) {
    if (line[0] == '[') {
        if (!getSectionName(line, section)) {
            writeError("Incorrect section name: '" + line + "'");
            return lineNumber;
        }
        return 0;
    }
    std::string key;
    std::string value;
    if (!splitKeyValue(line, key, value)) {
        writeError("Incorrect 'key-value' pair: '" + line + "'");
        return lineNumber;
    }
    // `setKey` splits the joined text again, so kk under [cam/front-left] becomes the key
    // front-left/kk in cam. With an empty section the text starts with the separator, which keeps
    // a line `a/bb = 1` above all headers from landing in a section a.
    setKey(section + separator_ + key, value);
    return 0;
}

void cleanFromComments(std::string& line, char commentChar) {
    // Quotes do not protect a comment character: the line is cut there too. Without one, `find`
    // gives npos and the whole line stays.
    line = line.substr(0, line.find(commentChar));
}

bool getSectionName(const std::string& line, std::string& name) {
    if (line.empty() || line.back() != ']') {
        return false;
    }
    // A lone '[' has already failed the test for ']', so the length does not wrap.
    name = line.substr(1, line.size() - 2);
    return !name.empty() && holdsNoneOf(name, " \t=[]");
}

bool splitKeyValue(const std::string& line, std::string& key, std::string& value) {
    const size_t position = line.find('=');
    if (position == std::string::npos) {
        writeError("No '=' found in line '" + line + "'");
        return false;
    }
    std::string before = line.substr(0, position);
    std::string after = line.substr(position + 1);
    trim(before);
    trim(after);
    // For an empty value this reads the terminating zero, which std::string allows.
    if (after[0] == '"') {
        after.erase(0, 1);
        ZR_ASSERT_AS(!after.empty() && after.back() == '"', "value[value.size() - 1] == '\"'",
                     "Closing quote is missing in the end of value: " << after);
        after.pop_back();
    }
    key = std::move(before);
    value = std::move(after);
    return isKeyCorrect(key) && isValueCorrect(value);
}

void trim(std::string& s) {
    // In a text of blanks alone the search gives npos, and npos + 1 is 0, so everything is erased.
    s.erase(s.find_last_not_of(BLANKS) + 1);
    s.erase(0, s.find_first_not_of(BLANKS));
}

bool isKeyCorrect(const std::string& key) {
    return key.size() >= MIN_KEY_LENGTH && holdsNoneOf(key, " \t-=[]");
}

bool isValueCorrect(const std::string& value) {
    return holdsNoneOf(value, "=");
}

void writeError(std::string message) {
    std::cerr << "[error] " << message << "\n";
}

}  // namespace ZR
