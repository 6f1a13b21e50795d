#include <charconv>
#include <cstring>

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
// NOTE: the pieces are measured first and then copied into a string of that size in one go.
std::string Url::serialize(bool exclude_fragment) const {
    std::string formatted_host;
    std::string_view host_text;
    if (host && host->kind() == HostKind::Domain) {
        host_text = std::get<Domain>(host->value).name;
    } else if (host && host->kind() == HostKind::Opaque) {
        host_text = std::get<OpaqueHost>(host->value).name;
    } else if (host) {
        append_serialized_host(formatted_host, *host);
        host_text = formatted_host;
    }
    char port_text[6];
    std::size_t port_length =
        port ? static_cast<std::size_t>(std::to_chars(port_text, port_text + 6, *port).ptr - port_text) : 0;
    const auto* segments = std::get_if<std::vector<std::string>>(&path);
    const bool credentials = !username.empty() || !password.empty();
    // Without "/.", a path starting with an empty segment would read back as a host.
    const bool dot_slash = !host && segments != nullptr && segments->size() > 1 && (*segments)[0].empty();
    const bool with_fragment = !exclude_fragment && fragment;

    std::size_t size = scheme.size() + 1;
    if (host) {
        size += 2 + host_text.size() + (port ? 1 + port_length : 0);
        if (credentials)
            size += username.size() + (password.empty() ? 0 : 1 + password.size()) + 1;
    }
    size += dot_slash ? 2 : 0;
    if (segments != nullptr) {
        for (const auto& segment : *segments)
            size += 1 + segment.size();
    } else {
        size += std::get<std::string>(path).size();
    }
    size += query ? 1 + query->size() : 0;
    size += with_fragment ? 1 + fragment->size() : 0;

    std::string out;
    out.resize_and_overwrite(size, [&](char* p, std::size_t) {
        auto put = [&p](std::string_view text) {
            std::memcpy(p, text.data(), text.size());
            p += text.size();
        };
        char* const start = p;
        put(scheme);
        *p++ = ':';
        if (host) {
            put("//");
            if (credentials) {
                put(username);
                if (!password.empty()) {
                    *p++ = ':';
                    put(password);
                }
                *p++ = '@';
            }
            put(host_text);
            if (port) {
                *p++ = ':';
                put(std::string_view(port_text, port_length));
            }
        }
        if (dot_slash)
            put("/.");
        if (segments != nullptr) {
            for (const auto& segment : *segments) {
                *p++ = '/';
                put(segment);
            }
        } else {
            put(std::get<std::string>(path));
        }
        if (query) {
            *p++ = '?';
            put(*query);
        }
        if (with_fragment) {
            *p++ = '#';
            put(*fragment);
        }
        return static_cast<std::size_t>(p - start);
    });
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
