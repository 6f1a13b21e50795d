/*
 * Turns Win32 error codes into the shell's Error: system_error joins the caller's words with the
 * system's text and adds the kind by which callers can tell failures apart.
 */
#include "win32/system_error.hpp"

#include <memory>

#include "win32/handles.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {

std::string system_message(DWORD code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function writes a pointer to its own allocation into buffer, hence
    // the cast; owner frees it. IGNORE_INSERTS leaves placeholders such as %1 as they are, since
    // no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, FreeLocal> owner(buffer);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.remove_suffix(1);
    // A code without a text gives length 0, so 12345 would read "system error 12345".
    if (text.empty())
        return "system error " + std::to_string(code);
    return from_wide_lossy(text);
}

Error::Kind kind_of(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Error::Kind::NotFound;
        case ERROR_ACCESS_DENIED:
            return Error::Kind::AccessDenied;
        default:
            return Error::Kind::Platform;
    }
}

Error system_error(std::string_view what, DWORD code) {
    return Error{std::string(what) + ": " + system_message(code), kind_of(code)};
}

}  // namespace taviq::shell::win32
