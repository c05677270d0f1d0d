#pragma once
// One intrusive reference count for every engine object (nodes, actions, listeners, textures).
// A parent owns its children through Ref<Node>; plain pointers are non-owning references.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

/// Base of every reference-counted engine object. Starts at count 0; the first Ref takes ownership.
/// The destructor is virtual because release() deletes through this base, and protected so that only
/// release() deletes through it. The guideline's choice (public and virtual, or protected and non-virtual)
/// does not fit an object that deletes itself.
class RefCounted {  // NOLINT(cppcoreguidelines-virtual-class-destructor): see above
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    RefCounted(RefCounted&&) = delete;
    RefCounted& operator=(RefCounted&&) = delete;

    void retain() const noexcept { ++refs_; }
    void release() const noexcept {
        if (--refs_ == 0) {
            delete this;  // NOLINT(cppcoreguidelines-owning-memory): the one place objects die
        }
    }
    [[nodiscard]] int referenceCount() const noexcept { return refs_; }

protected:
    virtual ~RefCounted() = default;

private:
    mutable int refs_ = 0;
};

// The static analyser does not follow the intrusive count: after any call it cannot see into, it guesses
// the count, so a release may "free" an object others still hold (later uses through a Ref look like use
// after free) or "keep" one whose last Ref just went (a leak). Those reports are suppressed for the members
// of Ref only; uses of raw pointers elsewhere are still checked.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDelete,clang-analyzer-cplusplus.NewDeleteLeaks)

/// An owning, counted reference to a RefCounted object (null allowed).
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
    explicit Ref(T* p) noexcept : p_(p) {
        if (p_ != nullptr) {
            p_->retain();
        }
    }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    /// From a reference to a derived class only; a downcast must be spelled out with a cast of the pointer.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
    noexcept : Ref(static_cast<T*>(o.get())) {}  // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& o)
    noexcept : p_(static_cast<T*>(o.detach())) {}  // NOLINT(google-explicit-constructor)
    ~Ref() { reset(); }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() noexcept {
        if (T* old = std::exchange(p_, nullptr)) {
            old->release();
        }
    }
    /// Gives up ownership without releasing (used for moves between Ref types).
    T* detach() noexcept { return std::exchange(p_, nullptr); }

    [[nodiscard]] T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool operator==(const Ref& o) const noexcept { return p_ == o.p_; }
    bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// NOLINTEND(clang-analyzer-cplusplus.NewDelete,clang-analyzer-cplusplus.NewDeleteLeaks)

/// Allocates a T and returns the first owning reference to it.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));  // NOLINT(cppcoreguidelines-owning-memory)
}

}  // namespace engine
