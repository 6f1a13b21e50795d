#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::shell {

// The message a second copy sends to the running one: its working directory and arguments.
inline constexpr std::uint64_t second_copy_layout = 0x607;  // UTF-8, pieces after the directory NUL-separated
inline constexpr std::uint64_t second_copy_legacy_layout =
    0x606;  // up to the first NUL, pieces separated by "|"

struct SecondCopyNames {
    std::u16string mutex;         // identifier + "-sim"
    std::u16string window_class;  // identifier + "-sic"
    std::u16string window_title;  // identifier + "-siw"
};

SecondCopyNames second_copy_names(std::string_view identifier);

// The payload: the working directory, then for every argument a NUL and the argument. UTF-16 in
// (unpaired surrogates become U+FFFD), UTF-8 out, no terminating NUL.
std::string encode_second_copy_payload(std::u16string_view working_directory,
                                       std::span<const std::u16string> arguments);

struct SecondCopyMessage {
    std::string working_directory;
    std::vector<std::string> arguments;
};

// Decodes a payload by its dwData; nullopt for a layout the receiver ignores.
std::optional<SecondCopyMessage> decode_second_copy_payload(std::uint64_t layout,
                                                            std::span<const std::uint8_t> payload);

}  // namespace taviq::shell
