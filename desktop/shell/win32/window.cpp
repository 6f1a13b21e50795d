/*
 * Runs a native top-level window around one web view and turns its messages into events for the
 * application. create() prepares the profile folder, the object, the native window and the web
 * view in that order, and an early return lets the destructor undo what was made. procedure() ties
 * the native window to its object and passes messages to handle(), some of them while web_view_ is
 * still null, so the handlers there that use it test it first. window_ is the shared mark of life:
 * set on WM_NCCREATE, cleared on WM_NCDESTROY, and tested through alive() by the public
 * operations.
 */
#include "win32/window.hpp"

#include <knownfolders.h>
#include <shlobj.h>

#include "taviq/shell/web_view_policy.hpp"
#include "win32/appearance.hpp"
#include "win32/handles.hpp"
#include "win32/icons.hpp"
#include "win32/system_error.hpp"
#include "win32/wide_text.hpp"
#include "win32/window_class.hpp"

namespace taviq::shell::win32 {
namespace {

constexpr wchar_t window_class[] = L"taviq-window";
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
constexpr DWORD window_ex_style = 0;
constexpr UINT logical_dpi = 96;

}  // namespace

std::wstring web_view_browser_arguments() {
    std::wstring arguments = L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";
    // The leading space keeps this switch apart from the one before it; a further switch needs its
    // own.
    if (autoplay == Autoplay::WithoutUserGesture)
        arguments += L" --autoplay-policy=no-user-gesture-required";
    return arguments;
}

Result<std::wstring> profile_folder(std::string_view identifier) {
    wchar_t* local = nullptr;
    const HRESULT found = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &local);
    // Takes the string before the result is tested, because SHGetKnownFolderPath wants it freed
    // even when the call fails.
    const CoTaskString owner(local);
    if (FAILED(found) || local == nullptr)
        return std::wstring();
    const std::wstring folder = std::wstring(local) + L"\\" + to_wide_lossy(identifier);
    const int created = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    // "Already exists" is also the answer when a file holds the name: only a folder will do.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // From the second start on, created is normally ERROR_ALREADY_EXISTS, but the folder test
        // passes and this is not reached. When creation reported success, the reason comes from
        // GetFileAttributesW, so GetLastError has to be read before any other call can replace it.
        const DWORD code = created != ERROR_SUCCESS ? static_cast<DWORD>(created) : GetLastError();
        return failure(Error::Kind::InputOutput, "could not create the profile folder " +
                                                     from_wide_lossy(folder) + ": " + system_message(code));
    }
    return folder;
}

WebWindow::WebWindow(Made, WindowOptions options, Setup setup)
    : label_(std::move(options.label)), min_inner_size_(options.min_inner_size), setup_(std::move(setup)) {}

Result<std::unique_ptr<WebWindow>> WebWindow::create(WindowOptions options, Setup setup) {
    auto folder = profile_folder(setup.identifier);
    if (!folder)
        return pass_up(folder);

    // The constructor gets a copy of the options, since the title, the icon, the addresses and the
    // hooks are still read from them below.
    auto window = std::make_unique<WebWindow>(Made{}, options, setup);
    if (options.icon != nullptr) {
        auto icon = icon_from_image(*options.icon);
        if (!icon)
            return pass_up(icon);
        window->icon_ = std::move(*icon);
    }

    register_window_class(window_class, procedure, LoadCursorW(nullptr, IDC_ARROW),
                          reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));

    const std::wstring title = to_wide_lossy(options.title);
    // The last argument comes back in WM_NCCREATE as lpCreateParams. Messages already reach
    // handle() during this call, before there is a web view. The style lacks WS_VISIBLE, so
    // nothing shows until the end of create().
    HWND handle = CreateWindowExW(window_ex_style, window_class, title.c_str(), window_style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), window.get());
    if (handle == nullptr)
        return std::unexpected(system_error("could not create the window"));
    window->follow_appearance();
    // The size waits for the window: it depends on the DPI of the monitor the system placed it on.
    const SIZE frame = window->frame_size(options.inner_size);
    SetWindowPos(handle, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_SETICON does not copy the icon, so icon_ has to hold it for as long as the window uses
    // it.
    if (window->icon_) {
        SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window->icon_.get()));
        SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window->icon_.get()));
    }

    // The hooks for late failures and notices are moved out of setup_ here and are not to be
    // called through it afterwards; the window itself goes on using only report and
    // on_visibility_changed.
    WebViewSettings settings{*folder, web_view_browser_arguments(), window->setup_.assets, options.home_origin};
    auto web_view = WebView::create(
        handle, window->setup_.system, options.first_address,
        WebViewHooks{std::move(options.on_navigation), std::move(options.on_new_window),
                     std::move(window->setup_.on_late_failure), std::move(window->setup_.show_notice),
                     std::move(window->setup_.withdraw_notice), std::move(options.on_notification_click)},
        std::move(settings));
    if (!web_view)
        return pass_up(web_view);
    window->web_view_ = std::move(*web_view);
    // Every WM_SIZE so far found web_view_ null, so the web view gets its first bounds here.
    RECT client{};
    GetClientRect(handle, &client);
    window->web_view_->resize(client);

    if (options.visibility == Visibility::Shown)
        ShowWindow(handle, SW_SHOW);
    else
        window->web_view_->set_visible(false);
    return window;
}

