/*
 * Converts between UTF-8 and Windows' wide strings, going through std::u16string, the type the
 * shared text functions work on.
 */
#include "text.hpp"

#include "taviq/shell/text.hpp"

namespace taviq::shell::win32 {

// wchar_t is a UTF-16 code unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

// Copies unit by unit without checking, so an unpaired surrogate reaches the conversion that
// follows.
std::u16string to_u16(std::wstring_view wide) {
    return {wide.begin(), wide.end()};
}

std::wstring to_wide(std::string_view utf8) {
    const std::u16string wide = utf8_to_utf16(utf8_lossy(utf8)).value_or(u"");
    return {wide.begin(), wide.end()};
}

std::optional<std::string> from_wide(std::wstring_view wide) {
    return utf16_to_utf8(to_u16(wide));
}

std::string from_wide_lossy(std::wstring_view wide) {
    return utf16_to_utf8_lossy(to_u16(wide));
}

}  // namespace taviq::shell::win32
