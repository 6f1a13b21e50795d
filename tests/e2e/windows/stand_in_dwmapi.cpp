// A stand-in for the desktop window manager's attributes, which Wine accepts and forgets: the window's
// immersive dark mode is kept as a property of the window, where another process (the probe) reads
// it as DwmGetWindowAttribute would answer. Loaded instead of Wine's own with WINEDLLOVERRIDES
// "dwmapi=n" from the program's folder. Every other attribute is refused, as an older Windows
// refuses this one.

#include <windows.h>

namespace {

constexpr DWORD use_immersive_dark_mode = 20;
constexpr wchar_t property[] = L"taviq-stand-in-immersive-dark-mode";

// S_OK, or what both calls answer for a window that is not one, another attribute or a value not a BOOL.
HRESULT check(HWND window, DWORD attribute, const void* value, DWORD size) {
    if (!IsWindow(window))
        return E_HANDLE;
    if (attribute != use_immersive_dark_mode || value == nullptr || size != sizeof(BOOL))
        return E_INVALIDARG;
    return S_OK;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    if (const HRESULT refused = check(window, attribute, value, size); FAILED(refused))
        return refused;
    // 1 for FALSE, 2 for TRUE: a window that was never set has no property.
    const auto stored = static_cast<ULONG_PTR>(*static_cast<const BOOL*>(value) ? 2 : 1);
    return SetPropW(window, property, reinterpret_cast<HANDLE>(stored)) ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmGetWindowAttribute(HWND window, DWORD attribute, PVOID value, DWORD size) {
    if (const HRESULT refused = check(window, attribute, value, size); FAILED(refused))
        return refused;
    *static_cast<BOOL*>(value) = reinterpret_cast<ULONG_PTR>(GetPropW(window, property)) == 2;
    return S_OK;
}
