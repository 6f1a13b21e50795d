// A fast path in front of the basic URL parser: one pass over input of the most common shape, written
// straight into the URL's serialization. It takes the input only where each step is plain, and otherwise
// leaves it to the state machine, so that the two always agree (the fuzzer checks that they do).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "code_point_runs.hpp"
#include "host_parser.hpp"
#include "parser.hpp"
#include "scheme.hpp"
#include "url_record.hpp"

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

// Where a host ends: the code points that end the authority, and those the authority state treats apart
// (":" starts the port, "@" brings credentials, brackets an IPv6 address).
constexpr Delimiters host_ends("/\\?#:@[]");

// What each byte is to the fast path in a path: what ends a segment or the path, and what needs more
// than copying: percent-encoding, or a backslash.
struct CodePointKinds {
    static constexpr std::uint8_t copied = 0, slash = 1, path_ends = 2, careful = 3;
    std::array<std::uint8_t, 256> path{};
    constexpr CodePointKinds() {
        for (int b = 0; b < 256; ++b) {
            const auto c = static_cast<char>(b);
            path[b] = c == '/'                            ? slash
                      : c == '?' || c == '#'              ? path_ends
                      : c == '\\' || path_set.contains(c) ? careful
                                                          : copied;
        }
    }
};
constexpr CodePointKinds kinds;

bool ends_authority(std::string_view input, std::size_t i) {
    return i >= input.size() || input[i] == '/' || input[i] == '\\' || input[i] == '?' || input[i] == '#';
}

enum class Dots { None, One, Two };

// https://url.spec.whatwg.org/#single-dot-path-segment and
// https://url.spec.whatwg.org/#double-dot-path-segment
Dots dot_segment(std::string_view segment) {
    if (segment.empty() || segment.size() > 6 || (segment[0] != '.' && segment[0] != '%'))
        return Dots::None;
    char lower[6];
    for (std::size_t i = 0; i < segment.size(); ++i)
        lower[i] = static_cast<char>(segment[i] | (is_ascii_alpha(segment[i]) ? 0x20 : 0));
    const std::string_view text(lower, segment.size());
    if (text == "." || text == "%2e")
        return Dots::One;
    if (text == ".." || text == ".%2e" || text == "%2e." || text == "%2e%2e")
        return Dots::Two;
    return Dots::None;
}

// The path state's steps, one segment at a time, from i on to the end of the path.
void take_path_segments(std::string& out, std::string_view input, std::size_t& i) {
    const std::size_t path_start = out.size();
    for (;;) {
        const std::size_t segment_start = out.size();
        out += '/';
        i = special_path_run.append(out, input, i);
        const bool slash = i < input.size() && (input[i] == '/' || input[i] == '\\');
        const Dots dots = dot_segment(std::string_view(out).substr(segment_start + 1));
        if (dots != Dots::None) {
            out.resize(segment_start);
            if (dots == Dots::Two && out.size() > path_start)
                out.resize(out.rfind('/'));
            if (!slash)
                out += '/';
        }
        if (!slash)
            return;
        ++i;
    }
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
    // The serialization is about as long as the input: IPv4 addresses and percent-encoding may lengthen it.
    UrlWriter writer(url, size + 16);
    std::string& out = writer.out();
    out.resize(i);
    for (std::size_t k = 0; k < i; ++k)
        out[k] = static_cast<char>(input[k] | (is_ascii_alpha(input[k]) ? 0x20 : 0));
    const std::string_view scheme = out;
    if (!is_special_scheme(scheme) || scheme == "file")
        return false;
    const std::optional<std::uint16_t> scheme_port = default_port(scheme);
    writer.end_scheme();
    writer.start_authority();
    i += 3;

    // Host and port: no credentials; an IPv6 address goes to its parser whole.
    const std::size_t host_start = i;
    const std::size_t host_out = out.size();
    bool plain = true;
    if (input[i] == '[') {
        plain = false;
        ++i;
        while (i < size && (is_ascii_hex_digit(input[i]) || input[i] == ':' || input[i] == '.'))
            ++i;
        if (i >= size || input[i] != ']')
            return false;
        ++i;
    } else {
        // Up to its end, the host is a plain ASCII domain unless it holds a forbidden domain code point,
        // "%" to decode or non-ASCII to map.
        for (;; ++i) {
            i = find_notable<'/', '\\', '?', '#', ':', '@', '[', ']', '%', '<', '>', '^', '|'>(input, i);
            if (i >= size || host_ends.contains(input[i]))
                break;
            plain = false;
        }
        // Then lower-casing is all of domain to ASCII.
        if (plain)
            append_ascii_lower_case(out, input.substr(host_start, i - host_start));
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
    if (!ends_authority(input, i) || host_end == host_start)
        return false;
    std::expected<HostKind, ParseError> kind(std::in_place, HostKind::Domain);
    if (!plain) {
        kind = parse_host(input.substr(host_start, host_end - host_start), IsOpaque::No, out);
    } else {
        kind = finish_ascii_domain(out, host_out);
    }
    if (!kind)
        return false;
    writer.end_host(*kind);
    if (port && scheme_port != *port)
        writer.add_port(static_cast<std::uint16_t>(*port));

    // Path: the path start state skips one slash; a special URL's path is never empty.
    writer.start_path();
    if (i < size && (input[i] == '/' || input[i] == '\\'))
        ++i;
    // Most paths are copied as they stand: those with nothing to encode and no segment that could be a
    // dot segment. The others are taken segment by segment.
    auto may_be_dots = [&](std::size_t at) { return at < size && (input[at] == '.' || input[at] == '%'); };
    std::size_t end = i;
    bool careful = may_be_dots(end);
    while (!careful && end < size) {
        const std::uint8_t code_point = kinds.path[static_cast<unsigned char>(input[end])];
        if (code_point == CodePointKinds::path_ends)
            break;
        careful = code_point == CodePointKinds::careful ||
                  (code_point == CodePointKinds::slash && may_be_dots(end + 1));
        ++end;
    }
    if (!careful) {
        out += '/';
        out.append(input.data() + i, end - i);
        i = end;
    } else {
        take_path_segments(out, input, i);
    }

    if (i < size && input[i] == '?') {
        writer.start_query();
        i = special_query_run.append(out, input, i + 1);
    }
    if (i < size && input[i] == '#') {
        writer.start_fragment();
        fragment_run.append(out, input, i + 1);
    }
    return true;
}

}  // namespace taviq::url
