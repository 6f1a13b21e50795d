#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "taviq/url/host.hpp"
#include "taviq/url/parse_error.hpp"

namespace taviq::url {

// Whether the host belongs to a URL that is not special, whose host is then opaque.
enum class IsOpaque { No, Yes };

// https://url.spec.whatwg.org/#concept-host-parser, with the host's serialization appended to out (on
// failure, out holds some of it).
std::expected<HostKind, ParseError> parse_host(std::string_view input, IsOpaque is_opaque, std::string& out);

// The end of the host parser for a domain that is ASCII, lower-cased into out from start on, and free of
// forbidden domain code points: it stays a domain, or it is an IPv4 address, serialized in its place.
std::expected<HostKind, ParseError> finish_ascii_domain(std::string& out, std::size_t start);

// The host whose serialization, of that kind, is text.
Host host_from_serialization(HostKind kind, std::string_view text);

// https://url.spec.whatwg.org/#concept-host-serializer, appended to out.
void append_serialized_host(std::string& out, const Host& host);

}  // namespace taviq::url
