// A fast path in front of the basic URL parser: one pass over input of the most common shape. It takes
// the input only where each step is plain, and otherwise leaves it to the state machine, so that the two
// always agree (the fuzzer checks that they do).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host_parser.hpp"
#include "parser.hpp"
#include "percent_encoding.hpp"
#include "scheme.hpp"

namespace taviq::url {

namespace {

bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_ascii_hex_digit(char c) {
    return is_ascii_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// What may stand in each part without any work beyond copying: printable ASCII that the part's
// percent-encode set leaves alone, and none of the code points that end the part or start another.
struct PlainCodePoints {
    std::array<bool, 256> host{};
    std::array<bool, 256> path{};
    std::array<bool, 256> query{};
    std::array<bool, 256> fragment{};
    constexpr PlainCodePoints() {
        for (int b = 0x21; b < 0x7F; ++b) {
            auto c = static_cast<char>(b);
            bool ends = c == '/' || c == '\\' || c == '?' || c == '#';
            // ':' starts the port, '@' brings credentials, brackets an IPv6 address, '%' escapes to decode.
            host[b] = !ends && c != ':' && c != '@' && c != '[' && c != ']' && c != '%';
            path[b] = !ends && !path_set.contains(c);
            query[b] = c != '#' && !special_query_set.contains(c);
            fragment[b] = !fragment_set.contains(c);
        }
    }
};
constexpr PlainCodePoints plain;

enum class Dots { None, One, Two };

// https://url.spec.whatwg.org/#single-dot-path-segment and
// https://url.spec.whatwg.org/#double-dot-path-segment
Dots dot_segment(std::string_view segment) {
    if (segment.empty() || segment.size() > 6 || (segment[0] != '.' && segment[0] != '%'))
        return Dots::None;
    std::string lower;
    for (char c : segment)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    if (lower == "." || lower == "%2e")
        return Dots::One;
    if (lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e")
        return Dots::Two;
    return Dots::None;
}

}  // namespace

bool parse_common_shape(std::string_view input, Url& url) {
    const std::size_t size = input.size();
    std::size_t i = 0;

    // Scheme: a special one, then "//" and a code point that is no further slash.
    if (size == 0 || !is_ascii_alpha(input[0]))
        return false;
    while (i < size && (is_ascii_alpha(input[i]) || is_ascii_digit(input[i]) || input[i] == '+' ||
                        input[i] == '-' || input[i] == '.'))
        ++i;
    if (i >= size || input[i] != ':' || i + 3 >= size || input[i + 1] != '/' || input[i + 2] != '/' ||
        input[i + 3] == '/' || input[i + 3] == '\\')
        return false;
    url.scheme.assign(input.data(), i);
    for (char& c : url.scheme) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    if (!is_special_scheme(url.scheme) || url.scheme == "file")
        return false;
    i += 3;

    // Host and port: no credentials, nothing to decode; an IPv6 address goes to its parser whole.
    const std::size_t host_start = i;
    if (input[i] == '[') {
        ++i;
        while (i < size && (is_ascii_hex_digit(input[i]) || input[i] == ':' || input[i] == '.'))
            ++i;
        if (i >= size || input[i] != ']')
            return false;
        ++i;
    } else {
        while (i < size && plain.host[static_cast<unsigned char>(input[i])])
            ++i;
    }
    const std::size_t host_end = i;
    std::optional<std::uint32_t> port;
    if (i < size && input[i] == ':') {
        for (++i; i < size && is_ascii_digit(input[i]); ++i) {
            port = port.value_or(0) * 10 + static_cast<std::uint32_t>(input[i] - '0');
            if (*port > 65535)
                return false;
        }
    }
    if ((i < size && input[i] != '/' && input[i] != '?' && input[i] != '#') || host_end == host_start)
        return false;
    auto host = parse_host(input.substr(host_start, host_end - host_start), IsOpaque::No);
    if (!host)
        return false;
    url.host = std::move(*host);
    if (port && default_port(url.scheme) != *port)
        url.port = static_cast<std::uint16_t>(*port);

    // Path: segments that need no encoding; an empty path is "/".
    auto& path = std::get<std::vector<std::string>>(url.path);
    path.reserve(4);
    if (i < size && input[i] == '/')
        ++i;
    for (;;) {
        const std::size_t start = i;
        while (i < size && plain.path[static_cast<unsigned char>(input[i])])
            ++i;
        if (i < size && input[i] != '/' && input[i] != '?' && input[i] != '#')
            return false;
        const std::string_view segment = input.substr(start, i - start);
        const bool slash = i < size && input[i] == '/';
        switch (dot_segment(segment)) {
            case Dots::Two:
                if (!path.empty())
                    path.pop_back();
                [[fallthrough]];
            case Dots::One:
                if (!slash)
                    path.emplace_back();
                break;
            case Dots::None:
                path.emplace_back(segment);
                break;
        }
        if (!slash)
            break;
        ++i;
    }

    if (i < size && input[i] == '?') {
        const std::size_t start = ++i;
        while (i < size && plain.query[static_cast<unsigned char>(input[i])])
            ++i;
        if (i < size && input[i] != '#')
            return false;
        url.query.emplace(input.substr(start, i - start));
    }
    if (i < size && input[i] == '#') {
        const std::size_t start = ++i;
        while (i < size && plain.fragment[static_cast<unsigned char>(input[i])])
            ++i;
        if (i < size)
            return false;
        url.fragment.emplace(input.substr(start, i - start));
    }
    return true;
}

}  // namespace taviq::url
