#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>

#include "win32/handles.hpp"

namespace taviq::shell::win32 {

// What the web view's page recovery waits for: its one timer, and the system's notice that a
// network interface changed. A message-only window of class "taviq-page-recovery" receives both;
// neither exists while nothing is failing.
class RecoveryEvents {
public:
    // The message a network change posts to the window (and that a test may post in its place).
    static constexpr UINT connectivity_message = WM_APP + 1;

    RecoveryEvents(std::function<void()> on_timer, std::function<void()> on_connectivity);
    ~RecoveryEvents();
    RecoveryEvents(const RecoveryEvents&) = delete;
    RecoveryEvents& operator=(const RecoveryEvents&) = delete;

    // Fires once after `wait`, replacing any earlier timer; nothing stops it.
    void set_timer(std::optional<std::chrono::milliseconds> wait);
    void listen_for_connectivity(bool listen);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    std::function<void()> on_timer_;
    std::function<void()> on_connectivity_;
    WindowHandle window_;
    bool timer_set_ = false;
    HANDLE notification_ = nullptr;
};

}  // namespace taviq::shell::win32
