/*
 * Prints a state and turns that text, `Name(value)`, into a table row of a dot file, with the name
 * and the value in a cell each.
 */
#include "ZR_BaseState.h"

#include <ostream>

#include "ZR_Utils.h"

namespace ZR {
namespace {

constexpr const char* LINE_END = "<br align=\"left\"/>";

std::string toHtml(std::string text) {
    // First, or the ampersands of the other two replacements would be escaped again.
    text = replaceString(text, "&", "&amp;");
    text = replaceString(text, "<", "&lt;");
    text = replaceString(text, ">", "&gt;");
    return replaceString(text, "\n", LINE_END);
}

/// The value in `Name(value)`.
std::string valueText(const std::string& text) {
    const size_t opening = text.find('(');
    if (opening == std::string::npos) {
        return "";
    }
    // For `WordState(a b)`: opening is 9 and the size 14, so 3 characters from 10 on.
    return text.substr(opening + 1, text.size() - opening - 2);
}

}  // namespace

void BaseState::saveToDot(std::ostream& out, StateAggregator*) {
    const std::string text = toStr(*this);
    const std::string name = text.substr(0, text.find('('));
    out << "<tr><td border=\"1\">" << toHtml(name) << "</td><td align=\"left\" border=\"1\">"
        << toHtml(valueText(text)) << LINE_END << "</td></tr>\n";
}

std::ostream& operator<<(std::ostream& out, const BaseState& state) {
    state.print(out);
    return out;
}

}  // namespace ZR
