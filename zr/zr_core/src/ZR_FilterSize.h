#pragma once

#include "ZR_Assert.h"

/// For the side of a square window, in a variable called `size`.
#define ZR_CHECK_FILTER_SIZE()                                       \
    do {                                                             \
        ZR_ASSERT(size >= 1, "Filter's dimension must be positive"); \
        ZR_ASSERT(size % 2 == 1, "Filter's dimension must be odd");  \
    } while (false)
