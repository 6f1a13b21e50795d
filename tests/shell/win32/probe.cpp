// Sends the messages a test needs to another process's windows and prints what it finds, one line.
//   probe window CLASS|- [TITLE]        visible=0|1 iconic=0|1 title=... client=WxH pid=N frame=L,T,R,B hwnd=N
//   probe resize CLASS WIDTH HEIGHT     asks for that frame size; prints the client size it got
//   probe move CLASS LEFT TOP           moves the window's frame there; prints where it is
//   probe copydata LAYOUT PIECE...      sends the pieces to the receiving window, joined by NUL
//                                       (layout 0x607) or "|" (any other layout); prints the result
//   probe hold-mutex NAME MILLISECONDS  holds the named mutex for a while ("holding" on stderr)
//   probe post CLASS MESSAGE WPARAM LPARAM
//   probe tray-icon exists|delete [HWND]  the tray window's icon in the notification area (of the
//                                       window HWND, which may be gone, if given)
//   probe taskbar-created               broadcasts "TaskbarCreated"
//   probe refusing-tray MILLISECONDS    a notification area that is not ready: a window of the class
//                                       Wine's shell sends icons to, found before Wine's own, that
//                                       refuses every icon ("refusing", then "refused" for each, on
//                                       stderr); then it goes and "TaskbarCreated" is broadcast, as
//                                       when the desktop's shell has come up
//   probe menu                          the entries of the open popup menu
//   probe tooltip                       the text of the tooltip on show
//   probe foreground                    the class of the foreground window
//   probe dark-mode CLASS               the window's immersive dark mode as the stand-in window
//                                       manager keeps it: dark-mode=on|off|unset
//   probe setting-change AREA           broadcasts WM_SETTINGCHANGE naming that area, as Windows does
//                                       when the user changes it
//   probe pixel CLASS X Y               the colour of the window's client area there: RRGGBB
//   probe end-session PID               closes the process as Restart Manager does: WM_QUERYENDSESSION
//                                       with ENDSESSION_CLOSEAPP to each of its top-level windows, then,
//                                       when none refused, WM_ENDSESSION; prints "agreed=N of M"
//   probe handles PID                   the process's count of kernel handles: handles=N

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

unsigned long long number(const wchar_t* text) {
    return std::wcstoull(text, nullptr, 0);
}

int fail(const char* why) {
    std::printf("error %s\n", why);
    return 1;
}

HWND tray_window() {
    return FindWindowW(L"taviq-tray", nullptr);
}

NOTIFYICONDATAW tray_icon(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = 1;
    return data;
}

LRESULT CALLBACK refusing_tray(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COPYDATA) {
        std::fprintf(stderr, "refused\n");
        std::fflush(stderr);
        return FALSE;
    }
    if (message == WM_TIMER) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void broadcast_taskbar_created() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_NORMAL, 5000,
                        &result);
}

