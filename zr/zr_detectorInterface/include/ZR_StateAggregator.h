#pragma once

#include <array>
#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>

#include "ZR_BaseState.h"
#include "ZR_SharedPtr.h"

namespace ZR {

constexpr int MAX_NUM_BASE_STATES = 100;

/// Owns at most one state of each kind. A kind has the same slot in every aggregator, those that a
/// host makes included. Slots may be handed out from several threads at once; one aggregator is
/// used from one thread at a time, and `dotFile()` too.
class StateAggregator {
public:
    StateAggregator() = default;
    ~StateAggregator();
    StateAggregator(const StateAggregator&) = delete;
    StateAggregator& operator=(const StateAggregator&) = delete;

    static SharedPtr<StateAggregator> newDetectorState();

    /// The state of kind `T`, made on first use. It lives as long as the aggregator.
    template <typename T>
    T& get() {
        std::unique_ptr<BaseState>& state = states_[T::id()];
        if (!state) {
            state = std::make_unique<T>();
        }
        return static_cast<T&>(*state);
    }

    /// Hands out the slot of a new kind; asserts after `MAX_NUM_BASE_STATES` - 1 of them.
    static int getId();
    /// The slot of the kind whose type the compiler writes so (`detail::typeText`), handed out on
    /// the first call with that text. A host and the library share the slots of the kinds that they
    /// both name, so each kind has one slot in every aggregator, also where g++ builds one and
    /// clang the other: their blanks, their names of integer types and of the standard library's
    /// inline namespaces and strings are taken as one. Both take a lock.
    static int getId(const char* typeText);

    /// Gives every state its default value; the objects stay.
    void reset();

    /// Appends this aggregator to `dotFile()` as one node.
    void saveToDot();
    /// Writes a whole dot file of this aggregator, making its directories, and leaves `dotFile()`
    /// alone. Asserts when the file cannot be written; the file is written as `writeFileWhole`
    /// says.
    void saveToDot(const std::string& path);
    /// Shared by all aggregators for `saveToDot()`, and closed unless somebody opens it.
    static std::ofstream& dotFile();

    friend std::ostream& operator<<(std::ostream& out, const StateAggregator& aggregator);

private:
    template <typename Action>
    void forEachState(Action action) const;
    /// This aggregator as one node of a dot graph.
    std::string dotNode();

    /// Hands out the next slot; the caller holds the lock of the slots.
    static int nextId();

    static std::atomic<int> numBaseStates_;
    static std::ofstream dotFile_;

    std::array<std::unique_ptr<BaseState>, MAX_NUM_BASE_STATES> states_;
};

}  // namespace ZR
