#pragma once

#include "Blob.h"

// Arithmetic that more than one kind needs. The callers have checked the sizes.

/// Sets channel k of each item of `output` to bias k plus the product of the first `length` values
/// of the item of `input` with row k of `weights`, which is `length` long.
void multiplyItems(const Blob& input, const Blob& weights, const Blob& bias, int length,
                   Blob& output);

/// The softmax probability of one of `count` scores. Large scores do not overflow.
float softmaxProbability(const float* scores, size_t count, size_t index);
