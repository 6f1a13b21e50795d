// A window holding one WebView, for the web view's own tests: its hooks refuse every address on
// the host "refused.test" and every address that does not parse, and write each call to the error
// stream; it queues a script and a navigation before the view exists.
//
//   web_view_host.exe FIRST_ADDRESS USER_DATA_FOLDER

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "win32/system.hpp"
#include "win32/webview2/web_view.hpp"

using namespace taviq;
using namespace taviq::shell::win32;

namespace {

std::unique_ptr<WebView> view;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SIZE:
            if (view) {
                RECT client{};
                GetClientRect(window, &client);
                view->resize(client);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

// A hook's call: what it was, the address as reported, and "user" when a user's action started it.
void say(const char* what, std::string_view target, shell::Gesture gesture) {
    std::fprintf(stderr, "%s %.*s%s\n", what, static_cast<int>(target.size()), target.data(),
                 gesture == shell::Gesture::User ? " user" : "");
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const auto first = url::parse(argv[1]);
    if (!first)
        return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"taviq-web-view-host";
    RegisterClassW(&window_class);
    HWND window =
        CreateWindowW(window_class.lpszClassName, L"web view host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 640, 480, nullptr, nullptr, window_class.hInstance, nullptr);

    WebViewHooks hooks;
    hooks.on_navigation = [](const shell::Navigation& navigation) {
        say("navigation", navigation.target, navigation.gesture);
        const auto target = url::parse(navigation.target);
        return target && target->hostname() != "refused.test";
    };
    hooks.on_new_window = [](const shell::NewWindowRequest& request) {
        say("new-window", request.target, request.gesture);
        return false;
    };
    WebViewSettings settings;
    settings.user_data_folder = std::wstring(argv[2], argv[2] + std::strlen(argv[2]));
    settings.browser_arguments = L"--first-switch --second-switch=a,b";
    settings.assets = [](std::string_view key) -> std::optional<std::string> {
        if (key == "/index.html")
            return std::string("<!doctype html>\r\n<title>local</title>\r\n");
        return std::nullopt;
    };
    const ProcessSystem system;
    auto created = WebView::create(window, system, *first, std::move(hooks), std::move(settings));
    if (!created) {
        std::fprintf(stderr, "Failed to setup app: %s\n", created.error().message.c_str());
        return 1;
    }
    view = std::move(*created);
    ShowWindow(window, SW_SHOWNORMAL);
    view->eval("queued()");
    view->navigate(*url::parse("https://room.test/queued"));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    view.reset();
    CoUninitialize();
    return 0;
}
