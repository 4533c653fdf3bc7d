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

/// Why an operation that reads `source` cannot write `target`, or null when it can. Objects that
/// own their data conflict only when they are one object; `Image` has overloads that know views.
template <typename Source, typename Target>
const char* inPlaceConflict(const Source& source, const Target& target) {
    const bool same = static_cast<const void*>(&source) == static_cast<const void*>(&target);
    return same ? "is" : nullptr;
}

/// Only an image can lack its pixels; see the overload in ZR_Image.h.
template <typename T>
bool lacksPixels(const T&) {
    return false;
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

/// Refuses an image with an area but no pixels (a header), which an operation cannot read. An
/// image of no area passes.
#define ZR_CHECK_PIXELS(image)                                                  \
    ZR_ASSERT_AS(!::ZR::detail::lacksPixels(image), "!lacksPixels(" #image ")", \
                 #image " has no pixels: " << (image).size() << "\n")

/// For an image that is used as it is: it must be created and, if it has an area, have pixels.
#define ZR_CHECK_FOR_CREATION(image)                                                           \
    do {                                                                                       \
        ZR_ASSERT_AS((image).isCreated(), "(" #image ").isCreated()", "image is not created"); \
        ZR_CHECK_PIXELS(image);                                                                \
    } while (false)

/// The mode, and then that an image of an area has pixels: an operation reads or writes what it
/// asks the mode of.
#define ZR_CHECK_COLOR_MODE(image, mode)                                                       \
    do {                                                                                       \
        ZR_ASSERT_AS((image).colorMode() == (mode), "(" #image ").colorMode() == (" #mode ")", \
                     "have " << (image).colorMode() << ", but need " << (mode));               \
        ZR_CHECK_PIXELS(image);                                                                \
    } while (false)

#define ZR_CHECK_SIZE(image, needed)                                                 \
    ZR_ASSERT_AS((image).size() == (needed), "(" #image ").size() == (" #needed ")", \
                 "have " << (image).size() << ", but need " << (needed))

/// For an operation that reads `source` and writes `target`. With a size and a mode, `target` is
/// first made in them; without, it is written as it is. Refuses one object, pixel bytes that are
/// both read and written, and a reference to pixels that making the target would free. The
/// explanation reads "cannot work in place: source <how> target". First refuses a source that has
/// an area but no pixels, and a target written as it is that has none, even when they are one; a
/// target that is made (a size and a mode given) gets pixels of its own, so it is not asked.
#define ZR_CHECK_DISTINCT(source, target, ...)                                                \
    do {                                                                                      \
        ZR_CHECK_PIXELS(source);                                                              \
        __VA_OPT__(if (false))                                                                \
        ZR_CHECK_PIXELS(target);                                                              \
        const char* const zrConflict =                                                        \
            ::ZR::detail::inPlaceConflict(source, target __VA_OPT__(, ) __VA_ARGS__);         \
        ZR_ASSERT_AS(!zrConflict, "distinct(" #source ", " #target ")",                       \
                     "cannot work in place: " #source " " << zrConflict << " " #target "\n"); \
    } while (false)
