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

// The host whose serialization, of that kind, is text.
Host host_from_serialization(HostKind kind, std::string_view text);

// https://url.spec.whatwg.org/#concept-host-serializer, appended to out.
void append_serialized_host(std::string& out, const Host& host);

}  // namespace taviq::url
