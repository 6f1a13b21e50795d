#include "win32/tray.hpp"

#include <shellapi.h>

#include <algorithm>

#include "taviq/shell/image_scaling.hpp"
#include "taviq/shell/recovery_schedule.hpp"
#include "win32/icons.hpp"
#include "win32/system_error.hpp"
#include "win32/wide_text.hpp"
#include "win32/window_class.hpp"

namespace taviq::shell::win32 {
namespace {

constexpr wchar_t window_class[] = L"taviq-tray";
constexpr UINT callback_message = WM_APP + 1;
constexpr UINT icon_id = 1;
constexpr UINT_PTR leave_timer = 1;
constexpr UINT leave_check_ms = 100;
constexpr UINT_PTR add_timer = 2;

NOTIFYICONDATAW icon_data(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = icon_id;
    return data;
}

TrayEvent click(MouseButton button, ButtonState state) {
    return TrayEvent{TrayEvent::Kind::Click, button, state};
}

}  // namespace

TrayIcon::TrayIcon(App& app, TrayOptions options, std::unique_ptr<PopupMenu> menu)
    : app_(app), options_(std::move(options)), menu_(std::move(menu)) {}

Result<std::unique_ptr<TrayIcon>> TrayIcon::create(App& app, TrayOptions options) {
    if (options.icon == nullptr)
        return failure("the tray icon has no image");
    std::unique_ptr<PopupMenu> menu;
    if (options.menu) {
        auto entries = std::dynamic_pointer_cast<EntryMenu>(options.menu);
        if (!entries)
            return failure("the tray menu was not made by this shell");
        auto popup = PopupMenu::create(std::move(entries));
        if (!popup)
            return std::unexpected(popup.error());
        menu = std::move(*popup);
    }
    std::unique_ptr<TrayIcon> tray(new TrayIcon(app, std::move(options), std::move(menu)));

    register_window_class(window_class, procedure);
    // A real top-level window, never shown: a message-only window would not receive the
    // "TaskbarCreated" broadcast.
    HWND window = CreateWindowExW(0, window_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), tray.get());
    if (window == nullptr)
        return std::unexpected(system_error("could not create the tray's window"));
    tray->window_.reset(window);
    // The notification area shows small icons, at the scale of the monitor it is on.
    const UINT dpi = GetDpiForWindow(window);
    auto icon = icon_from_image(
        scaled_image(*tray->options_.icon, static_cast<std::uint32_t>(GetSystemMetricsForDpi(SM_CXSMICON, dpi)),
                     static_cast<std::uint32_t>(GetSystemMetricsForDpi(SM_CYSMICON, dpi))));
    if (!icon)
        return std::unexpected(icon.error());
    tray->icon_ = std::move(*icon);
    tray->taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    // At log-on the notification area may not be there yet: the program starts all the same and
    // the icon comes once the area takes it.
    tray->add_or_retry();
    return tray;
}

TrayIcon::~TrayIcon() {
    if (!window_)
        return;
    NOTIFYICONDATAW data = icon_data(window_.get());
    Shell_NotifyIconW(NIM_DELETE, &data);
}

bool TrayIcon::add() {
    NOTIFYICONDATAW data = icon_data(window_.get());
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callback_message;
    data.hIcon = icon_.get();
    const std::wstring tip = to_wide_lossy(options_.tooltip);
    std::copy_n(tip.begin(), std::min(tip.size(), std::size(data.szTip) - 1), data.szTip);
    // "TaskbarCreated" may also come while the area still has the icon (any program can broadcast
    // it): an icon that is there already counts as added.
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE || Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void TrayIcon::add_or_retry() {
    KillTimer(window_.get(), add_timer);
    if (add()) {
        refusals_ = 0;
        return;
    }
    if (const auto wait = tray_retry_delay(++refusals_))
        SetTimer(window_.get(), add_timer, static_cast<UINT>(wait->count()), nullptr);
}

LRESULT CALLBACK TrayIcon::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* tray = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (tray == nullptr || !tray->window_)
        return DefWindowProcW(window, message, wparam, lparam);
    return tray->handle(message, wparam, lparam);
}

