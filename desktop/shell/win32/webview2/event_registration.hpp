#pragma once

#include <eventtoken.h>

#include <utility>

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

}  // namespace taviq::shell::win32
