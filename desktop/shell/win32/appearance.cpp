/*
 * Reads the user's light or dark choice, recognises the message that announces a change of it, and
 * supplies the matching window background and title bar. No state is kept: apps_use_dark_theme
 * reads the registry anew on each call.
 */
#include "win32/appearance.hpp"

#include <dwmapi.h>

#include <cwchar>

namespace taviq::shell::win32 {

namespace {

constexpr wchar_t personalize_key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// DWMWA_USE_IMMERSIVE_DARK_MODE, which the toolchain's headers do not name yet.
constexpr DWORD use_immersive_dark_mode = 20;

}  // namespace

bool apps_use_dark_theme() {
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, personalize_key, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr,
                     &light, &size) != ERROR_SUCCESS)
        return false;
    return light == 0;
}

bool is_color_set_change(LPARAM lparam) {
    const auto* area = reinterpret_cast<const wchar_t*>(lparam);
    return area != nullptr && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

COLORREF window_background(bool dark) {
    return dark ? RGB(32, 32, 32) : GetSysColor(COLOR_WINDOW);
}

void set_dark_title_bar(HWND window, bool dark) {
    // The attribute is read as a four-byte BOOL, so the one-byte bool is widened before its
    // address and size are passed.
    const BOOL value = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, use_immersive_dark_mode, &value, sizeof(value));
}

}  // namespace taviq::shell::win32