LRESULT TrayIcon::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == taskbar_created_ && taskbar_created_ != 0) {
        // The notification area was made anew (the desktop's shell started or restarted) and has
        // forgotten the icon, or never had it.
        refusals_ = 0;
        add_or_retry();
        return 0;
    }
    switch (message) {
        case callback_message:
            // Without NIM_SETVERSION the icon reports the plain mouse message in lParam.
            on_mouse(static_cast<UINT>(lparam));
            return 0;
        case WM_COMMAND:
            if (HIWORD(wparam) == 0 && menu_ && options_.on_menu_event) {
                if (const auto id = menu_->id_of(LOWORD(wparam)))
                    options_.on_menu_event(app_, *id);
            }
            return 0;
        case WM_TIMER:
            if (wparam == add_timer)
                add_or_retry();
            if (wparam == leave_timer) {
                // The icon reports no leave of its own: the pointer is watched while it is over it.
                NOTIFYICONIDENTIFIER identifier{};
                identifier.cbSize = sizeof(identifier);
                identifier.hWnd = window_.get();
                identifier.uID = icon_id;
                RECT area{};
                POINT cursor{};
                if (FAILED(Shell_NotifyIconGetRect(&identifier, &area)) || !GetCursorPos(&cursor) ||
                    !PtInRect(&area, cursor)) {
                    KillTimer(window_.get(), leave_timer);
                    pointer_inside_ = false;
                    report(TrayEvent{TrayEvent::Kind::Leave});
                }
            }
            return 0;
        default:
            return DefWindowProcW(window_.get(), message, wparam, lparam);
    }
}

void TrayIcon::report(const TrayEvent& event) {
    if (options_.on_tray_event)
        options_.on_tray_event(app_, event);
}

void TrayIcon::on_mouse(UINT mouse_message) {
    switch (mouse_message) {
        case WM_MOUSEMOVE:
            if (!pointer_inside_) {
                pointer_inside_ = true;
                SetTimer(window_.get(), leave_timer, leave_check_ms, nullptr);
                report(TrayEvent{TrayEvent::Kind::Enter});
            }
            report(TrayEvent{TrayEvent::Kind::Move});
            break;
        case WM_LBUTTONDOWN:
            report(click(MouseButton::Left, ButtonState::Pressed));
            break;
        case WM_RBUTTONDOWN:
            report(click(MouseButton::Right, ButtonState::Pressed));
            break;
        case WM_MBUTTONDOWN:
            report(click(MouseButton::Middle, ButtonState::Pressed));
            break;
        case WM_LBUTTONUP:
            report(click(MouseButton::Left, ButtonState::Released));
            if (options_.menu_on_left_click == MenuOnLeftClick::Yes)
                show_menu();
            break;
        case WM_RBUTTONUP:
            report(click(MouseButton::Right, ButtonState::Released));
            show_menu();
            break;
        case WM_MBUTTONUP:
            report(click(MouseButton::Middle, ButtonState::Released));
            break;
        case WM_LBUTTONDBLCLK:
            report(TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left});
            break;
        case WM_RBUTTONDBLCLK:
            report(TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Right});
            break;
        case WM_MBUTTONDBLCLK:
            report(TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Middle});
            break;
        default:
            break;
    }
}

void TrayIcon::show_menu() {
    if (!menu_)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu closes when the user clicks elsewhere only if its owner is the foreground window.
    SetForegroundWindow(window_.get());
    TrackPopupMenuEx(menu_->handle(), TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, cursor.x, cursor.y, window_.get(),
                     nullptr);
    // Lets the next click on the icon open the menu again at once.
    PostMessageW(window_.get(), WM_NULL, 0, 0);
}

}  // namespace taviq::shell::win32
