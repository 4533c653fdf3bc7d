/*
 * Holds a file descriptor with a single owner: it can be moved but not copied, and -1 marks an
 * empty holder.
 */
#pragma once

#include <unistd.h>

#include <cerrno>

namespace ZR {
namespace detail {

/// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.descriptor_) {
        // Without this, both objects would close the same descriptor.
        other.descriptor_ = -1;
    }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            descriptor_ = other.descriptor_;
            other.descriptor_ = -1;
        }
        return *this;
    }
    ~Descriptor() { reset(); }

    int get() const { return descriptor_; }
    /// Closes it and tells whether everything written reached the file.
    bool close() {
        const int descriptor = descriptor_;
        // Cleared before closing, so the destructor cannot close the number again even after a
        // failure.
        descriptor_ = -1;
        // An interrupted close counts as success; an empty holder gives false.
        return ::close(descriptor) == 0 || errno == EINTR;
    }

private:
    void reset() {
        // Errors are dropped here, so call `close` to learn of a failed write.
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = -1;
    }

    int descriptor_;
};

}  // namespace detail
}  // namespace ZR
