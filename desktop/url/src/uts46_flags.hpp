#pragma once

// The UTS #46 processing the URL Standard asks for, as ICU's option and error bits (ICU's stable C ABI,
// the same numbers in every ICU and in Windows's icu.dll).

#include <cstdint>

namespace taviq::url {

// CheckBidi, CheckJoiners, nontransitional processing; UseSTD3ASCIIRules stays off.
inline constexpr std::uint32_t uts46_check_bidi = 0x4;
inline constexpr std::uint32_t uts46_check_contextj = 0x8;
inline constexpr std::uint32_t uts46_nontransitional_to_ascii = 0x10;
inline constexpr std::uint32_t uts46_nontransitional_to_unicode = 0x20;
inline constexpr std::uint32_t uts46_options =
    uts46_check_bidi | uts46_check_contextj | uts46_nontransitional_to_ascii | uts46_nontransitional_to_unicode;

// ICU always verifies DNS lengths and hyphens; with VerifyDnsLength and CheckHyphens off those errors
// do not count.
inline constexpr std::uint32_t uts46_error_empty_label = 0x1;
inline constexpr std::uint32_t uts46_error_label_too_long = 0x2;
inline constexpr std::uint32_t uts46_error_domain_name_too_long = 0x4;
inline constexpr std::uint32_t uts46_error_leading_hyphen = 0x8;
inline constexpr std::uint32_t uts46_error_trailing_hyphen = 0x10;
inline constexpr std::uint32_t uts46_error_hyphen_3_4 = 0x20;
inline constexpr std::uint32_t uts46_ignored_errors =
    uts46_error_empty_label | uts46_error_label_too_long | uts46_error_domain_name_too_long |
    uts46_error_leading_hyphen | uts46_error_trailing_hyphen | uts46_error_hyphen_3_4;

}  // namespace taviq::url
