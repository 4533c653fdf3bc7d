#pragma once

#include "ZR_Assert.h"

/// What the convolution and the deconvolution demand of their members. A macro, so that a message
/// names the function that checks.
#define NN_CHECK_FILTER_BANK()                                                  \
    do {                                                                        \
        ZR_ASSERT_EQ(filter_.num(), bias_.size());                              \
        ZR_ASSERT(stride_ >= 1, "Stride is not correct, stride = " << stride_); \
    } while (false)
