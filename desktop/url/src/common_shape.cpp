// A fast path in front of the basic URL parser: one pass over input of the most common shape, written
// straight into the URL's serialization. It takes the input only where each step is plain, and otherwise
// leaves it to the state machine, so that the two always agree (the fuzzer checks that they do).

#include <algorithm>
#include <array>
#include <bit>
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

// Where the fast path's scan of a path from `from` on stops: at "?", "#" or the input's end, the path
// being plain up to there; or earlier, at what needs the path state's steps: a code point to encode, a
// backslash, or a segment that starts with "." or "%" and so may be a dot segment.
struct PathScan {
    std::size_t end;
    bool plain;
};

PathScan scan_path(std::string_view input, std::size_t from) {
    const std::size_t size = input.size();
    bool segment_starts = true;
#if defined(__SSE2__)
    if (size >= 16) {
        for (;;) {
            // Sixteen bytes at p; at the end the last sixteen, of which those before `from` are seen already.
            const std::size_t p = std::min(from, size - 16);
            const std::size_t seen = from - p;
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input.data() + p));
            auto bits = [&bytes](char c) {
                return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
            };
            // Compared as signed bytes, everything from 0x80 up is below the space too.
            const unsigned special =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x21)))) |
                bits(0x7F) | bits('"') | bits('<') | bits('>') | bits('^') | bits('`') | bits('{') | bits('}') |
                bits('\\') | bits('?') | bits('#');
            const unsigned slashes = bits('/');
            const unsigned segment_starts_at = (slashes << 1) | (segment_starts ? 1u << seen : 0u);
            const unsigned stops = ((special | (segment_starts_at & (bits('.') | bits('%')))) >> seen) << seen;
            if ((stops & 0xFFFF) != 0) {
                const std::size_t at = p + static_cast<unsigned>(std::countr_zero(stops));
                return {at, input[at] == '?' || input[at] == '#'};
            }
            if (p + 16 == size)
                return {size, true};
            segment_starts = (slashes >> 15) != 0;
            from = p + 16;
        }
    }
#endif
    for (; from < size; ++from) {
        const char c = input[from];
        if (c == '?' || c == '#')
            return {from, true};
        if (c == '\\' || path_set.contains(c) || (segment_starts && (c == '.' || c == '%')))
            return {from, false};
        segment_starts = c == '/';
    }
    return {size, true};
}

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

    // Scheme: a special one other than "file" (those with a default port, whose names are at most five
    // letters), then "//" and a code point that is no further slash.
    while (i < size && i <= 5 && is_ascii_alpha(input[i]))
        ++i;
    if (i == 0 || i >= size || input[i] != ':' || i + 3 >= size || input[i + 1] != '/' || input[i + 2] != '/' ||
        input[i + 3] == '/' || input[i + 3] == '\\')
        return false;
    // The serialization is about as long as the input: IPv4 addresses and percent-encoding may lengthen it.
    UrlWriter writer(url, size + 16);
    std::string& out = writer.out();
    append_ascii_lower_case(out, input.substr(0, i));
    const std::optional<std::uint16_t> scheme_port = default_port(out);
    if (!scheme_port)
        return false;
    writer.end_scheme();
    writer.start_authority();
    i += 3;

    // Host and port. An "@" where they end means credentials came first: they are written, and the host
    // and port are read again after the "@" (a second one is left to the state machine).
    const std::size_t authority_start = i;
    std::size_t host_start = i;
    std::size_t host_end = i;
    bool plain = true;
    // The port's digits, if there is a ":" after the host.
    std::uint32_t port = 0;
    bool has_port = false;
    for (bool after_credentials = false;; after_credentials = true) {
        host_start = i;
        plain = true;
        port = 0;
        has_port = false;
        if (input[i] == '[') {
            // An IPv6 address goes to its parser whole.
            plain = false;
            ++i;
            while (i < size && (is_ascii_hex_digit(input[i]) || input[i] == ':' || input[i] == '.'))
                ++i;
            if (i < size && input[i] == ']')
                ++i;
        } else {
            // Up to its end, the host is a plain ASCII domain unless it holds a forbidden domain code
            // point, "%" to decode or non-ASCII to map.
            i = find_notable<'/', '\\', '?', '#', ':', '@', '[', ']', '%', '<', '>', '^', '|'>(input, i);
            if (i < size && !host_ends.contains(input[i])) {
                plain = false;
                while (i < size && !host_ends.contains(input[i]))
                    ++i;
            }
        }
        host_end = i;
        if (i < size && input[i] == ':') {
            for (++i; i < size && is_ascii_digit(input[i]); ++i) {
                port = port * 10 + static_cast<std::uint32_t>(input[i] - '0');
                has_port = true;
                if (port > 65535)
                    return false;
            }
        }
        if (ends_authority(input, i) && host_end > host_start)
            break;
        if (after_credentials)
            return false;

        // Credentials: what comes before the first "@" of the authority, the username up to the first ":".
        std::size_t at = authority_start;
        for (;; ++at) {
            at = find_notable<'@', '/', '\\', '?', '#'>(input, at);
            if (at >= size || input[at] == '@' || ends_authority(input, at))
                break;
        }
        if (at >= size || input[at] != '@')
            return false;
        const std::string_view userinfo = input.substr(authority_start, at - authority_start);
        const std::size_t colon = userinfo.find(':');
        const std::string_view username = userinfo.substr(0, colon);
        const std::string_view password = colon == std::string_view::npos ? "" : userinfo.substr(colon + 1);
        if (!username.empty() || !password.empty()) {
            append_percent_encoded(out, username, userinfo_set);
            writer.end_username();
            if (!password.empty()) {
                out += ':';
                append_percent_encoded(out, password, userinfo_set);
            }
            writer.end_credentials();
        }
        i = at + 1;
        if (i >= size)
            return false;
    }
    const std::size_t host_out = out.size();
    const std::string_view host = input.substr(host_start, host_end - host_start);
    std::expected<HostKind, ParseError> kind(std::in_place, HostKind::Domain);
    if (plain) {
        // Lower-casing is then all of domain to ASCII.
        append_ascii_lower_case(out, host);
        kind = finish_ascii_domain(out, host_out);
    } else {
        kind = parse_host(host, IsOpaque::No, out);
    }
    if (!kind)
        return false;
    writer.end_host(*kind);
    if (has_port && scheme_port != port)
        writer.add_port(static_cast<std::uint16_t>(port));

    // Path: the path start state skips one slash; a special URL's path is never empty.
    writer.start_path();
    if (i < size && (input[i] == '/' || input[i] == '\\'))
        ++i;
    // Most paths are copied as they stand; the others are taken segment by segment.
    if (const PathScan scan = scan_path(input, i); scan.plain) {
        out += '/';
        out.append(input.data() + i, scan.end - i);
        i = scan.end;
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
