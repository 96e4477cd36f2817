#pragma once

#include <utility>

namespace rollavox {

// Owns a C handle that is a plain value (a file descriptor, an SDL device id) rather than a
// pointer, and gives it back through kRelease exactly once.
template <typename T, T kInvalid, auto kRelease>
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(T value) : value_(value) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : value_(std::exchange(other.value_, kInvalid)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            value_ = std::exchange(other.value_, kInvalid);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T get() const { return value_; }
    bool valid() const { return value_ != kInvalid; }

  private:
    void Reset() {
        if (valid()) {
            kRelease(std::exchange(value_, kInvalid));
        }
    }

    T value_ = kInvalid;
};

}  // namespace rollavox
