#pragma once
// Weak references to objects and components. A handle reads as empty once its target is
// destroyed, so a callback or a found object kept across frames can never dangle.
#include <memory>

namespace vd {

// The token an object or component owns; handles watch it.
using LifeToken = std::shared_ptr<const char>;
inline LifeToken MakeLifeToken() { return std::make_shared<const char>('\0'); }

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, const LifeToken& life) : ptr_(target), life_(life) {}
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True for a handle that was made from a target, whether or not the target still lives.
    bool bound() const { return ptr_ != nullptr; }
    void reset() { ptr_ = nullptr; life_.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    template <class U> friend class Handle;
    template <class U, class V> friend Handle<U> HandleCast(const Handle<V>&);
    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
};

template <class U, class V>
Handle<U> HandleCast(const Handle<V>& h) {
    Handle<U> out;
    out.ptr_ = dynamic_cast<U*>(h.ptr_ && !h.life_.expired() ? h.ptr_ : nullptr);
    if (out.ptr_) out.life_ = h.life_;
    return out;
}

}  // namespace vd
