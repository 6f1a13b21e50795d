#include "win32/tray.hpp"

#include <algorithm>
#include <utility>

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

}  // namespace

TrayIcon::TrayIcon(Made, App& app, TrayOptions options, std::unique_ptr<PopupMenu> menu, TraySystem system)
    : app_(app),
      options_(std::move(options)),
      menu_(std::move(menu)),
      system_(std::move(system)),
      notices_(options_.menu_on_left_click) {}

Result<std::unique_ptr<TrayIcon>> TrayIcon::create(App& app, TrayOptions options, TraySystem system) {
    if (options.icon == nullptr)
        return failure("the tray icon has no image");
    std::unique_ptr<PopupMenu> menu;
    if (options.menu) {
        auto entries = std::dynamic_pointer_cast<EntryMenu>(options.menu);
        if (!entries)
            return failure("the tray menu was not made by this shell");
        auto popup = PopupMenu::create(std::move(entries));
        if (!popup)
            return pass_up(popup);
        menu = std::move(*popup);
    }
    auto tray = std::make_unique<TrayIcon>(Made{}, app, std::move(options), std::move(menu), std::move(system));

    register_window_class(window_class, procedure);
    // A real top-level window, never shown: a message-only window would not receive the
    // "TaskbarCreated" broadcast.
    HWND window = CreateWindowExW(0, window_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), tray.get());
    if (window == nullptr)
        return std::unexpected(system_error("could not create the tray's window"));
    tray->window_.reset(window);
    if (auto made = tray->make_icon(tray->system_.dpi_of(window)); !made)
        return pass_up(made);
    tray->taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    // A copy run as administrator hears nothing from a desktop shell of lower integrity unless it
    // lets the message in; without it the icon would be lost for good when the shell restarts.
    if (tray->taskbar_created_ != 0)
        tray->system_.allow_message(window, tray->taskbar_created_, MSGFLT_ALLOW, nullptr);
    // At log-on the notification area may not be there yet: the program starts all the same and
    // the icon comes once the area takes it.
    tray->add_or_retry();
    return tray;
}

TrayIcon::~TrayIcon() {
    if (!window_)
        return;
    NOTIFYICONDATAW data = icon_data(window_.get());
    system_.notify(NIM_DELETE, &data);
}

Result<> TrayIcon::make_icon(UINT dpi) {
    // The notification area shows small icons, at the scale of the display it is on.
    auto icon = icon_from_image(
        scaled_image(*options_.icon, static_cast<std::uint32_t>(GetSystemMetricsForDpi(SM_CXSMICON, dpi)),
                     static_cast<std::uint32_t>(GetSystemMetricsForDpi(SM_CYSMICON, dpi))));
    if (!icon)
        return pass_up(icon);
    icon_ = std::move(*icon);
    return {};
}

bool TrayIcon::add() {
    NOTIFYICONDATAW data = icon_data(window_.get());
    // At version 4 the area shows the plain tooltip only when asked to.
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = callback_message;
    data.hIcon = icon_.get();
    const std::wstring tip = to_wide_lossy(options_.tooltip);
    std::copy_n(tip.begin(), std::min(tip.size(), std::size(data.szTip) - 1), data.szTip);
    // "TaskbarCreated" may also come while the area still has the icon (any program can broadcast
    // it): an icon that is there already counts as added.
    if (system_.notify(NIM_ADD, &data) == FALSE && system_.notify(NIM_MODIFY, &data) == FALSE)
        return false;
    // An icon the area adds speaks version 0 until told otherwise, each time it is added: only at
    // version 4 does it tell a keyboard's choice and its menu key, with the point where it is.
    data.uVersion = NOTIFYICON_VERSION_4;
    system_.notify(NIM_SETVERSION, &data);
    return true;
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
        // The notification area was made anew (the desktop's shell started or restarted, also after
        // the display's scale changed) and has forgotten the icon, or never had it.
        // An image that cannot be drawn anew leaves the one there is.
        (void)make_icon(system_.dpi_of(window_.get()));
        // The notification it showed went with it.
        if (balloon_)
            balloon_ended(false);
        refusals_ = 0;
        add_or_retry();
        return 0;
    }
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wparam) == 0 && menu_ && options_.on_menu_event) {
                if (const auto id = menu_->id_of(LOWORD(wparam)))
                    options_.on_menu_event(app_, *id);
            }
            return 0;
        case callback_message:
            // The notice in lParam's low word; at version 4 the anchor point in wParam, in screen
            // coordinates.
            on_notice(LOWORD(lparam),
                      POINT{static_cast<short>(LOWORD(wparam)), static_cast<short>(HIWORD(wparam))});
            return 0;
        case WM_DPICHANGED: {
            // The scale changed: the same icon, drawn anew at the new size.
            if (make_icon(LOWORD(wparam))) {
                NOTIFYICONDATAW data = icon_data(window_.get());
                data.uFlags = NIF_ICON;
                data.hIcon = icon_.get();
                system_.notify(NIM_MODIFY, &data);
            }
            return 0;
        }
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

