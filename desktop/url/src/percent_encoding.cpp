/*
 * Percent-encodes the bytes of a string that are in a given set and decodes percent triplets back
 * into bytes. Neither direction keeps state between calls.
 */
#include "percent_encoding.hpp"

namespace taviq::url {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

void append_percent_encoded(std::string& out, std::string_view input, const EncodeSet& set) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (!set.contains(input[i]))
            continue;
        // Bytes outside the set are copied in stretches; start marks the first one not yet
        // written.
        out.append(input, start, i - start);
        percent_encode_byte(out, static_cast<unsigned char>(input[i]));
        start = i + 1;
    }
    out.append(input, start, input.size() - start);
}

// https://url.spec.whatwg.org/#percent-decode
std::string percent_decode(std::string_view input) {
    std::string output;
    output.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        int high = 0;
        int low = 0;
        // Incomplete or non-hex triplets such as "%4" and "%zz" stay as they are. "%41" gives 4 *
        // 16 + 1 = 65, an "A".
        if (input[i] == '%' && i + 2 < input.size() && (high = hex_value(input[i + 1])) >= 0 &&
            (low = hex_value(input[i + 2])) >= 0) {
            output += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            output += input[i];
        }
    }
    return output;
}

}  // namespace taviq::url
