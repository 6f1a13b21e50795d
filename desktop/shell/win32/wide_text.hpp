#pragma once

// Text between the program's UTF-8 and the UTF-16 of the Win32 functions and the runtime's strings,
// over the shell's one set of conversions.

#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell::win32 {

// Strict: nullopt when the input is not valid (a broken UTF-8 sequence, an unpaired surrogate).
std::optional<std::wstring> to_wide(std::string_view utf8);
std::optional<std::string> from_wide(std::wstring_view wide);
// Lossy: every invalid part becomes U+FFFD.
std::wstring to_wide_lossy(std::string_view utf8);
std::string from_wide_lossy(std::wstring_view wide);

// The same code units, as the portable code takes them.
std::u16string to_u16(std::wstring_view wide);

}  // namespace taviq::shell::win32
