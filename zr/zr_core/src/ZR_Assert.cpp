/*
 * Logs a failed assertion with its place and explanation, then a backtrace, and throws a string
 * literal, which handlers for `std::exception` do not catch.
 */
#include "ZR_Assert.h"

namespace ZR::detail {

void failAssertion(const char* heading, const char* file, int line, const char* function,
                   const Message& explanation) {
    ZR_LOG_ERROR(heading << file << " line " << line << ", function " << function << ":    \n"
                         << explanation.text() << "\n");
    ZR_LOG_ERROR(backTrace());
    throw "assertion";
}

}  // namespace ZR::detail
