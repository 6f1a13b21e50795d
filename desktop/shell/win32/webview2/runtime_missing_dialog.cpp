#include "win32/webview2/runtime_missing_dialog.hpp"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace taviq::shell::win32 {

namespace {

constexpr wchar_t content[] =
    L"Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from "
    L"<a href=\"https://developer.microsoft.com/microsoft-edge/webview2/consumer/\">"
    L"https://developer.microsoft.com/microsoft-edge/webview2/consumer/</a>\n\n"
    L"You may have it installed on another user account, but it is not available for this one.\n";

HRESULT CALLBACK on_dialog_event(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
    if (notification == TDN_HYPERLINK_CLICKED) {
        // The dialog stays open: the user dismisses it when done.
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(lparam), nullptr, nullptr, SW_SHOWNORMAL);
    }
    return S_OK;
}

}  // namespace

void show_runtime_missing_dialog() {
    // Looked up at run time: comctl32 has TaskDialogIndirect only in version 6, which the executable's
    // manifest selects; a missing import would stop the program from loading at all.
    using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    const HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    if (!comctl32)
        return;
    const auto task_dialog_indirect = reinterpret_cast<TaskDialogIndirectFunction>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "TaskDialogIndirect")));
    if (task_dialog_indirect) {
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof(config);
        config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_OK_BUTTON;
        config.pszWindowTitle = L"Error";
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = content;
        config.pfCallback = on_dialog_event;
        task_dialog_indirect(&config, nullptr, nullptr, nullptr);
    }
    FreeLibrary(comctl32);
}

}  // namespace taviq::shell::win32
