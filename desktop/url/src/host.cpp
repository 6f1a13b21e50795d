/*
 * Turns the host part of a URL into its serialized text, appended to the caller's string, and
 * reports which kind of host it is. Bracketed input goes through the IPv6 parser and is written
 * back in compressed form; an opaque host is checked and percent-encoded; anything else is
 * lower-cased as a domain, with a slower decoding route for "%" and non-ASCII bytes. A finished
 * domain whose last label looks numeric must then parse as IPv4, or the host is rejected. Host
 * values are later rebuilt by parsing that serialized text again, so the parsers and the
 * serializers have to agree.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "domain_to_ascii.hpp"
#include "host_parser.hpp"
#include "pass_up.hpp"
#include "percent_encoding.hpp"
#include "utf8.hpp"

namespace taviq::url {

namespace {

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_ascii_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Valid for hexadecimal digits only. Setting bit 0x20 folds upper case onto lower case, so 'F'
// (0x46) becomes 'f' (0x66) and yields 15.
int hex_value(char c) {
    return is_ascii_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// https://url.spec.whatwg.org/#forbidden-host-code-point and
// https://url.spec.whatwg.org/#forbidden-domain-code-point, as tables over bytes.
struct ForbiddenCodePoints {
    std::array<bool, 256> host{};
    std::array<bool, 256> domain{};
    // For a domain's one pass over ASCII: what each byte is.
    static constexpr std::uint8_t upper = 1, forbidden_in_domain = 2, not_plain = 4;
    std::array<std::uint8_t, 256> ascii_kind{};
    constexpr ForbiddenCodePoints() {
        // The length is passed explicitly because the literal begins with a NUL, at which a
        // string_view built from the pointer alone would end.
        for (char c : std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17))
            host[static_cast<unsigned char>(c)] = true;
        // The domain table extends the host table, so it is copied once that one is filled; "%" is
        // the printable character that only domains refuse.
        domain = host;
        for (int b = 0; b <= 0x1F; ++b)
            domain[b] = true;
        domain['%'] = true;
        domain[0x7F] = true;
        // Runs last, since it reads the finished domain table. A byte can carry several bits: "%"
        // gets 2 + 4 = 6, "A" gets 1, and a plain "a" gets 0.
        for (int b = 0; b < 256; ++b) {
            ascii_kind[b] = static_cast<std::uint8_t>((b >= 'A' && b <= 'Z' ? upper : 0) |
                                                      (domain[b] ? forbidden_in_domain : 0) |
                                                      (b >= 0x80 || b == '%' ? not_plain : 0));
        }
    }
};
constexpr ForbiddenCodePoints forbidden;

bool is_forbidden_host_code_point(char c) {
    return forbidden.host[static_cast<unsigned char>(c)];
}
bool is_forbidden_domain_code_point(char c) {
    return forbidden.domain[static_cast<unsigned char>(c)];
}

// https://url.spec.whatwg.org/#ipv4-number-parser
// NOTE: numbers that do not fit in 64 bits come out as UINT64_MAX; every caller treats any value
// above 2^32 alike.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
    // An empty part is no number, whereas a bare "0x", empty only once its prefix is gone, counts
    // as 0 further down.
    if (input.empty())
        return std::nullopt;
    int radix = 10;
    // The prefix picks the radix: "0x7f" and "0177" both give 127. A lone "0" is too short for
    // either branch and stays decimal, and "08" fails because 8 is no octal digit.
    if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input[0] == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    if (input.empty())
        return 0;
    std::uint64_t output = 0;
    for (char c : input) {
        int digit = -1;
        if (radix == 16 && is_ascii_hex_digit(c))
            digit = hex_value(c);
        else if (radix != 16 && c >= '0' && c < '0' + radix)
            digit = c - '0';
        if (digit < 0)
            return std::nullopt;
        // Tests before multiplying, so the arithmetic can't wrap. Once output is UINT64_MAX it
        // stays there, but the loop goes on, because a later invalid digit must still make the
        // whole part fail.
        if (output > (UINT64_MAX - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(radix))
            output = UINT64_MAX;
        else
            output = output * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    }
    return output;
}

// https://url.spec.whatwg.org/#ends-in-a-number-checker
bool ends_in_a_number(std::string_view input) {
    if (!input.empty() && input.back() == '.')
        input.remove_suffix(1);  // one trailing empty part
    // A number ends in a digit, or in the "x" of a bare "0x"; most domains end in neither.
    if (input.empty() || !(is_ascii_hex_digit(input.back()) || input.back() == 'x' || input.back() == 'X'))
        return false;
    std::size_t dot = input.rfind('.');
    std::string_view last = dot == std::string_view::npos ? input : input.substr(dot + 1);
    // Digits alone are enough, even where parse_ipv4_number refuses them: "a.09" ends in a number,
    // so it goes on to the IPv4 parser and fails there instead of passing as a domain.
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit))
        return true;
    return parse_ipv4_number(last).has_value();
}

// https://url.spec.whatwg.org/#concept-ipv4-parser
std::expected<Ipv4, ParseError> parse_ipv4(std::string_view input) {
    std::array<std::string_view, 4> parts;
    std::size_t count = 0;
    if (!input.empty() && input.back() == '.')
        input.remove_suffix(1);  // a trailing empty part
    for (std::size_t start = 0;;) {
        std::size_t dot = input.find('.', start);
        // Checked before the store, so a fifth part is refused and never written past the end of
        // parts.
        if (count == 4)
            return std::unexpected(ParseError::Ipv4TooManyParts);
        parts[count++] =
            input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    std::array<std::uint64_t, 4> numbers{};
    for (std::size_t i = 0; i < count; ++i) {
        auto number = parse_ipv4_number(parts[i]);
        if (!number)
            return std::unexpected(ParseError::Ipv4NonNumericPart);
        numbers[i] = *number;
    }
    // Every part but the last is one byte of the address.
    for (std::size_t i = 0; i + 1 < count; ++i)
        if (numbers[i] > 255)
            return std::unexpected(ParseError::Ipv4OutOfRangePart);
    // The last part fills all the bytes the others leave. With "127.1" count is 2, so it must be
    // below 2^24; alone, it may go up to 2^32 - 1. The saturated UINT64_MAX fails here too.
    if (numbers[count - 1] >= (std::uint64_t{1} << (8 * (5 - count))))
        return std::unexpected(ParseError::Ipv4OutOfRangePart);
    std::uint64_t ipv4 = numbers[count - 1];
    // Part i lands in byte i from the top: "127.1" becomes (127 << 24) + 1, which is 127.0.0.1.
    // The range checks above keep the sum within 32 bits, so the cast below loses nothing.
    for (std::size_t i = 0; i + 1 < count; ++i)
        ipv4 += numbers[i] << (8 * (3 - i));
    return Ipv4{static_cast<std::uint32_t>(ipv4)};
}

// Whether the input is an IPv4 address as the host serializer writes it: four decimal numbers up to
// 255 without leading zeros. Such a host needs no parsing to be serialized.
bool is_serialized_ipv4(std::string_view input) {
    std::size_t i = 0;
    for (int part = 1;; ++part) {
        const std::size_t start = i;
        unsigned value = 0;
        // Stops after three digits, which bounds value at 999. A fourth digit is then caught as a
        // missing dot, or as leftover input after the last part.
        for (; i < input.size() && i - start < 3 && is_ascii_digit(input[i]); ++i)
            value = value * 10 + static_cast<unsigned>(input[i] - '0');
        if (i == start || value > 255 || (i - start > 1 && input[start] == '0'))
            return false;
        if (part == 4)
            return i == input.size();
        if (i >= input.size() || input[i] != '.')
            return false;
        ++i;
    }
}

// Each byte's value as a hexadecimal digit, or -1.
struct HexDigits {
    std::array<std::int8_t, 256> value{};
    constexpr HexDigits() {
        for (int b = 0; b < 256; ++b)
            value[b] = static_cast<std::int8_t>(b >= '0' && b <= '9'   ? b - '0'
                                                : b >= 'a' && b <= 'f' ? b - 'a' + 10
                                                : b >= 'A' && b <= 'F' ? b - 'A' + 10
                                                                       : -1);
    }
};
constexpr HexDigits hex_digits;

// https://url.spec.whatwg.org/#concept-ipv6-parser
std::expected<Ipv6, ParseError> parse_ipv6(std::string_view input) {
    Ipv6 address;
    auto& pieces = address.pieces;
    std::size_t piece_index = 0;
    std::optional<std::size_t> compress;
    std::size_t pointer = 0;
    // The byte at pointer, or -1 past the end. It returns int so that the end differs from every
    // byte value.
    auto c = [&]() -> int { return pointer < input.size() ? static_cast<unsigned char>(input[pointer]) : -1; };

    if (c() == ':') {
        if (pointer + 1 >= input.size() || input[pointer + 1] != ':')
            return std::unexpected(ParseError::Ipv6InvalidCompression);
        // Takes both colons at once. Piece 0 is left unwritten as part of the gap, and compress
        // records the index of the first piece after it.
        pointer += 2;
        compress = ++piece_index;
    }
    while (c() != -1) {
        // Guards each write below: past this point piece_index is at most 7.
        if (piece_index == 8)
            return std::unexpected(ParseError::Ipv6TooManyPieces);
        // The previous piece has already consumed one colon, so a colon here is the second of a
        // "::". In "1::2" compress becomes 2 and the 2 is stored in piece 2 for now.
        if (c() == ':') {
            if (compress)
                return std::unexpected(ParseError::Ipv6MultipleCompression);
            ++pointer;
            compress = ++piece_index;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        for (int digit; length < 4 && pointer < input.size() &&
                        (digit = hex_digits.value[static_cast<unsigned char>(input[pointer])]) >= 0;
             ++pointer, ++length)
            value = value * 0x10 + static_cast<unsigned>(digit);
        // A dot means that the digits just read as hexadecimal were the first decimal part of a
        // trailing IPv4 address, so the pointer goes back to read them again.
        if (c() == '.') {
            if (length == 0)
                return std::unexpected(ParseError::Ipv4InIpv6InvalidCodePoint);
            pointer -= length;
            // The IPv4 part fills two pieces, so it can start at piece 6 at the latest.
            if (piece_index > 6)
                return std::unexpected(ParseError::Ipv4InIpv6TooManyPieces);
            int numbers_seen = 0;
            while (c() != -1) {
                // Stays empty until a digit is read, which tells "no digit yet" from a leading 0.
                // That is how "01" is refused while "0" is accepted.
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (c() == '.' && numbers_seen < 4)
                        ++pointer;
                    else
                        return std::unexpected(ParseError::Ipv4InIpv6InvalidCodePoint);
                }
                if (c() == -1 || !is_ascii_digit(static_cast<char>(c())))
                    return std::unexpected(ParseError::Ipv4InIpv6InvalidCodePoint);
                while (c() != -1 && is_ascii_digit(static_cast<char>(c()))) {
                    unsigned number = static_cast<unsigned>(c() - '0');
                    if (!ipv4_piece)
                        ipv4_piece = number;
                    else if (*ipv4_piece == 0)
                        return std::unexpected(ParseError::Ipv4InIpv6InvalidCodePoint);
                    else
                        ipv4_piece = *ipv4_piece * 10 + number;
                    if (*ipv4_piece > 255)
                        return std::unexpected(ParseError::Ipv4InIpv6OutOfRangePart);
                    ++pointer;
                }
                // Two decimal parts share a piece, the earlier in the high byte: 192 then 0 gives
                // 0xC0 and then 0xC000. This relies on the piece being zero beforehand.
                pieces[piece_index] = static_cast<std::uint16_t>(pieces[piece_index] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece_index;
            }
            if (numbers_seen != 4)
                return std::unexpected(ParseError::Ipv4InIpv6TooFewParts);
            // The IPv4 part has to be the end of the address: its loop leaves only at the end of
            // the input or with an error.
            break;
        } else if (c() == ':') {
            ++pointer;
            // Refuses a single trailing colon, as in "1:". For "1::" the second colon is still
            // ahead, so it passes and is handled on the next round.
            if (c() == -1)
                return std::unexpected(ParseError::Ipv6InvalidCodePoint);
        } else if (c() != -1) {
            return std::unexpected(ParseError::Ipv6InvalidCodePoint);
        }
        pieces[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }
    if (compress) {
        // Moves the pieces read after the "::" to the end of the address, last one first, and the
        // zeros swapped out fill the gap. For "::1", compress is 1 and piece_index 2, so one swap
        // puts piece 1 into piece 7. With nothing after the "::", swaps is 0 and nothing moves.
        std::size_t swaps = piece_index - *compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(pieces[piece_index], pieces[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::unexpected(ParseError::Ipv6TooFewPieces);
    }
    return address;
}

// https://url.spec.whatwg.org/#concept-opaque-host-parser
std::expected<HostKind, ParseError> parse_opaque_host(std::string_view input, std::string& out) {
    // "%" is not in the host table, so escapes already in the input get through this check. It
    // comes before the append, so a refused host leaves out untouched.
    if (std::any_of(input.begin(), input.end(), is_forbidden_host_code_point))
        return std::unexpected(ParseError::HostInvalidCodePoint);
    append_percent_encoded(out, input, c0_control_set);
    return HostKind::Opaque;
}

// Writes the dotted form that is_serialized_ipv4 recognizes, from the highest byte down.
void append_ipv4(std::string& out, std::uint32_t address) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Three characters hold any byte value up to 255; to_chars adds no terminator, and the
        // returned end pointer gives the length.
        char text[3];
        out.append(text, std::to_chars(text, text + sizeof text, (address >> shift) & 0xFF).ptr);
        if (shift != 0)
            out += '.';
    }
}

// https://url.spec.whatwg.org/#concept-ipv6-serializer
void append_ipv6(std::string& out, const std::array<std::uint16_t, 8>& pieces) {
    // The first longest run of two or more zero pieces is compressed.
    std::size_t compress = 8;
    // Starting at 1 with a strict comparison skips a lone zero piece and lets the first of equally
    // long runs win. If no run qualifies, compress stays 8, an index the writing loop never
    // reaches.
    std::size_t best = 1;
    for (std::size_t i = 0; i < 8;) {
        std::size_t run = 0;
        while (i + run < 8 && pieces[i + run] == 0)
            ++run;
        if (run > best) {
            best = run;
            compress = i;
        }
        i += run == 0 ? 1 : run;
    }
    constexpr char hex[] = "0123456789abcdef";
    // The longest output is eight pieces of four digits and seven colons, 39 characters.
    char text[40];
    char* p = text;
    for (std::size_t i = 0; i < 8; ++i) {
        // The piece before the run has already written its own colon, so one more completes the
        // "::"; a run at the very start has to write both. The loop's own increment then steps
        // over the last piece of the run.
        if (i == compress) {
            *p++ = ':';
            if (i == 0)
                *p++ = ':';
            i += best - 1;
            continue;
        }
        const unsigned piece = pieces[i];
        // Lowest hexadecimal digits, without leading zeros.
        for (int shift = piece >= 0x1000  ? 12
                         : piece >= 0x100 ? 8
                         : piece >= 0x10  ? 4
                                          : 0;
             shift >= 0; shift -= 4)
            *p++ = hex[(piece >> shift) & 15];
        if (i != 7)
            *p++ = ':';
    }
    out.append(text, p);
}

}  // namespace

// https://url.spec.whatwg.org/#concept-host-parser
std::expected<HostKind, ParseError> parse_host(std::string_view input, IsOpaque is_opaque, std::string& out) {
    // Comes before the opaque test, so a bracketed host is an IPv6 address in every kind of URL.
    if (!input.empty() && input.front() == '[') {
        if (input.back() != ']' || input.size() < 2)
            return std::unexpected(ParseError::Ipv6Unclosed);
        auto address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address)
            return pass_up(address);
        out += '[';
        append_ipv6(out, address->pieces);
        out += ']';
        return HostKind::Ipv6;
    }
    if (is_opaque == IsOpaque::Yes)
        return parse_opaque_host(input, out);

    // NOTE: for ASCII without "%", percent-decoding and UTF-8 decoding change nothing and domain to
    // ASCII only lower-cases: one pass does that, straight into out, and looks for forbidden domain
    // code points.
    const std::size_t start = out.size();
    // Makes room for a byte-for-byte copy. The input must not be a view into out, because growing
    // the string may move its buffer.
    out.resize(start + input.size());
    std::uint8_t seen = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        const std::uint8_t kind = forbidden.ascii_kind[static_cast<unsigned char>(c)];
        // Gathers the kinds of all bytes, so the loop needs no early exit and the decisions are
        // taken once, after it.
        seen |= kind;
        out[start + i] = kind & ForbiddenCodePoints::upper ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    bool forbidden_seen = (seen & ForbiddenCodePoints::forbidden_in_domain) != 0;
    // The copy made above is of no use for such input: the domain is worked out again from the
    // original bytes, and forbidden code points are looked for in the result, since decoding can
    // produce them or remove a "%".
    if (seen & ForbiddenCodePoints::not_plain) {
        std::string decoded;
        std::string_view domain = input;
        if (input.find('%') != std::string_view::npos) {
            decoded = percent_decode(input);
            domain = decoded;
        }
        if (!is_valid_utf8(domain)) {
            decoded = replace_invalid_utf8(domain);
            // Assigning to decoded may have invalidated the view that domain held, so it is
            // pointed at the new contents.
            domain = decoded;
        }
        auto ascii_domain = domain_to_ascii(domain);
        if (!ascii_domain)
            return pass_up(ascii_domain);
        forbidden_seen =
            std::any_of(ascii_domain->begin(), ascii_domain->end(), is_forbidden_domain_code_point);
        // Drops the raw copy before the converted domain, which may differ in length, takes its
        // place.
        out.resize(start);
        out += *ascii_domain;
    }
    if (forbidden_seen)
        return std::unexpected(ParseError::DomainInvalidCodePoint);
    return finish_ascii_domain(out, start);
}

std::expected<HostKind, ParseError> finish_ascii_domain(std::string& out, std::size_t start) {
    const std::string_view domain = std::string_view(out).substr(start);
    if (!ends_in_a_number(domain))
        return HostKind::Domain;
    if (is_serialized_ipv4(domain))
        return HostKind::Ipv4;
    auto address = parse_ipv4(domain);
    if (!address)
        return pass_up(address);
    // From here on the domain view is stale, which is why the address has been parsed into a value
    // first.
    out.resize(start);
    append_ipv4(out, address->address);
    return HostKind::Ipv4;
}

// The text must be a serialization of exactly that kind: the parse results are dereferenced
// without a check, domains and opaque names are taken over unvalidated, and an IPv6 text must
// still have its brackets, which are cut off here.
Host host_from_serialization(HostKind kind, std::string_view text) {
    switch (kind) {
        case HostKind::Domain:
            return Host{Domain{std::string(text)}};
        case HostKind::Ipv4:
            return Host{*parse_ipv4(text)};
        case HostKind::Ipv6:
            return Host{*parse_ipv6(text.substr(1, text.size() - 2))};
        case HostKind::Opaque:
            return Host{OpaqueHost{std::string(text)}};
        case HostKind::Empty:
            break;
    }
    return Host{EmptyHost{}};
}

// https://url.spec.whatwg.org/#concept-host-serializer
void append_serialized_host(std::string& out, const Host& host) {
    switch (host.kind()) {
        case HostKind::Domain:
            out += std::get<Domain>(host.value).name;
            break;
        case HostKind::Ipv4:
            append_ipv4(out, std::get<Ipv4>(host.value).address);
            break;
        case HostKind::Ipv6:
            out += '[';
            append_ipv6(out, std::get<Ipv6>(host.value).pieces);
            out += ']';
            break;
        case HostKind::Opaque:
            out += std::get<OpaqueHost>(host.value).name;
            break;
        case HostKind::Empty:
            break;
    }
}

std::string Host::serialize() const {
    std::string out;
    append_serialized_host(out, *this);
    return out;
}

// Alternatives of different kinds compare unequal even when their text is the same, so an opaque
// "a" is not the domain "a".
bool operator==(const Host& a, const Host& b) {
    return a.value == b.value;
}

}  // namespace taviq::url
