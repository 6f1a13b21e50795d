#include "domain_to_ascii.hpp"

#include <algorithm>

namespace taviq::url {

// https://url.spec.whatwg.org/#concept-domain-to-ascii
std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain) {
    // An ASCII domain is only lower-cased: its "xn--" labels are taken as they stand, undecoded.
    if (std::all_of(domain.begin(), domain.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string result(domain);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + ('a' - 'A'));
        return result;
    }
    std::optional<std::string> result = uts46_to_ascii(domain);
    if (!result || result->empty())
        return std::unexpected(ParseError::DomainToAscii);
    return std::move(*result);
}

}  // namespace taviq::url
