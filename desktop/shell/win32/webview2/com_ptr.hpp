#pragma once

#include <unknwn.h>

#include <utility>

namespace taviq::shell::win32 {

// Owns one reference to a COM object. Interfaces that carry a static `iid` can be queried for.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    static ComPtr adopt(T* object) {
        ComPtr owner;
        owner.object_ = object;
        return owner;
    }
    // Adds a reference of its own.
    static ComPtr share(T* object) {
        if (object)
            object->AddRef();
        return adopt(object);
    }

    ComPtr(const ComPtr& other) : object_(other.object_) {
        if (object_)
            object_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (auto* object = std::exchange(object_, nullptr))
            object->Release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // The out parameter of a call that hands back a new reference.
    T** put() {
        reset();
        return &object_;
    }
    // Hands the reference to a caller's out parameter.
    T* detach() { return std::exchange(object_, nullptr); }

    template <class U>
    ComPtr<U> query() const {
        ComPtr<U> other;
        if (object_)
            object_->QueryInterface(U::iid, reinterpret_cast<void**>(other.put()));
        return other;
    }

private:
    T* object_ = nullptr;
};

}  // namespace taviq::shell::win32
