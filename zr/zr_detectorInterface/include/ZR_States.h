#pragma once

#include <ostream>
#include <string>

#include "ZR_BaseState.h"
#include "ZR_StateAggregator.h"
#include "ZR_Stream.h"

// A kind of state is a value type and a tag:
//
//     ZR_STATE_TAG(SpeedState);
//     using SpeedState = NumericState<float, _SpeedState>;
//
// A kind finds its slot by the compiler's text of its type, which needs no RTTI, so a host and the
// library share the slots of the kinds that they both name, whether g++ or clang builds either. A
// kind whose tag or value type is in an unnamed namespace cannot be named by another file: it gets
// a slot of its own, shared with no namesake. Kinds are told apart by that text, in which g++
// writes a class local to a function by the function's name and its own, and clang by its own
// alone: give such value types names that no other class of the program has. The two compilers
// write a few things apart, which a kind that both builds share must not hold: an inline namespace
// of one's own, and a template argument that is a character, a pointer or of `auto` type (g++
// writes the last by its value alone: tags that differ only in its type share a slot there).
//
// Threads: a kind may be named for the first time from any number of threads at once; that first
// naming takes a lock, and after it `StateAggregator::get` is one index into a table. One
// aggregator is still used from one thread at a time.

/// Defines the tag `_Name` of the state that prints as `Name`.
#define ZR_STATE_TAG(Name)                         \
    struct _##Name {                               \
        static constexpr const char* NAME = #Name; \
    }

namespace ZR {
namespace detail {

/// The compiler's signature of this function names `T`.
template <typename T>
const char* signatureNaming() {
    return __PRETTY_FUNCTION__;
}

/// The type that a signature of `signatureNaming` names, such as "ZR::_LocationState". g++ writes
/// "... [with T = type]" and clang "... [T = type]".
inline std::string namedType(const std::string& signature) {
    const std::string key = "T = ";
    const size_t start = signature.find(key);
    const size_t end = signature.rfind(']');
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return signature;
    }
    return signature.substr(start + key.size(), end - start - key.size());
}

/// The compiler's text of `T`: the same in every module that one compiler builds.
template <typename T>
std::string typeText() {
    return namedType(signatureNaming<T>());
}

/// Whether a kind's type cannot be named outside one file: its text shows a type of an unnamed
/// namespace, a lambda or an unnamed class, as g++ and clang write them. (A tag, which has a
/// static member, cannot be local to a function.)
template <typename Kind>
bool isLocalKind() {
    const std::string text = typeText<Kind>();
    for (const char* marker :
         {"{anonymous}", "(anonymous", "<lambda", "(lambda", "<unnamed", "(unnamed"}) {
        if (text.find(marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The slot of a kind, shared with every module that names the same type.
template <typename Kind>
int slotOfKind() {
    if (isLocalKind<Kind>()) {
        return StateAggregator::getId();
    }
    return StateAggregator::getId(typeText<Kind>().c_str());
}

}  // namespace detail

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
        static const int id = detail::slotOfKind<InheritedState>();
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
        static const int id = detail::slotOfKind<NumericState>();
        return id;
    }

    void reset() override { value_ = 0; }
    void print(std::ostream& out) const override { out << Tag::NAME << "(" << value_ << ")"; }

private:
    T value_ = 0;
};

}  // namespace ZR
