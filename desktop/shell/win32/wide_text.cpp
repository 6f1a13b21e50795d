#include "win32/wide_text.hpp"

#include "taviq/shell/text.hpp"

namespace taviq::shell::win32 {
namespace {

// wchar_t is a UTF-16 code unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring to_wstring(std::u16string_view units) {
    return {units.begin(), units.end()};
}

}  // namespace

std::u16string to_u16(std::wstring_view wide) {
    return {wide.begin(), wide.end()};
}

std::optional<std::wstring> to_wide(std::string_view utf8) {
    const auto units = utf8_to_utf16(utf8);
    if (!units)
        return std::nullopt;
    return to_wstring(*units);
}

std::optional<std::string> from_wide(std::wstring_view wide) {
    return utf16_to_utf8(to_u16(wide));
}

std::wstring to_wide_lossy(std::string_view utf8) {
    return to_wstring(utf8_to_utf16_lossy(utf8));
}

std::string from_wide_lossy(std::wstring_view wide) {
    return utf16_to_utf8_lossy(to_u16(wide));
}

}  // namespace taviq::shell::win32
