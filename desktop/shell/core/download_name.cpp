#include "taviq/shell/download_name.hpp"

#include <cstddef>

namespace taviq::shell {
namespace {

// Room for " (9999)" and the partial file's suffixes within the 255 bytes a file name may have.
constexpr std::size_t max_name_bytes = 200;
constexpr int max_tries = 10000;

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts text to at most `bytes`, never inside a UTF-8 sequence.
std::string_view cut(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && is_continuation_byte(text[bytes]))
        --bytes;
    return text.substr(0, bytes);
}

// Where the extension starts ("." included), or the end: a dot that is first or last begins none.
std::size_t extension_start(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return name.size();
    return dot;
}

}  // namespace

std::string safe_file_name(std::string_view suggested) {
    std::string name;
    for (char c : suggested)
        name.push_back(c == '/' || c == '\\' ? '_' : c);
    name.erase(0, name.find_first_not_of('.'));
    if (name.empty())
        return "download";
    if (name.size() > max_name_bytes) {
        const std::string_view whole = name;
        std::string_view extension = whole.substr(extension_start(whole));
        if (extension.size() > max_name_bytes / 4)
            extension = {};
        name = std::string(
                   cut(whole.substr(0, whole.size() - extension.size()), max_name_bytes - extension.size())) +
               std::string(extension);
    }
    return name;
}

std::optional<std::string> unique_file_name(std::string_view name,
                                            const std::function<bool(const std::string&)>& taken) {
    const std::string whole(name);
    if (!taken(whole))
        return whole;
    const std::size_t split = extension_start(name);
    const std::string_view stem = name.substr(0, split);
    const std::string_view extension = name.substr(split);
    for (int n = 1; n < max_tries; ++n) {
        std::string candidate = std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
        if (!taken(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace taviq::shell
