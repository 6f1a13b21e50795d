/*
 * Turns a URL string, with an optional base to resolve it against, into a Url or a ParseError.
 * parse trims the input, drops tabs and newlines and repairs the UTF-8, then tries
 * parse_common_shape and hands whatever that declines to run_state_machine, which relies on this
 * preparation. The machine walks the bytes with one pointer and fills a UrlRecord, which
 * serialize_record turns into the result once the end of input has been handled as a step of its
 * own. The small helpers decide on drive letters, dot segments and delimiters for the states.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "host_parser.hpp"
#include "parser.hpp"
#include "code_point_runs.hpp"
#include "pass_up.hpp"
#include "percent_encoding.hpp"
#include "scheme.hpp"
#include "taviq/url/url.hpp"
#include "url_record.hpp"
#include "utf8.hpp"

namespace taviq::url {

namespace {

// Lies outside 0 to 255, the range of a byte cast to unsigned char, so no input byte can be
// mistaken for the end of input.
constexpr int eof = -1;

bool is_ascii_alpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(int c) {
    return c >= '0' && c <= '9';
}
bool is_ascii_alphanumeric(int c) {
    return is_ascii_alpha(c) || is_ascii_digit(c);
}
char to_ascii_lower(int c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// https://url.spec.whatwg.org/#windows-drive-letter
bool is_windows_drive_letter(std::string_view s) {
    // Exactly two characters: "C:" and "C|" pass, "C" and "C:/" do not. The size test comes first
    // so that s[0] and s[1] are not read out of range.
    return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// https://url.spec.whatwg.org/#normalized-windows-drive-letter
bool is_normalized_windows_drive_letter(std::string_view s) {
    // The bar form fails here; the path state rewrites a leading "C|" segment of a file URL to
    // "C:", after which it passes.
    return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}

// https://url.spec.whatwg.org/#start-with-a-windows-drive-letter
bool starts_with_windows_drive_letter(std::string_view s) {
    if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2)))
        return false;
    if (s.size() == 2)
        return true;
    // The drive letter has to be a whole segment: "C:/x" and "C:?q" qualify, "C:x" does not.
    char third = s[2];
    return third == '/' || third == '\\' || third == '?' || third == '#';
}

// Only a is folded, so lower must already be in lower case; a capital in it could never match. The
// sizes are compared first because std::equal reads as many characters from lower as a has.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view lower) {
    return a.size() == lower.size() &&
           std::equal(
               a.begin(), a.end(), lower.begin(), [](char x, char y) { return to_ascii_lower(x) == y; });
}

// https://url.spec.whatwg.org/#single-dot-path-segment
bool is_single_dot_segment(std::string_view s) {
    // The percent sign is not in path_set, so "%2e" and "%2E" reach this test unencoded and count
    // as a dot.
    return s == "." || equals_ignoring_ascii_case(s, "%2e");
}

// https://url.spec.whatwg.org/#double-dot-path-segment
bool is_double_dot_segment(std::string_view s) {
    return s == ".." || equals_ignoring_ascii_case(s, ".%2e") || equals_ignoring_ascii_case(s, "%2e.") ||
           equals_ignoring_ascii_case(s, "%2e%2e");
}

// A backslash acts as a slash for special schemes only, hence the second set of each pair. The
// host sets also stop at the colon and the brackets, since the host state has to look at each of
// these to tell a port from a colon within an IPv6 address.
constexpr Delimiters authority_end("@/?#");
constexpr Delimiters special_authority_end("@/?#\\");
constexpr Delimiters host_end(":[]/?#");
constexpr Delimiters special_host_end(":[]/?#\\");

// The template characters of path_run are its three delimiters plus the printable members of
// path_set other than space. The delimiters end a run; the set says what is percent-encoded within
// it.
constexpr Run<'/', '?', '#', '"', '<', '>', '^', '`', '{', '}'> path_run(Delimiters("/?#"), path_set);
constexpr Run<'?', '#'> opaque_path_run(Delimiters("?# "), c0_control_set);
constexpr Run<'#', '"', '<', '>'> query_run(Delimiters("#"), query_set);

// The index of the first code point from `from` on that is in the set, or the input's size.
std::size_t find_next(std::string_view input, std::size_t from, const Delimiters& set) {
    while (from < input.size() && !set.contains(input[from]))
        ++from;
    return from;
}

bool is_c0_control_or_space(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}
bool is_ascii_tab_or_newline(char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

// https://url.spec.whatwg.org/#shorten-a-urls-path
void shorten_path(UrlRecord& url) {
    // std::get throws std::bad_variant_access if the path is an opaque string, so this is for list
    // paths only.
    auto& path = std::get<std::vector<std::string>>(url.path);
    if (url.scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0]))
        return;
    if (!path.empty())
        path.pop_back();
}

// The relative states take the base's username, password, host and port together.
void copy_authority(UrlRecord& url, const UrlRecord& from) {
    url.username = from.username;
    url.password = from.password;
    url.host = from.host;
    url.host_kind = from.host_kind;
    url.port = from.port;
}

std::vector<std::string>& path_list(UrlRecord& url) {
    return std::get<std::vector<std::string>>(url.path);
}

// One value for each step of the parse. A state either consumes the current byte or hands it on to
// the next state by stepping the pointer back by one, which the loop's increment then undoes.
enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

}  // namespace

// https://url.spec.whatwg.org/#concept-basic-url-parser
std::expected<Url, ParseError> parse(std::string_view raw_input, const Url* base) {
    std::string cleaned;
    // A view of the caller's bytes or, after a change, of cleaned, which therefore has to live as
    // long as input is used.
    std::string_view input = raw_input;
    // Printable ASCII needs no trimming, no removal of tabs and newlines and no UTF-8 check.
    if (find_notable<>(input, 0) != input.size()) {
        // Remove leading and trailing C0 control or space, then every ASCII tab or newline.
        while (!input.empty() && is_c0_control_or_space(input.front()))
            input.remove_prefix(1);
        while (!input.empty() && is_c0_control_or_space(input.back()))
            input.remove_suffix(1);
        if (std::any_of(input.begin(), input.end(), is_ascii_tab_or_newline)) {
            cleaned.reserve(input.size());
            std::copy_if(input.begin(), input.end(), std::back_inserter(cleaned),
                         [](char c) { return !is_ascii_tab_or_newline(c); });
            input = cleaned;
        }
        // NOTE: the input arrives as UTF-8 bytes rather than code points; ill-formed sequences are read
        // as U+FFFD, as a conversion to a scalar value string would. From here on the parser walks bytes,
        // which is equivalent: every code point it tests for is ASCII, and every percent-encode set holds
        // all non-ASCII code points.
        if (!is_valid_utf8(input)) {
            // The replacement is built in full before it is assigned, which matters because input
            // may be a view of cleaned at this point. The view is then taken again from the new
            // contents.
            cleaned = replace_invalid_utf8(input);
            input = cleaned;
        }
    }
    // parse_common_shape fills this Url in place. If it answers false, the assignment below
    // replaces the whole result, so nothing it may have written is kept.
    std::expected<Url, ParseError> result(std::in_place);
    if (!parse_common_shape(input, *result))
        result = run_state_machine(input, base);
    return result;
}

std::expected<Url, ParseError> run_state_machine(std::string_view input, const Url* base) {
    UrlRecord url;
    // The base's components apart, made when a state first needs them.
    std::optional<UrlRecord> base_record;
    // Dereferences base, so it may be called only where base is known not to be null. The NoScheme
    // state and the test before SpecialRelativeOrAuthority guarantee this for the relative states;
    // the file states test for themselves.
    auto from_base = [&]() -> const UrlRecord& {
        if (!base_record)
            base_record = UrlWriter::record_of(*base);
        return *base_record;
    };
    State state = State::SchemeStart;
    // Gathers the scheme, the port digits, a file host or the current path segment. Each user
    // clears it before another begins, except when FileHost leaves a drive letter for the path
    // state.
    std::string buffer;
    // NOTE: in the authority and host states the buffer is always the stretch of input just read, so
    // there it is kept as a view of the input instead.
    std::string_view pending;
    bool at_sign_seen = false;
    bool inside_brackets = false;
    bool password_token_seen = false;
    // Follows url.scheme and has to be set wherever the scheme is, since it decides whether a
    // backslash counts as a slash and whether an empty host is an error.
    bool special = false;
    const auto size = static_cast<std::ptrdiff_t>(input.size());
    auto remaining_starts_with = [&](std::ptrdiff_t pointer, char c) {
        return pointer + 1 < size && input[static_cast<std::size_t>(pointer + 1)] == c;
    };

    // Signed, because a state may step back from the first byte to -1 before the increment brings
    // the pointer to 0 again.
    for (std::ptrdiff_t pointer = 0;; ++pointer) {
        const auto at = static_cast<std::size_t>(pointer);
        const int c = pointer < size ? static_cast<unsigned char>(input[at]) : eof;
        switch (state) {
            // https://url.spec.whatwg.org/#scheme-start-state
            case State::SchemeStart:
                if (is_ascii_alpha(c)) {
                    buffer += to_ascii_lower(c);
                    state = State::Scheme;
                } else {
                    state = State::NoScheme;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#scheme-state
            case State::Scheme:
                if (is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.') {
                    buffer += to_ascii_lower(c);
                } else if (c == ':') {
                    url.scheme = buffer;
                    buffer.clear();
                    special = is_special_scheme(url.scheme);
                    // Tested before the other special schemes because "file" has its own states
                    // for slashes, host and drive letters.
                    if (url.scheme == "file") {
                        state = State::File;
                    } else if (special && base != nullptr && base->scheme() == url.scheme) {
                        state = State::SpecialRelativeOrAuthority;
                    } else if (special) {
                        state = State::SpecialAuthoritySlashes;
                    } else if (remaining_starts_with(pointer, '/')) {
                        state = State::PathOrAuthority;
                        ++pointer;
                    } else {
                        // Switches the path from a list to a string; the opaque path state gets it
                        // with std::get<std::string> and would throw on a list.
                        url.path = std::string();
                        state = State::OpaquePath;
                    }
                } else {
                    // What looked like a scheme was none, as with "a/b". Reading starts over: -1
                    // becomes 0 with the loop's increment, and the first letter is taken again as
                    // part of a relative reference.
                    buffer.clear();
                    state = State::NoScheme;
                    pointer = -1;
                }
                break;

            // https://url.spec.whatwg.org/#no-scheme-state
            case State::NoScheme:
                // Without a base there is nothing to resolve against. A base with an opaque path
                // has no segments to resolve against either, so only a fragment may be put on it.
                if (base == nullptr || (base->has_opaque_path() && c != '#')) {
                    return std::unexpected(ParseError::MissingSchemeNonRelativeUrl);
                } else if (base->has_opaque_path() && c == '#') {
                    url.scheme = base->scheme();
                    special = is_special_scheme(url.scheme);
                    url.path = from_base().path;
                    url.query = from_base().query;
                    // The optional gets an empty string before the state changes because the
                    // fragment state dereferences it. It also keeps "x#" with an empty fragment
                    // apart from "x" with none. The query is treated alike.
                    url.fragment = std::string();
                    state = State::Fragment;
                } else if (base->scheme() != "file") {
                    state = State::Relative;
                    --pointer;
                } else {
                    state = State::File;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#special-relative-or-authority-state
            case State::SpecialRelativeOrAuthority:
                if (c == '/' && remaining_starts_with(pointer, '/')) {
                    state = State::SpecialAuthorityIgnoreSlashes;
                    ++pointer;
                } else {
                    state = State::Relative;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#path-or-authority-state
            case State::PathOrAuthority:
                if (c == '/') {
                    state = State::Authority;
                } else {
                    state = State::Path;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#relative-state
            case State::Relative:
                url.scheme = base->scheme();
                special = is_special_scheme(url.scheme);
                if (c == '/' || (special && c == '\\')) {
                    state = State::RelativeSlash;
                } else {
                    const UrlRecord& from = from_base();
                    copy_authority(url, from);
                    url.path = from.path;
                    url.query = from.query;
                    if (c == '?') {
                        url.query = std::string();
                        state = State::Query;
                    } else if (c == '#') {
                        url.fragment = std::string();
                        state = State::Fragment;
                    } else if (c != eof) {
                        url.query.reset();
                        shorten_path(url);
                        state = State::Path;
                        --pointer;
                    }
                }
                break;

            // https://url.spec.whatwg.org/#relative-slash-state
            case State::RelativeSlash:
                // Two slashes in a row start a new authority, as in "//other/x". After a single
                // one, only the base's authority is taken over, and the path is built from empty.
                if (special && (c == '/' || c == '\\')) {
                    state = State::SpecialAuthorityIgnoreSlashes;
                } else if (c == '/') {
                    state = State::Authority;
                } else {
                    copy_authority(url, from_base());
                    state = State::Path;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#special-authority-slashes-state
            case State::SpecialAuthoritySlashes:
                if (c == '/' && remaining_starts_with(pointer, '/')) {
                    state = State::SpecialAuthorityIgnoreSlashes;
                    ++pointer;
                } else {
                    state = State::SpecialAuthorityIgnoreSlashes;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#special-authority-ignore-slashes-state
            case State::SpecialAuthorityIgnoreSlashes:
                if (c != '/' && c != '\\') {
                    state = State::Authority;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#authority-state
            case State::Authority:
                if (c == '@') {
                    // Each "@" shows that the text before it was userinfo, so an earlier "@"
                    // belonged to it and is put back as "%40". The first colon splits name from
                    // password and later ones are encoded: "a:b@c@h" gives username "a", password
                    // "b%40c" and host "h".
                    std::string& userinfo = password_token_seen ? url.password : url.username;
                    if (at_sign_seen)
                        userinfo += "%40";
                    at_sign_seen = true;
                    for (char code_point : pending) {
                        if (code_point == ':' && !password_token_seen) {
                            password_token_seen = true;
                            continue;
                        }
                        append_percent_encoded(password_token_seen ? url.password : url.username, code_point,
                                               userinfo_set);
                    }
                    pending = {};
                } else if (c == eof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                    if (at_sign_seen && pending.empty())
                        return std::unexpected(ParseError::HostMissing);
                    pointer -= static_cast<std::ptrdiff_t>(pending.size()) + 1;
                    pending = {};
                    state = State::Host;
                } else {
                    // NOTE: the run of code points up to the next one this state looks at is taken at once;
                    // so in the states below.
                    std::size_t end = find_next(input, at, special ? special_authority_end : authority_end);
                    pending = input.substr(at - pending.size(), end - at + pending.size());
                    pointer = static_cast<std::ptrdiff_t>(end) - 1;
                }
                break;

            // https://url.spec.whatwg.org/#host-state
            case State::Host:
                // A colon within brackets is part of the address, so only one outside them ends
                // the host. A port needs a host before it, whatever the scheme.
                if (c == ':' && !inside_brackets) {
                    if (pending.empty())
                        return std::unexpected(ParseError::HostMissing);
                    std::string host;
                    auto kind = parse_host(pending, special ? IsOpaque::No : IsOpaque::Yes, host);
                    if (!kind)
                        return pass_up(kind);
                    url.set_host(*kind, std::move(host));
                    pending = {};
                    state = State::Port;
                } else if (c == eof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                    --pointer;
                    if (special && pending.empty())
                        return std::unexpected(ParseError::HostMissing);
                    std::string host;
                    auto kind = pending.empty()
                                    ? std::expected<HostKind, ParseError>(HostKind::Empty)
                                    : parse_host(pending, special ? IsOpaque::No : IsOpaque::Yes, host);
                    if (!kind)
                        return pass_up(kind);
                    url.set_host(*kind, std::move(host));
                    pending = {};
                    state = State::PathStart;
                } else {
                    if (c == '[')
                        inside_brackets = true;
                    if (c == ']')
                        inside_brackets = false;
                    // The search starts one past the current byte, since that byte may itself be a
                    // bracket or a colon that belongs to the host. For "[::1]:80" pending grows to
                    // "[", "[:", "[::1" and "[::1]" before the colon outside the brackets ends it.
                    std::size_t end = find_next(input, at + 1, special ? special_host_end : host_end);
                    pending = input.substr(at - pending.size(), end - at + pending.size());
                    pointer = static_cast<std::ptrdiff_t>(end) - 1;
                }
                break;

            // https://url.spec.whatwg.org/#port-state
            case State::Port:
                if (is_ascii_digit(c)) {
                    buffer += static_cast<char>(c);
                } else if (c == eof || c == '/' || c == '?' || c == '#' || (special && c == '\\')) {
                    if (!buffer.empty()) {
                        std::uint32_t port = 0;
                        for (char digit : buffer) {
                            // The limit is tested after each digit, so port is at most 65535 * 10
                            // + 9 = 655359 and cannot overflow, however many digits there are.
                            // Leading zeros do no harm: "0080" is 80.
                            port = port * 10 + static_cast<std::uint32_t>(digit - '0');
                            if (port > 65535)
                                return std::unexpected(ParseError::PortOutOfRange);
                        }
                        // A port equal to the scheme's default is not stored, so URLs with and
                        // without it come out the same.
                        if (default_port(url.scheme) == port)
                            url.port.reset();
                        else
                            url.port = static_cast<std::uint16_t>(port);
                        buffer.clear();
                    }
                    state = State::PathStart;
                    --pointer;
                } else {
                    return std::unexpected(ParseError::PortInvalid);
                }
                break;

            // https://url.spec.whatwg.org/#file-state
            case State::File:
                url.scheme = "file";
                special = true;
                // Set before anything else is read, so a file URL has an empty host unless the
                // base or the file host state provides another.
                url.set_host(HostKind::Empty, {});
                if (c == '/' || c == '\\') {
                    state = State::FileSlash;
                } else if (base != nullptr && base->scheme() == "file") {
                    const UrlRecord& from = from_base();
                    url.host = from.host;
                    url.host_kind = from.host_kind;
                    url.path = from.path;
                    url.query = from.query;
                    if (c == '?') {
                        url.query = std::string();
                        state = State::Query;
                    } else if (c == '#') {
                        url.fragment = std::string();
                        state = State::Fragment;
                    } else if (c != eof) {
                        url.query.reset();
                        if (!starts_with_windows_drive_letter(input.substr(static_cast<std::size_t>(pointer))))
                            shorten_path(url);
                        else
                            path_list(url).clear();
                        state = State::Path;
                        --pointer;
                    }
                } else {
                    state = State::Path;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#file-slash-state
            case State::FileSlash:
                if (c == '/' || c == '\\') {
                    state = State::FileHost;
                } else {
                    if (base != nullptr && base->scheme() == "file") {
                        const UrlRecord& from = from_base();
                        url.host = from.host;
                        url.host_kind = from.host_kind;
                        const auto* base_path = std::get_if<std::vector<std::string>>(&from.path);
                        if (!starts_with_windows_drive_letter(
                                input.substr(static_cast<std::size_t>(pointer))) &&
                            base_path != nullptr && !base_path->empty() &&
                            is_normalized_windows_drive_letter((*base_path)[0]))
                            path_list(url).push_back((*base_path)[0]);
                    }
                    state = State::Path;
                    --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#file-host-state
            case State::FileHost:
                if (c == eof || c == '/' || c == '\\' || c == '?' || c == '#') {
                    --pointer;
                    if (is_windows_drive_letter(buffer)) {
                        // The buffer is kept: the path state takes it as the first segment.
                        state = State::Path;
                    } else if (buffer.empty()) {
                        url.set_host(HostKind::Empty, {});
                        state = State::PathStart;
                    } else {
                        std::string host;
                        auto kind = parse_host(buffer, IsOpaque::No, host);
                        if (!kind)
                            return pass_up(kind);
                        if (*kind == HostKind::Domain && host == "localhost")
                            url.set_host(HostKind::Empty, {});
                        else
                            url.set_host(*kind, std::move(host));
                        buffer.clear();
                        state = State::PathStart;
                    }
                } else {
                    buffer += static_cast<char>(c);
                }
                break;

            // https://url.spec.whatwg.org/#path-start-state
            case State::PathStart:
                if (special) {
                    state = State::Path;
                    if (c != '/' && c != '\\')
                        --pointer;
                } else if (c == '?') {
                    url.query = std::string();
                    state = State::Query;
                } else if (c == '#') {
                    url.fragment = std::string();
                    state = State::Fragment;
                } else if (c != eof) {
                    state = State::Path;
                    if (c != '/')
                        --pointer;
                }
                break;

            // https://url.spec.whatwg.org/#path-state
            case State::Path:
                if (c == eof || c == '/' || (special && c == '\\') || c == '?' || c == '#') {
                    const bool slash = c == '/' || (special && c == '\\');
                    auto& path = path_list(url);
                    // A dot segment at the very end leaves an empty segment in its place to keep
                    // the trailing slash: "/a/b/.." becomes [a, ""], or "/a/", while in "/a/../b"
                    // the slash after the dots already leads on to b.
                    if (is_double_dot_segment(buffer)) {
                        shorten_path(url);
                        if (!slash)
                            path.emplace_back();
                    } else if (is_single_dot_segment(buffer)) {
                        if (!slash)
                            path.emplace_back();
                    } else {
                        if (url.scheme == "file" && path.empty() && is_windows_drive_letter(buffer))
                            buffer[1] = ':';
                        // One allocation for the list: for "/a/b/c" the first segment ends with
                        // two slashes to go, and 2 + 1 makes room for all three. Slashes in a
                        // query are counted too, which only reserves more than needed.
                        if (path.empty())
                            path.reserve(
                                static_cast<std::size_t>(std::count(input.begin() + at, input.end(), '/')) + 1);
                        path.push_back(buffer);
                    }
                    buffer.clear();
                    if (c == '?') {
                        url.query = std::string();
                        state = State::Query;
                    } else if (c == '#') {
                        url.fragment = std::string();
                        state = State::Fragment;
                    }
                } else {
                    // The run stops at the first delimiter or at the end; stepping back one makes
                    // the loop's increment land on it.
                    std::size_t end = special ? special_path_run.append(buffer, input, at)
                                              : path_run.append(buffer, input, at);
                    pointer = static_cast<std::ptrdiff_t>(end) - 1;
                }
                break;

            // https://url.spec.whatwg.org/#cannot-be-a-base-url-path-state
            case State::OpaquePath:
                if (c == '?') {
                    url.query = std::string();
                    state = State::Query;
                } else if (c == '#') {
                    url.fragment = std::string();
                    state = State::Fragment;
                } else if (c == ' ') {
                    auto& path = std::get<std::string>(url.path);
                    // Only a space right before the query or fragment is encoded, so in "a:b  ?q"
                    // the first space stays and the second becomes "%20". Spaces at the end of the
                    // whole input were trimmed beforehand.
                    if (remaining_starts_with(pointer, '?') || remaining_starts_with(pointer, '#'))
                        path += "%20";
                    else
                        path += ' ';
                } else if (c != eof) {
                    std::size_t end = opaque_path_run.append(std::get<std::string>(url.path), input, at);
                    pointer = static_cast<std::ptrdiff_t>(end) - 1;
                }
                break;

            // https://url.spec.whatwg.org/#query-state
            // NOTE: with UTF-8 as the only encoding, each code point is percent-encoded into the query
            // as it comes instead of being gathered in the buffer first.
            case State::Query:
                if (c == '#') {
                    url.fragment = std::string();
                    state = State::Fragment;
                } else if (c != eof) {
                    std::size_t end = special ? special_query_run.append(*url.query, input, at)
                                              : query_run.append(*url.query, input, at);
                    pointer = static_cast<std::ptrdiff_t>(end) - 1;
                }
                break;

            // https://url.spec.whatwg.org/#fragment-state
            case State::Fragment:
                if (c != eof) {
                    fragment_run.append(*url.fragment, input, at);
                    // No byte ends a fragment, so the rest is taken at once and the next step sees
                    // the end of input.
                    pointer = size - 1;
                }
                break;
        }
        if (pointer >= size)
            break;
    }
    return serialize_record(url);
}

}  // namespace taviq::url
