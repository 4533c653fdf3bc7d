#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <type_traits>
#include <utility>

namespace ZR {

template <typename T>
struct DefaultPtrDeleter {
    void operator()(T* pointer) const { delete pointer; }
};

template <typename T>
struct DefaultArrayDeleter {
    void operator()(T* pointer) const { delete[] pointer; }
};

/// The reference counting behind `SharedPtr` and `SharedArray`. Holders of one object may live in
/// different threads; one holder belongs to one thread at a time.
template <typename T, typename Deleter>
class SharedPtrBase {
public:
    SharedPtrBase() : SharedPtrBase(nullptr, false) {}

    /// Takes over `pointer`, implicitly too. With `owning` false it only wraps it: the object must
    /// then outlive every holder, as a static does.
    SharedPtrBase(T* pointer, bool owning = true)
        : pointer_(pointer), counter_(owning ? newCounter(pointer) : &staticCounter_) {
        ++*counter_;
    }

    SharedPtrBase(const SharedPtrBase& other) : pointer_(other.pointer_), counter_(other.counter_) {
        if (counter_) {
            ++*counter_;
        }
    }

    /// A share of a derived object, whose destructor must be virtual.
    template <typename Derived, typename = std::enable_if_t<std::is_convertible_v<Derived*, T*>>>
    SharedPtrBase(const SharedPtrBase<Derived, DefaultPtrDeleter<Derived>>& other)
        : pointer_(other.pointer_), counter_(other.counter_) {
        if (counter_) {
            ++*counter_;
        }
    }

    SharedPtrBase& operator=(const SharedPtrBase& other) {
        // The new reference first: `other` may live inside the object that is let go.
        SharedPtrBase copy(other);
        std::swap(pointer_, copy.pointer_);
        std::swap(counter_, copy.counter_);
        return *this;
    }

    ~SharedPtrBase() { release(); }

    /// Drops this holder's reference and leaves it null.
    void release() {
        T* const pointer = std::exchange(pointer_, nullptr);
        Counter* const counter = std::exchange(counter_, nullptr);
        if (counter && --*counter == 0) {
            destroy(pointer, counter);
        }
    }

    T* get() const { return pointer_; }
    /// Whether this holder alone keeps the object alive, so that letting go of it frees it.
    bool isUnique() const { return counter_ && counter_ != &staticCounter_ && *counter_ == 1; }
    bool operator!() const { return pointer_ == nullptr; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    template <typename, typename>
    friend class SharedPtrBase;

    using Counter = std::atomic<int32_t>;

    /// Frees `pointer` when there is no memory for its counter.
    static Counter* newCounter(T* pointer) {
        try {
            return new Counter(0);
        } catch (...) {
            Deleter()(pointer);
            throw;
        }
    }

    [[gnu::noinline]] static void destroy(T* pointer, Counter* counter) {
        Deleter()(pointer);
        delete counter;
    }

    /// Shared by all holders that own nothing. It starts at 1 and so never reaches zero.
    static inline Counter staticCounter_{1};

    T* pointer_;
    Counter* counter_;
};

/// A shared owner of one object made with `new`.
template <typename T>
class SharedPtr : public SharedPtrBase<T, DefaultPtrDeleter<T>> {
public:
    using SharedPtrBase<T, DefaultPtrDeleter<T>>::SharedPtrBase;

    T* operator->() const { return this->get(); }
    T& operator*() const { return *this->get(); }
};

/// A shared owner of an array made with `new[]`. It does not know the array's length.
template <typename T>
class SharedArray : public SharedPtrBase<T, DefaultArrayDeleter<T>> {
public:
    using SharedPtrBase<T, DefaultArrayDeleter<T>>::SharedPtrBase;

    T& operator[](ptrdiff_t index) const { return this->get()[index]; }
};

template <typename T>
std::ostream& operator<<(std::ostream& stream, const SharedPtr<T>& pointer) {
    stream << "SharedPtr(";
    if (pointer) {
        stream << *pointer;
    } else {
        stream << "NULL";
    }
    return stream << ")";
}

}  // namespace ZR
