/*
 * Answers from a scheme name, compared exactly and without its ":", whether the URL Standard
 * treats it as special and which port it implies.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace taviq::url {

// https://url.spec.whatwg.org/#special-scheme
inline bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// https://url.spec.whatwg.org/#default-port
inline std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    // Also reached by "file", which is special but implies no port.
    return std::nullopt;
}

}  // namespace taviq::url
