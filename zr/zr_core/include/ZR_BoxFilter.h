#pragma once

#include <memory>

#include "ZR_Math.h"
#include "ZR_Types.h"

namespace ZR {

/// Writes the mean of every box of `filterC` columns and `filterR` rows of a packed plane to a
/// plane of the same width, the first at row `offsetR` and column `offsetC`. The box must be
/// smaller than the plane. A mean is the truncated product with a rounded reciprocal, so it can be
/// one too low. All calls share one scratch buffer: only one may run at a time.
void applyBoxFilter(uchar* src, int cols, int rows, uchar* dst, int offsetR, int offsetC,
                    int filterC, int filterR);

/// Uninitialised scratch memory that only grows.
template <typename T>
class MemoryBuffAutoRizer {
public:
    explicit MemoryBuffAutoRizer(int capacity) : capacity_(capacity), data_(new T[capacity]) {}

    /// Makes room for `count` elements and half as many again, dropping the old content.
    void reserve(int count) {
        if (count > capacity_) {
            const int capacity = saturateCast<int>(1.5f * static_cast<float>(count));
            data_.reset(new T[capacity]);
            capacity_ = capacity;
        }
    }

    int capacity() const { return capacity_; }
    T* data() { return data_.get(); }

private:
    int capacity_;
    std::unique_ptr<T[]> data_;
};

}  // namespace ZR
