#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "taviq/url/parse_error.hpp"

namespace taviq::url {

// https://url.spec.whatwg.org/#concept-domain-to-ascii with beStrict false; the domain is UTF-8.
std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain);

// UTS #46 ToASCII with the URL Standard's flags, done by the platform's IDNA library (one file per
// platform): nothing when it reports an error.
std::optional<std::string> uts46_to_ascii(std::string_view domain);

}  // namespace taviq::url
