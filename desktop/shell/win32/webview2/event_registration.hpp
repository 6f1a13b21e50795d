#pragma once

#include <eventtoken.h>

#include <utility>

#include "win32/webview2/com_object.hpp"
#include "win32/webview2/com_ptr.hpp"

namespace taviq::shell::win32 {

// A handler added to one of the runtime's events; the handler is removed when this goes away.
template <class Source>
class EventRegistration {
public:
    using Remove = HRESULT (STDMETHODCALLTYPE Source::*)(EventRegistrationToken);

    EventRegistration() = default;
    EventRegistration(ComPtr<Source> source, EventRegistrationToken token, Remove remove)
        : source_(std::move(source)), token_(token), remove_(remove) {}
    EventRegistration(EventRegistration&& other) noexcept
        : source_(std::move(other.source_)), token_(other.token_), remove_(other.remove_) {}
    EventRegistration& operator=(EventRegistration&& other) noexcept {
        if (this != &other) {
            unregister();
            source_ = std::move(other.source_);
            token_ = other.token_;
            remove_ = other.remove_;
        }
        return *this;
    }
    ~EventRegistration() { unregister(); }

private:
    void unregister() {
        if (source_)
            (source_.get()->*remove_)(token_);
        source_.reset();
    }

    ComPtr<Source> source_;
    EventRegistrationToken token_{};
    Remove remove_ = nullptr;
};

// Adds a handler that runs `function` to one of the source's events (`add`, with `remove` its
// counterpart), held by `registration` from then on.
template <class Source, class Handler, class Function>
HRESULT subscribe(const ComPtr<Source>& source,
                  HRESULT (STDMETHODCALLTYPE Source::*add)(Handler*, EventRegistrationToken*),
                  typename EventRegistration<Source>::Remove remove, EventRegistration<Source>& registration,
                  Function&& function) {
    const auto handler = make_callback<Handler>(std::forward<Function>(function));
    EventRegistrationToken token{};
    if (HRESULT result = (source.get()->*add)(handler.get(), &token); FAILED(result))
        return result;
    registration = {source, token, remove};
    return S_OK;
}

}  // namespace taviq::shell::win32
