#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell {

// The shell's conversions between the platforms' text encodings; each function has one failure rule,
// which its name says.
// Strict: nullopt when the input is not valid (an unpaired surrogate, an invalid UTF-8 sequence).
std::optional<std::string> utf16_to_utf8(std::u16string_view text);
std::optional<std::u16string> utf8_to_utf16(std::string_view text);
// Lossy: every invalid part becomes U+FFFD (each maximal invalid subpart of UTF-8 becomes one).
std::string utf16_to_utf8_lossy(std::u16string_view text);
std::u16string utf8_to_utf16_lossy(std::string_view bytes);
std::string utf8_lossy(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

}  // namespace taviq::shell
