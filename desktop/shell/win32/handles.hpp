#pragma once

// Owners of Win32 handles: each closes its handle with the function that belongs to it.

#include <windows.h>

#include <combaseapi.h>

#include <memory>
#include <type_traits>

namespace taviq::shell::win32 {

struct CloseKernelHandle {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
struct DestroyWindowHandle {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct DestroyMenuHandle {
    void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
struct CloseRegistryKey {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
struct FreeLocal {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};
struct FreeCoTaskMemory {
    void operator()(void* memory) const noexcept { CoTaskMemFree(memory); }
};

template <class Handle, class Close>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, Close>;

using KernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
using WindowHandle = UniqueHandle<HWND, DestroyWindowHandle>;
using IconHandle = UniqueHandle<HICON, DestroyIconHandle>;
using BitmapHandle = UniqueHandle<HBITMAP, DeleteGdiObject>;
using MenuHandle = UniqueHandle<HMENU, DestroyMenuHandle>;
using RegistryKeyHandle = UniqueHandle<HKEY, CloseRegistryKey>;
// A string handed out from CoTaskMemAlloc, as COM and the shell's folder functions hand them out.
using CoTaskString = std::unique_ptr<wchar_t, FreeCoTaskMemory>;

}  // namespace taviq::shell::win32
