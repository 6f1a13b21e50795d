// Alone in its file, and without the bounds-checked string operations that bring the C++ runtime's
// exceptions with them, so that the installer's actions take it and nothing else.
#include "win32/webview2/runtime_discovery.hpp"

namespace taviq::shell::win32 {

std::optional<std::array<unsigned, 4>> parse_version(std::wstring_view text) {
    std::array<unsigned, 4> version{};
    for (std::size_t i = 0; i < version.size(); ++i) {
        const auto end = text.find(L'.');
        const std::wstring_view part(text.data(), end == std::wstring_view::npos ? text.size() : end);
        if (part.empty() || part.size() > 9)
            return std::nullopt;
        unsigned value = 0;
        for (wchar_t c : part) {
            if (c < L'0' || c > L'9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - L'0');
        }
        version[i] = value;
        if ((end == std::wstring_view::npos) != (i + 1 == version.size()))
            return std::nullopt;
        if (end != std::wstring_view::npos)
            text.remove_prefix(end + 1);
    }
    return version;
}

}  // namespace taviq::shell::win32
