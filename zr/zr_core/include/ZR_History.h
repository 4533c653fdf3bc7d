#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ZR_Assert.h"

namespace ZR {

/// The most recent values, up to a fixed capacity. Only `init` allocates.
template <typename T>
class History {
public:
    explicit History(uint32_t capacity = 0) { init(capacity); }

    /// Starts anew, empty. With a capacity of 0 there is no storage, and `add` asserts.
    void init(uint32_t capacity) {
        data_.reset(capacity > 0 ? new T[capacity] : nullptr);
        capacity_ = capacity;
        count_ = 0;
    }

    /// Once the history is full, `value` takes the place of the oldest entry.
    void add(const T& value) {
        ZR_ASSERT(data_, "init not called\n");
        data_[count_++ % capacity_] = value;
    }

    /// The entry of age `number`, 0 being the newest.
    const T& element(uint32_t number) const {
        ZR_ASSERT(data_, "init not called\n");
        ZR_ASSERT(number < size(),
                  "accessing of element out of range : " << number << " >= " << size());
        return data_[(count_ - 1 - number) % capacity_];
    }

    uint32_t size() const { return std::min(count_, capacity_); }

    /// Forgets the entries and keeps the storage.
    void reset() { count_ = 0; }

private:
    uint32_t capacity_ = 0;
    /// Values added since the last reset.
    uint32_t count_ = 0;
    std::unique_ptr<T[]> data_;
};

}  // namespace ZR
