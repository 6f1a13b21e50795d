// winsock2.h before windows.h: the IP Helper declarations need it.
#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include "win32/webview2/recovery_events.hpp"

#include <utility>

#include "win32/window_class.hpp"

namespace taviq::shell::win32 {

namespace {

constexpr wchar_t window_class[] = L"taviq-page-recovery";
constexpr UINT_PTR timer_id = 1;

// Runs on a thread of the system's pool: only a posted message reaches the UI thread.
void CALLBACK interface_changed(PVOID window, PMIB_IPINTERFACE_ROW, MIB_NOTIFICATION_TYPE) {
    PostMessageW(static_cast<HWND>(window), RecoveryEvents::connectivity_message, 0, 0);
}

}  // namespace

RecoveryEvents::RecoveryEvents(std::function<void()> on_timer, std::function<void()> on_connectivity)
    : on_timer_(std::move(on_timer)), on_connectivity_(std::move(on_connectivity)) {
    register_window_class(window_class, procedure);
    window_.reset(CreateWindowExW(0, window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (window_)
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

RecoveryEvents::~RecoveryEvents() {
    // Returns once a notice under way has been posted, so none reaches a window that is gone.
    listen_for_connectivity(false);
    set_timer(std::nullopt);
    if (window_)
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void RecoveryEvents::set_timer(std::optional<std::chrono::milliseconds> wait) {
    if (!window_)
        return;
    if (std::exchange(timer_set_, false))
        KillTimer(window_.get(), timer_id);
    if (!wait)
        return;
    // USER_TIMER_MINIMUM is the shortest wait a timer keeps.
    const auto milliseconds = wait->count() > USER_TIMER_MINIMUM ? wait->count() : USER_TIMER_MINIMUM;
    timer_set_ = SetTimer(window_.get(), timer_id, static_cast<UINT>(milliseconds), nullptr) != 0;
}

void RecoveryEvents::listen_for_connectivity(bool listen) {
    if (!window_ || listen == (notification_ != nullptr))
        return;
    if (!listen) {
        CancelMibChangeNotify2(std::exchange(notification_, nullptr));
        return;
    }
    HANDLE handle = nullptr;
    if (NotifyIpInterfaceChange(AF_UNSPEC, interface_changed, window_.get(), FALSE, &handle) == NO_ERROR)
        notification_ = handle;
}

LRESULT CALLBACK RecoveryEvents::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<RecoveryEvents*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message == WM_TIMER && wparam == timer_id) {
        self->set_timer(std::nullopt);
        self->on_timer_();
        return 0;
    }
    if (self != nullptr && message == connectivity_message) {
        self->on_connectivity_();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace taviq::shell::win32