WebWindow::~WebWindow() {
    // The web view goes while its parent window still exists. DestroyWindow then sends its last
    // messages back into handle(), which still finds setup_ alive because members are destroyed
    // after this body. A window that was closed earlier has window_ null and is not destroyed
    // twice.
    web_view_.reset();
    if (window_ != nullptr)
        DestroyWindow(window_);
}

// Scales a logical client size to the window's DPI and adds the frame. At 144 DPI a client of 800
// by 600 becomes 800 * 144 / 96 = 1200 by 900 pixels before the frame. The adjusted rectangle
// starts at negative coordinates, so the size is taken as a difference.
SIZE WebWindow::frame_size(LogicalSize client) const {
    const UINT dpi = window_ != nullptr ? GetDpiForWindow(window_) : logical_dpi;
    RECT rect{0, 0, MulDiv(static_cast<int>(client.width), static_cast<int>(dpi), logical_dpi),
              MulDiv(static_cast<int>(client.height), static_cast<int>(dpi), logical_dpi)};
    AdjustWindowRectExForDpi(&rect, window_style, FALSE, window_ex_style, dpi);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

LRESULT CALLBACK WebWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<WebWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        // CreateWindowExW has not returned yet, and handle() needs window_ for this very message.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WebWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No object is attached before WM_NCCREATE, which WM_GETMINMAXINFO usually precedes, nor after
    // WM_NCDESTROY.
    if (self == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

void WebWindow::report(WindowEvent& event) {
    setup_.report(*this, event);
}

LRESULT WebWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE: {
            // The application answers through the event itself, so close_prevented() is read only
            // after report() returns. Returning 0 without DefWindowProcW matters, since the
            // default handling would destroy the window despite a refusal.
            WindowEvent event(WindowEvent::Kind::CloseRequested);
            report(event);
            if (!event.close_prevented())
                DestroyWindow(window_);
            return 0;
        }
        case WM_GETMINMAXINFO: {
            // The minimum is worked out at each request, so it follows the window to a monitor of
            // another DPI. ptMinTrackSize counts the frame, which is why the client size goes
            // through frame_size().
            const SIZE minimum = frame_size(min_inner_size_);
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
            return 0;
        }
        case WM_SIZE: {
            // SIZE_RESTORED also comes with a plain resize, even of a hidden window, so the web
            // view's visibility is taken from IsWindowVisible and not from the message alone.
            if (web_view_) {
                RECT client{};
                GetClientRect(window_, &client);
                web_view_->resize(client);
                // The web view is not told of its top window's minimising and restoring.
                if (wparam == SIZE_MINIMIZED)
                    web_view_->set_visible(false);
                else if (wparam == SIZE_RESTORED || wparam == SIZE_MAXIMIZED)
                    web_view_->set_visible(IsWindowVisible(window_) != FALSE);
            }
            WindowEvent event(WindowEvent::Kind::Other);
            report(event);
            return 0;
        }
        case WM_DPICHANGED: {
            // The system suggests the window's rectangle at the new scale.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            // The new size leads to a WM_SIZE, which is where the web view gets its new bounds.
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            WindowEvent event(WindowEvent::Kind::Other);
            report(event);
            return 0;
        }
        case WM_ERASEBKGND: {
            // What shows until the page has drawn, in the user's colours.
            RECT client{};
            GetClientRect(window_, &client);
            const HDC context = reinterpret_cast<HDC>(wparam);
            // DC_BRUSH is a stock brush that paints in the colour set on the device context, so
            // there is no brush to create or free. Returning 1 tells the system that the
            // background is done.
            SetDCBrushColor(context, window_background(dark_));
            FillRect(context, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            return 1;
        }
        case WM_SETTINGCHANGE:
            if (is_color_set_change(lparam))
                follow_appearance();
            return DefWindowProcW(window_, message, wparam, lparam);
        case WM_SETFOCUS:
            // Activation gives the focus to the frame; the keys belong to the page.
            if (web_view_)
                web_view_->focus();
            return 0;
        case WM_MOVING:
            if (web_view_)
                web_view_->parent_moved();
            return DefWindowProcW(window_, message, wparam, lparam);
        // Unlike WM_MOVING, which comes during a drag, a completed move is also reported to the
        // application, hence the fall through.
        case WM_MOVE:
            if (web_view_)
                web_view_->parent_moved();
            [[fallthrough]];
        case WM_ACTIVATE:
        case WM_DESTROY: {
            WindowEvent event(WindowEvent::Kind::Other);
            report(event);
            return DefWindowProcW(window_, message, wparam, lparam);
        }
        case WM_NCDESTROY: {
            // This is the window's last message. The handle is kept aside for DefWindowProcW,
            // while clearing window_ makes alive() fail from now on and keeps the destructor from
            // destroying the window again.
            HWND window = window_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            return DefWindowProcW(window, message, wparam, lparam);
        }
        default:
            return DefWindowProcW(window_, message, wparam, lparam);
    }
}

Result<> WebWindow::alive() const {
    if (window_ == nullptr)
        return failure("the window has been destroyed");
    return {};
}

Result<> WebWindow::show() {
    if (auto ok = alive(); !ok)
        return ok;
    ShowWindow(window_, SW_SHOW);
    // SW_SHOW leaves a minimised window minimised, so its web view stays invisible until WM_SIZE
    // reports the restore.
    web_view_->set_visible(IsIconic(window_) == FALSE);
    web_view_->shown();
    setup_.on_visibility_changed();
    return {};
}

Result<> WebWindow::hide() {
    if (auto ok = alive(); !ok)
        return ok;
    ShowWindow(window_, SW_HIDE);
    web_view_->set_visible(false);
    setup_.on_visibility_changed();
    return {};
}

Result<> WebWindow::unminimize() {
    if (auto ok = alive(); !ok)
        return ok;
    // SW_RESTORE would also shrink a maximised window to its normal size, so it is sent only to a
    // minimised one.
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    return {};
}

Result<> WebWindow::set_focus() {
    if (auto ok = alive(); !ok)
        return ok;
    if (!SetForegroundWindow(window_))
        return failure("the system did not bring the window to the foreground");
    // When the frame receives the focus, its WM_SETFOCUS handler passes it on to the page.
    SetFocus(window_);
    return {};
}

Result<> WebWindow::eval(std::string_view script) {
    if (auto ok = alive(); !ok)
        return ok;
    return web_view_->eval(script);
}

Result<> WebWindow::navigate(const url::Url& address) {
    if (auto ok = alive(); !ok)
        return ok;
    return web_view_->navigate(address);
}

void WebWindow::follow_appearance() {
    // dark_ has to be set before the window is invalidated below, because WM_ERASEBKGND picks its
    // colour from it.
    dark_ = apps_use_dark_theme();
    set_dark_title_bar(window_, dark_);
    // The frame is drawn anew with the new attribute, and the background with it.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace taviq::shell::win32