void TrayIcon::on_notice(UINT notice, POINT anchor) {
    if (notice == WM_MOUSEMOVE) {
        if (!pointer_inside_) {
            pointer_inside_ = true;
            SetTimer(window_.get(), leave_timer, leave_check_ms, nullptr);
            report(TrayEvent{TrayEvent::Kind::Enter});
        }
        report(TrayEvent{TrayEvent::Kind::Move});
        return;
    }
    if (notice >= NIN_BALLOONSHOW && notice <= NIN_BALLOONUSERCLICK) {
        on_balloon_notice(notice);
        return;
    }
    const TrayReaction reaction = notices_.react(notice);
    if (reaction.event)
        report(*reaction.event);
    if (reaction.menu == TrayReaction::Menu::AtCursor) {
        POINT cursor{};
        GetCursorPos(&cursor);
        show_menu(cursor);
    } else if (reaction.menu == TrayReaction::Menu::AtAnchor) {
        show_menu(anchor);
    }
}

void TrayIcon::show_menu(POINT at) {
    // The area's own notice of a click may come while the click's menu is open.
    if (!menu_ || menu_open_)
        return;
    // The menu closes when the user clicks elsewhere only if its owner is the foreground window.
    SetForegroundWindow(window_.get());
    menu_open_ = true;
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenuEx(menu_->handle(), TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RETURNCMD,
                                           at.x, at.y, window_.get(), nullptr));
    menu_open_ = false;
    if (chosen != 0) {
        // Carried out from the message loop, as the menu itself would post it.
        PostMessageW(window_.get(), WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return;
    }
    // Lets the next click on the icon open the menu again at once.
    PostMessageW(window_.get(), WM_NULL, 0, 0);
    // Closed without a choice (Esc, or a click elsewhere): the keyboard goes back to the
    // notification area, where it was when the menu was opened from the keyboard.
    NOTIFYICONDATAW data = icon_data(window_.get());
    system_.notify(NIM_SETFOCUS, &data);
}

std::optional<BalloonId> TrayIcon::show_balloon(const TrayBalloon& balloon, BalloonReports reports) {
    if (balloon.text.text.empty())
        return std::nullopt;
    // The one shown is replaced: it ends here, as the area shows the new one in its place.
    if (balloon_)
        balloon_ended(false);
    if (!balloon_icon_) {
        const UINT dpi = system_.dpi_of(window_.get());
        if (auto icon = icon_from_image(
                scaled_image(*options_.icon, static_cast<std::uint32_t>(GetSystemMetricsForDpi(SM_CXICON, dpi)),
                             static_cast<std::uint32_t>(GetSystemMetricsForDpi(SM_CYICON, dpi)))))
            balloon_icon_ = std::move(*icon);
    }
    NOTIFYICONDATAW data = icon_data(window_.get());
    // NIF_INFO alone: the icon, its tooltip and its callback are left as they are.
    data.uFlags = NIF_INFO;
    std::copy_n(balloon.text.title.begin(), balloon.text.title.size(), data.szInfoTitle);
    std::copy_n(balloon.text.text.begin(), balloon.text.text.size(), data.szInfo);
    data.dwInfoFlags = balloon_icon_ ? NIIF_USER | NIIF_LARGE_ICON : NIIF_NONE;
    data.hBalloonIcon = balloon_icon_.get();
    if (balloon.silent)
        data.dwInfoFlags |= NIIF_NOSOUND;
    if (system_.notify(NIM_MODIFY, &data) == FALSE)
        return std::nullopt;
    balloon_ = Balloon{++balloons_, std::move(reports)};
    return balloon_->id;
}

void TrayIcon::withdraw_balloon(BalloonId id) {
    if (!balloon_ || balloon_->id != id)
        return;
    // An empty text takes the notification shown back.
    NOTIFYICONDATAW data = icon_data(window_.get());
    data.uFlags = NIF_INFO;
    system_.notify(NIM_MODIFY, &data);
    balloon_ended(false);
}

// The area's notices say nothing of which notification they are about: they are the one shown. A
// notification that goes with the icon (NIN_BALLOONHIDE) is one the tray took back or replaced
// itself, and reported then.
void TrayIcon::on_balloon_notice(UINT notice) {
    if (!balloon_)
        return;
    switch (notice) {
        case NIN_BALLOONSHOW:
            if (!std::exchange(balloon_->shown, true) && balloon_->reports.shown)
                balloon_->reports.shown();
            break;
        case NIN_BALLOONTIMEOUT:
            balloon_ended(false);
            break;
        case NIN_BALLOONUSERCLICK:
            balloon_ended(true);
            break;
        default:
            break;
    }
}

void TrayIcon::balloon_ended(bool clicked) {
    BalloonReports reports = std::move(balloon_->reports);
    balloon_.reset();
    if (clicked && reports.clicked)
        reports.clicked();
    if (reports.closed)
        reports.closed();
}

}  // namespace taviq::shell::win32
