#include <charconv>

#include "host_parser.hpp"
#include "percent_encoding.hpp"
#include "scheme.hpp"
#include "taviq/url/url.hpp"

namespace taviq::url {

namespace {

// https://url.spec.whatwg.org/#url-path-serializer
void append_path(std::string& out, const Url& url) {
    if (const auto* opaque = std::get_if<std::string>(&url.path)) {
        out += *opaque;
        return;
    }
    for (const auto& segment : std::get<std::vector<std::string>>(url.path)) {
        out += '/';
        out += segment;
    }
}

void append_port(std::string& out, std::uint16_t port) {
    char text[5];
    out.append(text, std::to_chars(text, text + sizeof text, port).ptr);
}

}  // namespace

bool Url::is_special() const {
    return is_special_scheme(scheme);
}

// https://url.spec.whatwg.org/#concept-url-serializer
std::string Url::serialize(bool exclude_fragment) const {
    std::string out;
    std::size_t size = scheme.size() + username.size() + password.size() + 16 + (query ? query->size() : 0) +
                       (fragment ? fragment->size() : 0);
    if (host && host->kind() == HostKind::Domain)
        size += std::get<Domain>(host->value).name.size();
    if (const auto* opaque = std::get_if<std::string>(&path))
        size += opaque->size();
    else
        for (const auto& segment : std::get<std::vector<std::string>>(path))
            size += segment.size() + 1;
    out.reserve(size);
    out += scheme;
    out += ':';
    const auto* segments = std::get_if<std::vector<std::string>>(&path);
    if (host) {
        out += "//";
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty()) {
                out += ':';
                out += password;
            }
            out += '@';
        }
        append_serialized_host(out, *host);
        if (port) {
            out += ':';
            append_port(out, *port);
        }
    } else if (segments != nullptr && segments->size() > 1 && (*segments)[0].empty()) {
        // Without this, a path starting with an empty segment would read back as a host.
        out += "/.";
    }
    append_path(out, *this);
    if (query) {
        out += '?';
        out += *query;
    }
    if (!exclude_fragment && fragment) {
        out += '#';
        out += *fragment;
    }
    return out;
}

// https://url.spec.whatwg.org/#dom-url-protocol
std::string Url::protocol() const {
    return scheme + ':';
}

// https://url.spec.whatwg.org/#dom-url-host
std::string Url::host_text() const {
    if (!host)
        return {};
    std::string out;
    append_serialized_host(out, *host);
    if (port) {
        out += ':';
        append_port(out, *port);
    }
    return out;
}

// https://url.spec.whatwg.org/#dom-url-hostname
std::string Url::hostname() const {
    return host ? host->serialize() : std::string();
}

// https://url.spec.whatwg.org/#dom-url-port
std::string Url::port_text() const {
    std::string out;
    if (port)
        append_port(out, *port);
    return out;
}

// https://url.spec.whatwg.org/#dom-url-pathname
std::string Url::pathname() const {
    std::string out;
    append_path(out, *this);
    return out;
}

// https://url.spec.whatwg.org/#dom-url-search
std::string Url::search() const {
    return query && !query->empty() ? '?' + *query : std::string();
}

// https://url.spec.whatwg.org/#dom-url-hash
std::string Url::hash() const {
    return fragment && !fragment->empty() ? '#' + *fragment : std::string();
}

// https://url.spec.whatwg.org/#dom-url-search (the setter)
void Url::set_search(std::string_view value) {
    if (value.empty()) {
        query.reset();
        return;
    }
    if (value.front() == '?')
        value.remove_prefix(1);
    // NOTE: this is the basic URL parser run with the query state as state override: it removes ASCII
    // tabs and newlines, and then, with no end but the input's, percent-encodes every code point.
    std::string result;
    result.reserve(value.size());
    const EncodeSet& set = is_special() ? special_query_set : query_set;
    for (char c : value) {
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        append_percent_encoded(result, c, set);
    }
    query = std::move(result);
}

}  // namespace taviq::url
