// Drives the program's windows from outside for the end-to-end tests, as the system would:
//
//   window_tool.exe close TITLE        a close request (WM_CLOSE) to the top-level window TITLE
//   window_tool.exe visible TITLE      prints "visible", "hidden" or "absent"
//   window_tool.exe class CLASS        prints "present" or "absent" for a top-level window of CLASS
//   window_tool.exe children TITLE     prints each child window of TITLE as CLASS<tab>TEXT, with
//                                      line breaks in the text written as \n (UTF-8)
//   window_tool.exe focus TITLE        WM_SETFOCUS sent to the top-level window TITLE; returns once handled
//   window_tool.exe tray-click         a left click on the program's tray icon; returns once handled
//   window_tool.exe tray-menu N        opens the tray menu, moves N entries down and chooses that one
//
// The tray icon is reached through the message the shell's tray window asked the notification area
// to send it (WM_APP + 1, the mouse message in lParam), which is what a click in the notification
// area delivers.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr UINT tray_callback_message = WM_APP + 1;

HWND tray_window() {
    return FindWindowW(L"taviq-tray", nullptr);
}

// Waits up to five seconds for a window of a class to appear.
HWND wait_for(const wchar_t* window_class) {
    for (int i = 0; i < 100; ++i) {
        if (HWND window = FindWindowW(window_class, nullptr); window && IsWindowVisible(window))
            return window;
        Sleep(50);
    }
    return nullptr;
}

BOOL CALLBACK print_child(HWND child, LPARAM) {
    wchar_t window_class[64] = L"";
    GetClassNameW(child, window_class, static_cast<int>(std::size(window_class)));
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
    std::wstring line = std::wstring(window_class) + L"\t";
    for (wchar_t c : text) {
        if (c == L'\n') {
            line += L"\\n";
        } else if (c != L'\r') {
            line += c;
        }
    }
    line += L"\n";
    char bytes[8192];
    const int length = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes,
                                           sizeof(bytes), nullptr, nullptr);
    std::fwrite(bytes, 1, static_cast<std::size_t>(length), stdout);
    return TRUE;
}

void post_key(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    const wchar_t* argument = argc > 2 ? argv[2] : L"";

    if (command == L"visible") {
        HWND window = FindWindowW(nullptr, argument);
        std::puts(!window ? "absent" : IsWindowVisible(window) ? "visible" : "hidden");
        return 0;
    }
    if (command == L"children") {
        HWND window = FindWindowW(nullptr, argument);
        if (!window)
            return 1;
        EnumChildWindows(window, print_child, 0);
        return 0;
    }
    if (command == L"class") {
        std::puts(FindWindowW(argument, nullptr) ? "present" : "absent");
        return 0;
    }
    if (command == L"close" || command == L"escape") {
        HWND window = FindWindowW(nullptr, argument);
        if (!window)
            return 1;
        if (command == L"close") {
            PostMessageW(window, WM_CLOSE, 0, 0);
        } else {
            post_key(window, VK_ESCAPE);
        }
        return 0;
    }
    // As the user does it from the title bar or the taskbar.
    if (command == L"minimize" || command == L"restore") {
        HWND window = FindWindowW(nullptr, argument);
        if (!window)
            return 1;
        PostMessageW(window, WM_SYSCOMMAND, command == L"minimize" ? SC_MINIMIZE : SC_RESTORE, 0);
        return 0;
    }
    if (command == L"focus") {
        HWND window = FindWindowW(nullptr, argument);
        if (!window)
            return 1;
        SendMessageW(window, WM_SETFOCUS, 0, 0);
        return 0;
    }
    if (command == L"tray-click") {
        HWND tray = tray_window();
        if (!tray)
            return 1;
        // Sent, not posted: when the tool returns, the program has handled the click.
        SendMessageW(tray, tray_callback_message, 1, WM_LBUTTONDOWN);
        SendMessageW(tray, tray_callback_message, 1, WM_LBUTTONUP);
        return 0;
    }
    if (command == L"tray-menu") {
        HWND tray = tray_window();
        if (!tray)
            return 1;
        PostMessageW(tray, tray_callback_message, 1, WM_RBUTTONDOWN);
        PostMessageW(tray, tray_callback_message, 1, WM_RBUTTONUP);
        HWND menu = wait_for(L"#32768");
        if (!menu)
            return 1;
        for (long steps = std::wcstol(argument, nullptr, 10); steps > 0; --steps)
            post_key(menu, VK_DOWN);
        post_key(menu, VK_RETURN);
        return 0;
    }
    return 2;
}
