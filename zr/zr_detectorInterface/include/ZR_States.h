#pragma once

#include <ostream>
#include <typeinfo>

#include "ZR_BaseState.h"
#include "ZR_StateAggregator.h"
#include "ZR_Stream.h"

// A kind of state is a value type and a tag:
//
//     ZR_STATE_TAG(SpeedState);
//     using SpeedState = NumericState<float, _SpeedState>;
//
// A kind finds its slot by the name of its type, so a program that includes this header is built
// with RTTI, and two kinds of one name (a tag local to a function, say) share a slot.

/// Defines the tag `_Name` of the state that prints as `Name`.
#define ZR_STATE_TAG(Name)                         \
    struct _##Name {                               \
        static constexpr const char* NAME = #Name; \
    }

namespace ZR {

/// A state that is a `T`, and can be used wherever one is expected.
template <typename T, typename Tag>
class InheritedState : public BaseState, public T {
public:
    InheritedState() = default;
    InheritedState(const T& value) : T(value) {}

    InheritedState& operator=(const T& value) {
        T::operator=(value);
        return *this;
    }

    static int id() {
        static const int id = StateAggregator::getId(typeid(InheritedState).name());
        return id;
    }

    void reset() override { T::operator=(T()); }

    void print(std::ostream& out) const override {
        out << Tag::NAME << "(" << static_cast<const T&>(*this) << ")";
    }
};

/// Chooses the state's text form over that of `T`.
template <typename T, typename Tag>
std::ostream& operator<<(std::ostream& out, const InheritedState<T, Tag>& state) {
    return out << static_cast<const BaseState&>(state);
}

/// A state that holds one number.
template <typename T, typename Tag>
class NumericState : public BaseState {
public:
    NumericState& operator=(T value) {
        value_ = value;
        return *this;
    }
    operator T() const { return value_; }

    static int id() {
        static const int id = StateAggregator::getId(typeid(NumericState).name());
        return id;
    }

    void reset() override { value_ = 0; }
    void print(std::ostream& out) const override { out << Tag::NAME << "(" << value_ << ")"; }

private:
    T value_ = 0;
};

}  // namespace ZR
