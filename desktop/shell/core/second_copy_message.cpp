#include "taviq/shell/second_copy_message.hpp"

#include "taviq/shell/text.hpp"

namespace taviq::shell {
namespace {

std::u16string with_suffix(std::string_view identifier, std::u16string_view suffix) {
    std::u16string name = utf8_to_utf16_lossy(identifier);
    name += suffix;
    return name;
}

}  // namespace

SecondCopyNames second_copy_names(std::string_view identifier) {
    return {with_suffix(identifier, u"-sim"), with_suffix(identifier, u"-sic"),
            with_suffix(identifier, u"-siw")};
}

std::string encode_second_copy_payload(std::u16string_view working_directory,
                                       std::span<const std::u16string> arguments) {
    std::string payload = utf16_to_utf8_lossy(working_directory);
    for (const auto& argument : arguments) {
        payload.push_back('\0');
        payload += utf16_to_utf8_lossy(argument);
    }
    return payload;
}

std::optional<SecondCopyMessage> decode_second_copy_payload(std::uint64_t layout,
                                                            std::span<const std::uint8_t> payload) {
    std::string_view bytes(reinterpret_cast<const char*>(payload.data()), payload.size());
    char separator = '\0';
    if (layout == second_copy_legacy_layout) {
        bytes = bytes.substr(0, bytes.find('\0'));
        separator = '|';
    } else if (layout != second_copy_layout) {
        return std::nullopt;
    }

    // Neither separator can occur inside a UTF-8 sequence, so decoding first splits the same way.
    const std::string text = utf8_lossy(bytes);
    SecondCopyMessage message;
    std::size_t start = 0;
    std::size_t end = text.find(separator);
    message.working_directory = text.substr(0, end);
    while (end != std::string::npos) {
        start = end + 1;
        end = text.find(separator, start);
        message.arguments.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    }
    return message;
}

}  // namespace taviq::shell