std::vector<HWND> top_level_windows(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            auto* asked = reinterpret_cast<Search*>(found);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == asked->process)
                asked->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The process's kernel handles, from the system's list of every handle (Wine answers no
// GetProcessHandleCount).
std::optional<unsigned long> handle_count(DWORD process) {
    struct Entry {
        ULONG process;
        BYTE type;
        BYTE flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    struct Handles {
        ULONG count;
        Entry entries[1];
    };
    using Query = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    constexpr ULONG system_handle_information = 16;
    constexpr LONG length_mismatch = static_cast<LONG>(0xC0000004);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr)
        return std::nullopt;
    std::vector<char> buffer(1 << 20);
    LONG status = 0;
    ULONG length = 0;
    while ((status = query(system_handle_information, buffer.data(), static_cast<ULONG>(buffer.size()),
                           &length)) == length_mismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return std::nullopt;
    const auto* handles = reinterpret_cast<const Handles*>(buffer.data());
    unsigned long count = 0;
    for (ULONG i = 0; i < handles->count; ++i)
        count += handles->entries[i].process == process;
    return count;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return fail("usage");
    const std::wstring command = argv[1];

    if (command == L"window" && argc >= 3) {
        HWND window = FindWindowW(argv[2], argc >= 4 ? argv[3] : nullptr);
        if (window == nullptr)
            return fail("no-window");
        wchar_t title[256] = {};
        GetWindowTextW(window, title, 256);
        RECT client{};
        GetClientRect(window, &client);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        RECT frame{};
        GetWindowRect(window, &frame);
        std::printf("visible=%d iconic=%d title=%s client=%ldx%ld pid=%lu frame=%ld,%ld,%ld,%ld hwnd=%llu\n",
                    IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0, narrow(title).c_str(),
                    client.right, client.bottom, process, frame.left, frame.top, frame.right, frame.bottom,
                    static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));
        return 0;
    }
    if (command == L"resize" && argc >= 5) {
        HWND window = FindWindowW(argv[2], nullptr);
        if (window == nullptr)
            return fail("no-window");
        SetWindowPos(window, nullptr, 0, 0, static_cast<int>(number(argv[3])),
                     static_cast<int>(number(argv[4])), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        GetClientRect(window, &client);
        std::printf("client=%ldx%ld\n", client.right, client.bottom);
        return 0;
    }
    if (command == L"move" && argc >= 5) {
        HWND window = FindWindowW(argv[2], nullptr);
        if (window == nullptr)
            return fail("no-window");
        SetWindowPos(window, nullptr, static_cast<int>(number(argv[3])), static_cast<int>(number(argv[4])), 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT frame{};
        GetWindowRect(window, &frame);
        std::printf("frame=%ld,%ld\n", frame.left, frame.top);
        return 0;
    }
    if (command == L"copydata" && argc >= 3) {
        const auto layout = static_cast<ULONG_PTR>(number(argv[2]));
        std::string payload;
        for (int i = 3; i < argc; ++i) {
            if (i > 3)
                payload.push_back(layout == 0x607 ? '\0' : '|');
            payload += narrow(argv[i]);
        }
        HWND window = FindWindowW(L"com.orenvaltis.taviq-sic", L"com.orenvaltis.taviq-siw");
        if (window == nullptr)
            return fail("no-window");
        COPYDATASTRUCT data{layout, static_cast<DWORD>(payload.size()), payload.data()};
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000,
                            &result);
        std::printf("result=%llu\n", static_cast<unsigned long long>(result));
        return 0;
    }
    if (command == L"hold-mutex" && argc >= 4) {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, argv[2]);
        std::fprintf(stderr, "holding\n");
        Sleep(static_cast<DWORD>(number(argv[3])));
        CloseHandle(mutex);
        return 0;
    }
    if (command == L"dark-mode" && argc >= 3) {
        HWND window = FindWindowW(argv[2], nullptr);
        if (window == nullptr)
            return fail("no-window");
        const auto stored =
            reinterpret_cast<ULONG_PTR>(GetPropW(window, L"taviq-stand-in-immersive-dark-mode"));
        std::printf("dark-mode=%s\n", stored == 2 ? "on" : stored == 1 ? "off" : "unset");
        return 0;
    }
    if (command == L"setting-change" && argc >= 3) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(argv[2]), SMTO_NORMAL,
                            5000, &result);
        std::printf("sent\n");
        return 0;
    }
    if (command == L"pixel" && argc >= 5) {
        HWND window = FindWindowW(argv[2], nullptr);
        if (window == nullptr)
            return fail("no-window");
        const HDC context = GetDC(window);
        const COLORREF colour =
            GetPixel(context, static_cast<int>(number(argv[3])), static_cast<int>(number(argv[4])));
        ReleaseDC(window, context);
        std::printf("%02X%02X%02X\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        return 0;
    }
    if (command == L"post" && argc >= 6) {
        HWND window = FindWindowW(argv[2], nullptr);
        if (window == nullptr)
            return fail("no-window");
        PostMessageW(window, static_cast<UINT>(number(argv[3])), static_cast<WPARAM>(number(argv[4])),
                     static_cast<LPARAM>(number(argv[5])));
        std::printf("posted\n");
        return 0;
    }
    if (command == L"tray-icon" && argc >= 3) {
        HWND window =
            argc >= 4 ? reinterpret_cast<HWND>(static_cast<ULONG_PTR>(number(argv[3]))) : tray_window();
        if (window == nullptr)
            return fail("no-window");
        NOTIFYICONDATAW data = tray_icon(window);
        // Changing nothing succeeds only for an icon the notification area knows.
        const bool done =
            Shell_NotifyIconW(std::wstring(argv[2]) == L"delete" ? NIM_DELETE : NIM_MODIFY, &data);
        std::printf("%s\n", done ? "present" : "absent");
        return 0;
    }
    if (command == L"end-session" && argc >= 3) {
        const auto windows = top_level_windows(static_cast<DWORD>(number(argv[2])));
        int agreed = 0;
        for (HWND window : windows) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000,
                                    &answer) &&
                answer)
                ++agreed;
        }
        if (agreed == static_cast<int>(windows.size())) {
            for (HWND window : windows) {
                DWORD_PTR answer = 0;
                SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000,
                                    &answer);
            }
        }
        std::printf("agreed=%d of %zu\n", agreed, windows.size());
        return 0;
    }
    if (command == L"handles" && argc >= 3) {
        const auto count = handle_count(static_cast<DWORD>(number(argv[2])));
        if (!count)
            return fail("no-count");
        std::printf("handles=%lu\n", *count);
        return 0;
    }
    if (command == L"taskbar-created") {
        broadcast_taskbar_created();
        std::printf("sent\n");
        return 0;
    }
    if (command == L"refusing-tray" && argc >= 3) {
        WNDCLASSW tray_class{};
        tray_class.lpfnWndProc = refusing_tray;
        tray_class.hInstance = GetModuleHandleW(nullptr);
        tray_class.lpszClassName = L"Shell_TrayWnd";
        RegisterClassW(&tray_class);
        HWND tray = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 0,
                                    0, nullptr, nullptr, tray_class.hInstance, nullptr);
        if (tray == nullptr || FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr) != tray)
            return fail("shadowed");
        std::fprintf(stderr, "refusing\n");
        std::fflush(stderr);
        SetTimer(tray, 1, static_cast<UINT>(number(argv[2])), nullptr);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        DestroyWindow(tray);
        broadcast_taskbar_created();
        std::fprintf(stderr, "gone\n");
        return 0;
    }
    if (command == L"menu") {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (popup == nullptr || !IsWindowVisible(popup))
            return fail("no-menu");
        auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        const int count = GetMenuItemCount(menu);
        std::printf("entries=%d", count);
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOW item{};
            wchar_t text[128] = {};
            item.cbSize = sizeof(item);
            item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
            item.dwTypeData = text;
            item.cch = 128;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
            if (item.fType & MFT_SEPARATOR) {
                std::printf(" [-]");
            } else {
                std::printf(" [%u:%s%s]", item.wID, narrow(text).c_str(),
                            (item.fState & MFS_CHECKED) ? ":checked" : "");
            }
        }
        std::printf("\n");
        return 0;
    }
    if (command == L"tooltip") {
        // The text of the tooltip on show, whichever process it belongs to.
        std::wstring shown;
        EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                if (std::wstring(name) != L"tooltips_class32" || !IsWindowVisible(window))
                    return TRUE;
                // GetWindowTextW reads only a foreign window's caption; the tooltip answers WM_GETTEXT.
                wchar_t text[256] = {};
                DWORD_PTR copied = 0;
                SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                                    &copied);
                *reinterpret_cast<std::wstring*>(found) = text;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&shown));
        std::printf("tooltip=%s\n", narrow(shown).c_str());
        return 0;
    }
    if (command == L"foreground") {
        wchar_t name[128] = {};
        GetClassNameW(GetForegroundWindow(), name, 128);
        std::printf("foreground=%s\n", narrow(name).c_str());
        return 0;
    }
    return fail("usage");
}
