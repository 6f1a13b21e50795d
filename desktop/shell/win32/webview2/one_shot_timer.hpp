#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "win32/handles.hpp"

namespace taviq::shell::win32 {

// A wait on the UI thread's message loop that ends in one call: a message-only window of class
// "taviq-one-shot-timer" receives its timer. Nothing is called once the owner is gone.
class OneShotTimer {
public:
    OneShotTimer();
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Calls `then` once after `wait`, in place of whatever was waiting; false when the system has
    // no timer for it.
    bool start(std::chrono::milliseconds wait, std::function<void()> then);
    void stop();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    WindowHandle window_;
    std::function<void()> then_;
};

}  // namespace taviq::shell::win32
