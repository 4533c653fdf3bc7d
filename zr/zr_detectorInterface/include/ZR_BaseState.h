#pragma once

#include <iosfwd>

namespace ZR {

class StateAggregator;

/// One named per-frame value that detectors pass to each other through a `StateAggregator`.
class BaseState {
public:
    virtual ~BaseState() = default;

    /// Back to the default value.
    virtual void reset() = 0;
    /// Writes `Name(value)`.
    virtual void print(std::ostream& out) const = 0;
    /// Writes the name and the value as one row of a dot graph's HTML table.
    virtual void saveToDot(std::ostream& out, StateAggregator* aggregator);
};

std::ostream& operator<<(std::ostream& out, const BaseState& state);

}  // namespace ZR
