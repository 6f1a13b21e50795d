#pragma once

// The window classes of this program's own windows.

#include <windows.h>

namespace taviq::shell::win32 {

// Registers a class of this module. A second registration of the same class fails and the first
// stays in force, so the result is not needed: creating the window reports what matters.
inline void register_window_class(const wchar_t* name, WNDPROC procedure, HCURSOR cursor = nullptr,
                                  HBRUSH background = nullptr) {
    WNDCLASSEXW class_info{};
    class_info.cbSize = sizeof(class_info);
    class_info.lpfnWndProc = procedure;
    class_info.hInstance = GetModuleHandleW(nullptr);
    class_info.hCursor = cursor;
    class_info.hbrBackground = background;
    class_info.lpszClassName = name;
    RegisterClassExW(&class_info);
}

}  // namespace taviq::shell::win32
