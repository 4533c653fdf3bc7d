#pragma once

#include <string>

#include "ZR_Log.h"

// The library's one error channel. A failed check logs its message and throws the `const char*`
// "assertion". Checks stay on in every build; one that passes costs only its condition.
// An explanation is a stream expression: ZR_ASSERT(n > 0, "bad count " << n).

namespace ZR {

inline std::string backTrace() {
    return "Backtrace is implemented only for linux";
}

namespace detail {

/// Whether an operation would read what it writes: the same object, unless an overload knows how
/// such objects share memory.
template <typename Source, typename Target>
bool overlaps(const Source& source, const Target& target) {
    return static_cast<const void*>(&source) == static_cast<const void*>(&target);
}

[[noreturn, gnu::cold]] void failAssertion(const char* heading, const char* file, int line,
                                           const char* function, const Message& explanation);

}  // namespace detail
}  // namespace ZR

/// Checks `condition` but shows the literal `conditionText` in the message.
#define ZR_ASSERT_AS(condition, conditionText, explanation)                                   \
    do {                                                                                      \
        if (__builtin_expect(!(condition), 0)) {                                              \
            ::ZR::detail::Message zrMessage;                                                  \
            zrMessage.stream() << explanation;                                                \
            ::ZR::detail::failAssertion("Assertion `" conditionText "` failed in ", __FILE__, \
                                        __LINE__, __FUNCTION__, zrMessage);                   \
        }                                                                                     \
    } while (false)

#define ZR_ASSERT(condition, explanation) ZR_ASSERT_AS(condition, #condition, explanation)

#define ZR_DETAIL_COMPARE(a, aText, relation, opposite, b, bText, ...)    \
    ZR_ASSERT_AS((a)relation(b), "(" aText ") " #relation " (" bText ")", \
                 (a) << " " #opposite " " << (b) << "\n" __VA_OPT__(<< __VA_ARGS__ << "\n"))

/// Comparisons, with an optional explanation as the third argument. On failure the operands are
/// evaluated a second time, to be shown.
#define ZR_ASSERT_EQ(a, b, ...) ZR_DETAIL_COMPARE(a, #a, ==, !=, b, #b, __VA_ARGS__)
#define ZR_ASSERT_NE(a, b, ...) ZR_DETAIL_COMPARE(a, #a, !=, ==, b, #b, __VA_ARGS__)
#define ZR_ASSERT_LT(a, b, ...) ZR_DETAIL_COMPARE(a, #a, <, >=, b, #b, __VA_ARGS__)
#define ZR_ASSERT_LE(a, b, ...) ZR_DETAIL_COMPARE(a, #a, <=, >, b, #b, __VA_ARGS__)
#define ZR_ASSERT_GT(a, b, ...) ZR_DETAIL_COMPARE(a, #a, >, <=, b, #b, __VA_ARGS__)
#define ZR_ASSERT_GE(a, b, ...) ZR_DETAIL_COMPARE(a, #a, >=, <, b, #b, __VA_ARGS__)

/// For raw pointers and shared pointers alike.
#define ZR_ASSERT_NOT_NULL(pointer) \
    ZR_ASSERT_AS(pointer, "(" #pointer ")", static_cast<const void*>(nullptr) << " == NULL\n")

#define ZR_ASSERT_CONTAINS(outer, inner)                                       \
    ZR_ASSERT_AS((outer).contains(inner), "(" #outer ").contains(" #inner ")", \
                 (inner) << " is out of " << (outer) << "\n")

// The inline forms of the checks in ZR_Check.h: their messages name the calling function.

#define ZR_CHECK_FOR_CREATION(image) \
    ZR_ASSERT_AS((image).isCreated(), "(" #image ").isCreated()", "image is not created")

#define ZR_CHECK_COLOR_MODE(image, mode)                                                   \
    ZR_ASSERT_AS((image).colorMode() == (mode), "(" #image ").colorMode() == (" #mode ")", \
                 "have " << (image).colorMode() << ", but need " << (mode))

#define ZR_CHECK_SIZE(image, needed)                                                 \
    ZR_ASSERT_AS((image).size() == (needed), "(" #image ").size() == (" #needed ")", \
                 "have " << (image).size() << ", but need " << (needed))

/// For operations that create their target, which would free or overwrite the pixels they are
/// about to read: of the same image, or of a reference to its memory.
#define ZR_CHECK_DISTINCT(source, target)                                              \
    ZR_ASSERT_AS(!::ZR::detail::overlaps(source, target), "&" #source " != &" #target, \
                 "cannot work in place")
