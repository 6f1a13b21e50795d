#pragma once

// The URL layer: a URL record as the URL Standard defines it, its basic parser and serializer,
// and the accessors of the URL API (href, protocol, host, ...).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "taviq/url/host.hpp"
#include "taviq/url/parse_error.hpp"

namespace taviq::url {

// A URL (https://url.spec.whatwg.org/#url-representation) kept as its serialization, with the offsets
// of its components: the getters are views of one string, and href is a copy of it.
class Url {
public:
    std::string_view scheme() const { return std::string_view(href_).substr(0, scheme_end_); }
    std::string_view username() const;
    std::string_view password() const;
    std::optional<Host> host() const;
    std::optional<std::uint16_t> port() const { return port_; }
    std::optional<std::string_view> query() const;     // without the "?"
    std::optional<std::string_view> fragment() const;  // without the "#"

    bool has_opaque_path() const { return opaque_path_; }
    bool is_special() const;

    // https://url.spec.whatwg.org/#concept-url-serializer
    std::string serialize(bool exclude_fragment = false) const;

    // The URL API's getters.
    std::string href() const { return href_; }
    std::string protocol() const;
    std::string host_text() const;  // the API's "host": hostname and ":port" when there is a port
    std::string hostname() const;
    std::string port_text() const;
    std::string pathname() const;
    std::string search() const;
    std::string hash() const;

    // The URL API's search setter (https://url.spec.whatwg.org/#dom-url-search).
    void set_search(std::string_view value);

    friend bool operator==(const Url&, const Url&) = default;

private:
    friend class UrlWriter;  // the parser's one way of laying out a URL
    static constexpr std::uint32_t absent = UINT32_MAX;

    // scheme ":" ["//" [username [":" password] "@"] host [":" port]] ["/."] path ["?" query] ["#" fragment]
    std::string href_ = ":";
    std::uint32_t scheme_end_ = 0;    // the ":" after the scheme
    std::uint32_t username_end_ = 1;  // the username starts after "//"
    std::uint32_t host_start_ = 1;    // after "@" when there are credentials
    std::uint32_t host_end_ = 1;      // before ":" and the port, if any
    std::uint32_t path_start_ = 1;
    std::uint32_t query_start_ = absent;     // the "?"
    std::uint32_t fragment_start_ = absent;  // the "#"
    std::optional<std::uint16_t> port_;
    HostKind host_kind_ = HostKind::Empty;
    bool has_host_ = false;
    bool opaque_path_ = false;
};

// https://url.spec.whatwg.org/#concept-basic-url-parser, with no encoding override and no state override.
std::expected<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

// An address as a platform reports it, which may be missing: the URL, or nothing when the pointer
// is null or the text does not parse.
std::optional<Url> parse_address(const char* address);

// Whether the URL is on the web: its scheme is "http" or "https".
bool is_web(const Url& url);

}  // namespace taviq::url
