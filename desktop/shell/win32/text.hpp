#pragma once

// Text between the program's UTF-8 and the UTF-16 of the Win32 functions.

#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell::win32 {

// Invalid UTF-8 becomes U+FFFD.
std::wstring to_wide(std::string_view utf8);
// nullopt when the text holds an unpaired surrogate.
std::optional<std::string> from_wide(std::wstring_view wide);
std::string from_wide_lossy(std::wstring_view wide);
std::u16string to_u16(std::wstring_view wide);

}  // namespace taviq::shell::win32
