#pragma once

#include <windows.h>

#include <objbase.h>

namespace taviq::shell::win32 {

// The thread's COM apartment: single-threaded, since WebView2 delivers its completions as messages
// to the thread that created it.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool initialised() const { return initialised_; }

private:
    bool initialised_;
};

}  // namespace taviq::shell::win32
