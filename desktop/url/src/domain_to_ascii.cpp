#include "domain_to_ascii.hpp"

namespace taviq::url {

namespace {

bool starts_with_ace_prefix(std::string_view label) {
    return label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-' &&
           label[3] == '-';
}

// Whether UTS #46 would give back the domain lower-cased: it is ASCII and no label is in the
// "xn--" form that would have to be decoded and checked.
bool needs_only_lower_casing(std::string_view domain) {
    std::size_t label_start = 0;
    for (std::size_t i = 0; i <= domain.size(); ++i) {
        if (i == domain.size() || domain[i] == '.') {
            if (starts_with_ace_prefix(domain.substr(label_start, i - label_start)))
                return false;
            label_start = i + 1;
        } else if (static_cast<unsigned char>(domain[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

// https://url.spec.whatwg.org/#concept-domain-to-ascii
std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain) {
    // Step 1: an ASCII domain without "xn--" labels only needs lower-casing.
    if (needs_only_lower_casing(domain)) {
        std::string result(domain);
        for (char& c : result) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + ('a' - 'A'));
        }
        return result;
    }
    // Steps 2 to 4.
    std::optional<std::string> result = uts46_to_ascii(domain);
    if (!result || result->empty())
        return std::unexpected(ParseError::DomainToAscii);
    return std::move(*result);
}

}  // namespace taviq::url
