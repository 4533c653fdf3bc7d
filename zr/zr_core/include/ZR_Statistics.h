#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_Math.h"

// Order statistics. They reorder their vector, and their result is always one of its elements.

namespace ZR {

/// The value of rank `n`. Afterwards it stands at index `n`, with nothing greater before it and
/// nothing smaller after it.
template <typename T>
T nthElement(std::vector<T>& data, int n) {
    const int data_size = static_cast<int>(data.size());
    ZR_ASSERT(n >= 0 && n < data_size, "");

    // Not std::nth_element: this order is the same with every standard library, and a NaN cannot
    // make the scans run away.
    int left = 0;
    int right = data_size - 1;
    while (left < right) {
        const T pivot = data[n];
        int i = left;
        int j = right;
        while (i <= j) {
            while (data[i] < pivot) {
                ++i;
            }
            while (pivot < data[j]) {
                --j;
            }
            if (i <= j) {
                std::swap(data[i++], data[j--]);
            }
        }
        if (j < n) {
            left = i;
        }
        if (n < i) {
            right = j;
        }
    }
    return data[n];
}

/// The element of rank `q` times the size, rounded down and clamped; the greatest for NaN.
template <typename T>
T quantile(std::vector<T>& data, float q) {
    const int arraySize = static_cast<int>(data.size());
    ZR_ASSERT(arraySize > 0, "zero array size");
    if (q <= 0) {
        return nthElement(data, 0);
    }
    // A NaN fails both tests and takes the last rank.
    if (q < 1) {
        const int rank = saturateCast<int>(static_cast<float>(arraySize) * q);
        return nthElement(data, std::min(rank, arraySize - 1));
    }
    return nthElement(data, arraySize - 1);
}

/// Of an even number of elements, the upper of the two in the middle.
template <typename T>
T median(std::vector<T>& array) {
    ZR_ASSERT(array.size() != 0, "Array doesn't exist");
    return quantile(array, 0.5f);
}

}  // namespace ZR
