#include "wide_text.hpp"

#include <windows.h>

#include <combaseapi.h>

#include <cwchar>

namespace taviq::shell::win32 {

std::optional<std::wstring> widen(std::string_view utf8) {
    if (utf8.empty())
        return std::wstring{};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring utf16(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), utf16.data(),
                        length);
    return utf16;
}

std::optional<std::string> narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return std::string{};
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(),
                                           static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::nullopt;
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), static_cast<int>(utf16.size()),
                        utf8.data(), length, nullptr, nullptr);
    return utf8;
}

wchar_t* co_task_copy(std::wstring_view text) {
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    std::wmemcpy(copy, text.data(), text.size());
    copy[text.size()] = L'\0';
    return copy;
}

}  // namespace taviq::shell::win32
