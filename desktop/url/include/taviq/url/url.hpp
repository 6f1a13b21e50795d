#pragma once

// The URL layer: a URL record as the URL Standard defines it, its basic parser and serializer,
// and the accessors of the URL API (href, protocol, host, ...).

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "taviq/url/host.hpp"
#include "taviq/url/parse_error.hpp"

namespace taviq::url {

class Url {
public:
    // https://url.spec.whatwg.org/#url-representation
    std::string scheme;
    std::string username;
    std::string password;
    std::optional<Host> host;
    std::optional<std::uint16_t> port;
    // An opaque path is one string; otherwise a list of segments.
    std::variant<std::string, std::vector<std::string>> path = std::vector<std::string>{};
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool has_opaque_path() const { return std::holds_alternative<std::string>(path); }
    bool is_special() const;

    // https://url.spec.whatwg.org/#concept-url-serializer
    std::string serialize(bool exclude_fragment = false) const;

    // The URL API's getters.
    std::string href() const { return serialize(); }
    std::string protocol() const;
    std::string host_text() const;  // the API's "host": hostname and ":port" when there is a port
    std::string hostname() const;
    std::string port_text() const;
    std::string pathname() const;
    std::string search() const;
    std::string hash() const;

    // The URL API's search setter (https://url.spec.whatwg.org/#dom-url-search).
    void set_search(std::string_view value);
};

// https://url.spec.whatwg.org/#concept-basic-url-parser, with no encoding override and no state override.
std::expected<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

}  // namespace taviq::url
