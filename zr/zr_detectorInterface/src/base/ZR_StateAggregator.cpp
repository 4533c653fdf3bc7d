#include "ZR_StateAggregator.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "ZR_Assert.h"
#include "ZR_FileUtils.h"

namespace ZR {
namespace {

/// Guards the handing out of slots. Constant-initialised, so that kinds can be named while the
/// library's statics are built.
std::mutex slotsLock;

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
    const auto found = ids.find(typeText);
    if (found != ids.end()) {
        return found->second;
    }
    const int id = nextId();
    ids.emplace(typeText, id);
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
