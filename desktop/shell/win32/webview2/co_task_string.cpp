/*
 * Copies text into memory that COM callers free with CoTaskMemFree, adding the terminator that a
 * string_view does not promise to have.
 */
#include "win32/webview2/co_task_string.hpp"

#include <windows.h>

#include <combaseapi.h>

#include <cwchar>

namespace taviq::shell::win32 {

wchar_t* co_task_copy(std::wstring_view text) {
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    std::wmemcpy(copy, text.data(), text.size());
    copy[text.size()] = L'\0';
    return copy;
}

}  // namespace taviq::shell::win32
