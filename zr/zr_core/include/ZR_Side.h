#pragma once

#include <ostream>

namespace ZR {

/// Handedness as a bit mask: a side matches an accepted one when they share a bit.
struct Side {
    enum Value : int { NONE = 0, RIGHT = 1, LEFT = 2, BOTH = RIGHT | LEFT };

    static constexpr const char* NAMES[] = {"NONE", "RIGHT", "LEFT", "BOTH"};
};

/// Writes the side's name.
inline std::ostream& operator<<(std::ostream& stream, Side::Value side) {
    return stream << Side::NAMES[side & Side::BOTH];
}

}  // namespace ZR
