#pragma once

// https://url.spec.whatwg.org/#percent-encoded-bytes

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace taviq::url {

// A percent-encode set as a table over bytes. Every byte from 0x80 up is in every set, so encoding
// the bytes of a code point's UTF-8 one by one is the same as UTF-8 percent-encoding the code point.
class EncodeSet {
public:
    constexpr bool contains(unsigned char byte) const { return (bits_[byte >> 6] >> (byte & 63)) & 1; }
    constexpr bool contains(char c) const { return contains(static_cast<unsigned char>(c)); }

    // https://url.spec.whatwg.org/#c0-control-percent-encode-set
    static constexpr EncodeSet c0_control() {
        EncodeSet set;
        for (int b = 0; b <= 0x1F; ++b)
            set.add(b);
        for (int b = 0x7F; b <= 0xFF; ++b)
            set.add(b);
        return set;
    }
    constexpr EncodeSet with(std::string_view extra) const {
        EncodeSet set = *this;
        for (char c : extra)
            set.add(static_cast<unsigned char>(c));
        return set;
    }

private:
    constexpr void add(int byte) { bits_[byte >> 6] |= std::uint64_t{1} << (byte & 63); }
    std::array<std::uint64_t, 4> bits_{};
};

// https://url.spec.whatwg.org/#fragment-percent-encode-set
inline constexpr EncodeSet fragment_set = EncodeSet::c0_control().with(" \"<>`");
// https://url.spec.whatwg.org/#query-percent-encode-set
inline constexpr EncodeSet query_set = EncodeSet::c0_control().with(" \"#<>");
// https://url.spec.whatwg.org/#special-query-percent-encode-set
inline constexpr EncodeSet special_query_set = query_set.with("'");
// https://url.spec.whatwg.org/#path-percent-encode-set
inline constexpr EncodeSet path_set = query_set.with("?^`{}");
// https://url.spec.whatwg.org/#userinfo-percent-encode-set
inline constexpr EncodeSet userinfo_set = path_set.with("/:;=@[\\]|");
inline constexpr EncodeSet c0_control_set = EncodeSet::c0_control();

// https://url.spec.whatwg.org/#utf-8-percent-encode, for input that is already UTF-8.
inline void percent_encode_byte(std::string& out, unsigned char byte) {
    constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

inline void append_percent_encoded(std::string& out, char c, const EncodeSet& set) {
    if (set.contains(c))
        percent_encode_byte(out, static_cast<unsigned char>(c));
    else
        out += c;
}

void append_percent_encoded(std::string& out, std::string_view input, const EncodeSet& set);

// https://url.spec.whatwg.org/#percent-decode
std::string percent_decode(std::string_view input);

}  // namespace taviq::url
