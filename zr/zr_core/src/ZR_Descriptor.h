#pragma once

#include <unistd.h>

#include <cerrno>

namespace ZR {
namespace detail {

/// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    int get() const { return descriptor_; }
    /// Closes it and tells whether everything written reached the file.
    bool close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0 || errno == EINTR;
    }

private:
    int descriptor_;
};

}  // namespace detail
}  // namespace ZR
