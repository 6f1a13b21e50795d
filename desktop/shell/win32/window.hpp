#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "taviq/shell/builder.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/shell/window.hpp"
#include "win32/handles.hpp"
#include "win32/webview2/web_view.hpp"

namespace taviq::shell::win32 {

// A top-level window whose client area is one web view.
class WebWindow final : public Window {
    // Made only by create(), which finishes what a constructor could not report failing at.
    struct Made {
        explicit Made() = default;
    };

public:
    struct Setup {
        const System& system;                                  // times the page's recovery
        std::function<void(WebWindow&, WindowEvent&)> report;  // hands an event to the application
        std::string identifier;                                // names the web view's profile folder
        AssetLookup assets;
        // The web view could not be made after `create` had returned.
        std::function<void(Error)> on_late_failure;
        // The window was shown or hidden.
        std::function<void()> on_visibility_changed;
        // Where the page's notifications are shown: the program's tray icon.
        std::function<std::optional<BalloonId>(const PageNotice&, BalloonReports)> show_notice;
        std::function<void(BalloonId)> withdraw_notice;
    };

    static Result<std::unique_ptr<WebWindow>> create(WindowOptions options, Setup setup);
    WebWindow(Made, WindowOptions options, Setup setup);
    ~WebWindow() override;

    std::string_view label() const override { return label_; }
    Result<> show() override;
    Result<> hide() override;
    Result<> unminimize() override;
    Result<> set_focus() override;
    Result<> eval(std::string_view script) override;
    Result<> navigate(const url::Url& address) override;

    HWND handle() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void report(WindowEvent& event);
    SIZE frame_size(LogicalSize client) const;
    Result<> alive() const;
    // The title bar and the background as the user's apps are set, light or dark.
    void follow_appearance();

    std::string label_;
    LogicalSize min_inner_size_;
    Setup setup_;
    IconHandle icon_;
    HWND window_ = nullptr;  // owned: destroyed by the destructor, cleared on WM_NCDESTROY
    std::unique_ptr<WebView> web_view_;
    bool dark_ = false;
};

// The web view's browser arguments, with the shell's autoplay rule.
std::wstring web_view_browser_arguments();

// FOLDERID_LocalAppData joined with the identifier, created with its parents; empty when the system
// has no such folder.
Result<std::wstring> profile_folder(std::string_view identifier);

}  // namespace taviq::shell::win32
