#include "ZR_StateAggregator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "ZR_Assert.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

/// Guards the handing out of slots. Constant-initialised, so that kinds can be named while the
/// library's statics are built.
std::mutex slotsLock;

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The text without blanks, but one between two words: g++ writes "std::vector<int> >" and
/// "const int*" where clang writes "std::vector<int>>" and "const int *".
std::string withoutBlanks(const std::string& text) {
    std::string joined;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ' ') {
            joined += text[at];
            continue;
        }
        const size_t next = text.find_first_not_of(' ', at);
        if (next != std::string::npos && !joined.empty() && isWordCharacter(joined.back()) &&
            isWordCharacter(text[next])) {
            joined += ' ';
        }
        at = next == std::string::npos ? text.size() : next - 1;
    }
    return joined;
}

using Spellings = std::pair<const char*, const char*>;

/// The inline namespaces of the standard libraries, which clang leaves out.
constexpr Spellings INLINE_NAMESPACES[] = {
    {"std::__cxx11::", "std::"},
    {"std::__1::", "std::"},
    {"std::__ndk1::", "std::"},
};

/// Words that the two compilers spell differently, in clang's spelling, the longest first; libc++
/// writes the strings by their aliases.
constexpr Spellings CLANG_WORDS[] = {
    {"long long unsigned int", "unsigned long long"},
    {"long unsigned int", "unsigned long"},
    {"short unsigned int", "unsigned short"},
    {"long long int", "long long"},
    {"long int", "long"},
    {"short int", "short"},
    {"__int128 unsigned", "unsigned __int128"},
    {"std::basic_string<char>", "std::string"},
    {"std::basic_string<wchar_t>", "std::wstring"},
    {"std::basic_string<char16_t>", "std::u16string"},
    {"std::basic_string<char32_t>", "std::u32string"},
};

/// Whether `word` stands at `at` of `text` and is no part of a longer word, nor of a name in a
/// namespace: "Host::std::basic_string<char>" is no standard string.
bool standsAt(const std::string& text, size_t at, const std::string& word) {
    const size_t end = at + word.size();
    const bool isAfterName = at > 0 && (isWordCharacter(text[at - 1]) || text[at - 1] == ':');
    return text.compare(at, word.size(), word) == 0 &&
           (!isAfterName || !isWordCharacter(word.front())) &&
           (end == text.size() || !isWordCharacter(text[end]) || !isWordCharacter(word.back()));
}

template <size_t N>
std::string respell(const std::string& text, const Spellings (&spellings)[N]) {
    std::string respelt;
    for (size_t at = 0; at < text.size();) {
        const Spellings* found = std::find_if(
            std::begin(spellings), std::end(spellings),
            [&](const Spellings& spelling) { return standsAt(text, at, spelling.first); });
        if (found == std::end(spellings)) {
            respelt += text[at++];
        } else {
            respelt += found->second;
            at += std::strlen(found->first);
        }
    }
    return respelt;
}

/// A type's text as clang writes it, from the text of either compiler: the slot of a kind is the
/// same in a host that one builds and a library that the other builds.
std::string commonTypeText(const std::string& text) {
    return respell(respell(withoutBlanks(text), INLINE_NAMESPACES), CLANG_WORDS);
}

}  // namespace

std::atomic<int> StateAggregator::numBaseStates_{0};
std::ofstream StateAggregator::dotFile_;

template <typename Action>
void StateAggregator::forEachState(Action action) const {
    const int count = numBaseStates_.load(std::memory_order_acquire);
    for (int id = 0; id < count; ++id) {
        if (states_[id]) {
            action(*states_[id]);
        }
    }
}

StateAggregator::~StateAggregator() {
    // In slot order; the array would go backwards.
    for (std::unique_ptr<BaseState>& state : states_) {
        state.reset();
    }
}

SharedPtr<StateAggregator> StateAggregator::newDetectorState() {
    return new StateAggregator();
}

int StateAggregator::nextId() {
    ZR_ASSERT_LT(numBaseStates_ + 1, MAX_NUM_BASE_STATES,
                 "Exceeded limit of MAX_NUM_BASE_STATES. Consider increase or search for bug");
    return numBaseStates_++;
}

int StateAggregator::getId() {
    const std::lock_guard<std::mutex> lock(slotsLock);
    return nextId();
}

int StateAggregator::getId(const char* typeText) {
    ZR_ASSERT_NOT_NULL(typeText);
    const std::lock_guard<std::mutex> lock(slotsLock);
    static std::map<std::string, int> ids;
    const std::string text = commonTypeText(typeText);
    const auto found = ids.find(text);
    if (found != ids.end()) {
        return found->second;
    }
    const int id = nextId();
    ids.emplace(text, id);
    return id;
}

void StateAggregator::reset() {
    forEachState([](BaseState& state) { state.reset(); });
}

std::string StateAggregator::dotNode() {
    std::ostringstream node;
    node << '"' << static_cast<const void*>(this) << '"'
         << "[shape=plaintext label = <<table border=\"0\" cellspacing=\"0\">";
    forEachState([&](BaseState& state) { state.saveToDot(node, this); });
    node << "</table>>]\n";
    return node.str();
}

void StateAggregator::saveToDot() {
    dotFile_ << dotNode();
}

void StateAggregator::saveToDot(const std::string& path) {
    createParentDirectories(path);
    const std::string node = dotNode();
    const std::string error = writeFileWhole(path, [&](std::ostream& file) {
        file << "digraph {\n"
             << "rankdir=LR\n"
             << "node[fontname=\"monospace\"]\n"
             << node << "}\n\n";
    });
    ZR_ASSERT(error.empty(), error);
}

std::ofstream& StateAggregator::dotFile() {
    return dotFile_;
}

std::ostream& operator<<(std::ostream& out, const StateAggregator& aggregator) {
    out << "StateAggregator(";
    const char* separator = "";
    aggregator.forEachState([&](const BaseState& state) {
        out << separator << state;
        separator = ", ";
    });
    return out << ")";
}

}  // namespace ZR
