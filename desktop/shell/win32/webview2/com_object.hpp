#pragma once

// Objects of our own that the runtime calls: reference counting, QueryInterface, and the
// single-method completion and event handlers.

#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

#include "win32/webview2/com_ptr.hpp"

namespace taviq::shell::win32 {

// IUnknown for an object that implements one interface; answers E_NOINTERFACE for every other IID.
template <class Interface>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID requested, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(requested, IID_IUnknown) || IsEqualIID(requested, Interface::iid)) {
            this->AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

template <class Interface, class Method = decltype(&Interface::Invoke)>
class Callback;

// A handler whose Invoke runs a function. Nothing may throw across the runtime's call.
template <class Interface, class... Args>
class Callback<Interface, HRESULT (Interface::*)(Args...)> final : public ComObject<Interface> {
public:
    explicit Callback(std::function<HRESULT(Args...)> function) : function_(std::move(function)) {}

    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
        try {
            return function_(args...);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

private:
    std::function<HRESULT(Args...)> function_;
};

template <class Interface, class Function>
ComPtr<Interface> make_callback(Function&& function) {
    return ComPtr<Interface>::adopt(new Callback<Interface>(std::forward<Function>(function)));
}

}  // namespace taviq::shell::win32
