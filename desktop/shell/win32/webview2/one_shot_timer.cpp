#include "win32/webview2/one_shot_timer.hpp"

#include <utility>

#include "win32/window_class.hpp"

namespace taviq::shell::win32 {

namespace {

constexpr wchar_t window_class[] = L"taviq-one-shot-timer";
constexpr UINT_PTR timer_id = 1;

}  // namespace

OneShotTimer::OneShotTimer() {
    register_window_class(window_class, procedure);
    window_.reset(CreateWindowExW(0, window_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (window_)
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

OneShotTimer::~OneShotTimer() {
    stop();
    if (window_)
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

bool OneShotTimer::start(std::chrono::milliseconds wait, std::function<void()> then) {
    stop();
    if (!window_)
        return false;
    // USER_TIMER_MINIMUM is the shortest wait a timer keeps.
    const auto milliseconds = wait.count() > USER_TIMER_MINIMUM ? wait.count() : USER_TIMER_MINIMUM;
    if (SetTimer(window_.get(), timer_id, static_cast<UINT>(milliseconds), nullptr) == 0)
        return false;
    then_ = std::move(then);
    return true;
}

void OneShotTimer::stop() {
    if (window_ && then_)
        KillTimer(window_.get(), timer_id);
    then_ = nullptr;
}

LRESULT CALLBACK OneShotTimer::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<OneShotTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message == WM_TIMER && wparam == timer_id) {
        KillTimer(window, timer_id);
        // Taken out first: what it calls may start the timer again.
        if (auto then = std::exchange(self->then_, nullptr))
            then();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace taviq::shell::win32
