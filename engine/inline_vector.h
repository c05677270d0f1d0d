#pragma once
// A short list of plain values kept inside its owner until it outgrows a few places.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

/// A growable list of trivially copyable values whose first N places live in the object itself; only a longer
/// list takes memory from the heap. Nodes use it for the places of their actions and listeners: nearly every
/// node has none or one, so building and tearing down a scene costs no allocation for them.
template <class T, std::size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved by copying their bytes");
    static_assert(N > 0);

public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    InlineVector(InlineVector&&) = delete;
    InlineVector& operator=(InlineVector&&) = delete;
    ~InlineVector() = default;

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    /// Whether the values have moved to the heap (the list once held more than N).
    [[nodiscard]] bool onHeap() const { return heap_ != nullptr; }

    T* begin() { return data(); }
    T* end() { return data() + size_; }
    [[nodiscard]] const T* begin() const { return data(); }
    [[nodiscard]] const T* end() const { return data() + size_; }

    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    [[nodiscard]] const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    [[nodiscard]] const T& back() const { return data()[size_ - 1]; }

    void push_back(T value) {
        if (size_ == capacity_) {
            grow();
        }
        data()[size_++] = value;
    }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }

private:
    T* data() { return heap_ ? heap_.get() : inline_.data(); }
    [[nodiscard]] const T* data() const { return heap_ ? heap_.get() : inline_.data(); }

    void grow() {
        const std::size_t capacity = capacity_ * 2;
        auto bigger = std::make_unique<T[]>(capacity);
        std::copy(begin(), end(), bigger.get());
        heap_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::size_t size_ = 0;
    std::size_t capacity_ = N;
    std::array<T, N> inline_{};
    std::unique_ptr<T[]> heap_;  // null while the values fit inline
};

}  // namespace engine
