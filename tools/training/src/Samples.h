#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace training {

/// The table indices of many windows, stored feature by feature, which is how boosting reads them.
class Samples {
public:
    Samples(size_t featureCount, size_t capacity)
        : featureCount_(featureCount), capacity_(capacity), indices_(featureCount * capacity) {}

    size_t size() const { return size_; }
    bool isFull() const { return size_ == capacity_; }
    const uint8_t* indicesOf(size_t feature) const { return &indices_[feature * capacity_]; }

    /// Windows `first` to `first + count`, one after the other, as `append` takes them.
    std::vector<uint8_t> windows(size_t first, size_t count) const {
        std::vector<uint8_t> result(count * featureCount_);
        for (size_t feature = 0; feature < featureCount_; ++feature) {
            const uint8_t* source = &indices_[feature * capacity_ + first];
            for (size_t i = 0; i < count; ++i) {
                result[i * featureCount_ + feature] = source[i];
            }
        }
        return result;
    }

    /// Adds as many as fit of the windows that `windows` holds one after the other.
    void append(const std::vector<uint8_t>& windows) {
        constexpr size_t BLOCK = 256;  // Few enough windows to stay in the cache.
        const size_t count = std::min(windows.size() / featureCount_, capacity_ - size_);
        for (size_t first = 0; first < count; first += BLOCK) {
            const size_t last = std::min(first + BLOCK, count);
            for (size_t feature = 0; feature < featureCount_; ++feature) {
                uint8_t* target = &indices_[feature * capacity_ + size_];
                for (size_t i = first; i < last; ++i) {
                    target[i] = windows[i * featureCount_ + feature];
                }
            }
        }
        size_ += count;
    }

private:
    size_t featureCount_;
    size_t capacity_;
    size_t size_ = 0;
    std::vector<uint8_t> indices_;
};

}  // namespace training
