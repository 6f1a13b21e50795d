#pragma once

#include <windows.h>

namespace taviq::shell::win32 {

// Whether the user's apps are set to dark: AppsUseLightTheme 0 under the user's Personalize key.
// Without the value (Windows before 10, or never chosen) apps are light.
bool apps_use_dark_theme();

// Whether a WM_SETTINGCHANGE tells of a change of the apps' colour set (lParam "ImmersiveColorSet").
bool is_color_set_change(LPARAM lparam);

// The background a window shows where nothing else draws, as while its page loads.
COLORREF window_background(bool dark);

// Gives the window a dark or a light title bar. Windows before 10 20H1 does not know the attribute
// and refuses it: the window keeps the light one.
void set_dark_title_bar(HWND window, bool dark);

}  // namespace taviq::shell::win32
