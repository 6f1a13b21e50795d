/*
 * Turns a UrlRecord into a Url and reads the Url's parts back. A Url keeps one string, href_, and
 * offsets into it; serialize_record fills both through UrlWriter, and the accessors cut out what
 * lies between two offsets. The string_view accessors point into href_, so set_search can
 * invalidate what they returned, while the std::string getters return copies. record_of goes the
 * other way and takes a Url apart again. An edit of href_ must also move the offsets behind it, as
 * set_search does.
 */
#include <algorithm>

#include "host_parser.hpp"
#include "percent_encoding.hpp"
#include "scheme.hpp"
#include "taviq/url/url.hpp"
#include "url_record.hpp"

namespace taviq::url {

// https://url.spec.whatwg.org/#concept-url-serializer
Url serialize_record(const UrlRecord& record) {
    const auto* segments = std::get_if<std::vector<std::string>>(&record.path);
    // Adds up an upper bound, so that the appends below need not reallocate: 1 for the ":" after
    // the scheme and, with a host, "//", the ":" and "@" of the credentials and up to six
    // characters of port, as in ":65535".
    std::size_t size = record.scheme.size() + 1;
    if (record.host)
        size += 2 + record.username.size() + 1 + record.password.size() + 1 + record.host->size() + 6;
    size +=
        2 + (record.query ? 1 + record.query->size() : 0) + (record.fragment ? 1 + record.fragment->size() : 0);
    if (segments != nullptr)
        for (const auto& segment : *segments)
            size += 1 + segment.size();
    else
        size += std::get<std::string>(record.path).size();

    Url url;
    UrlWriter writer(url, size);
    std::string& out = writer.out();
    out += record.scheme;
    writer.end_scheme();
    if (record.host) {
        writer.start_authority();
        if (!record.username.empty() || !record.password.empty()) {
            out += record.username;
            writer.end_username();
            if (!record.password.empty()) {
                out += ':';
                out += record.password;
            }
            writer.end_credentials();
        }
        out += *record.host;
        writer.end_host(record.host_kind);
        if (record.port)
            writer.add_port(*record.port);
    } else if (segments != nullptr && segments->size() > 1 && (*segments)[0].empty()) {
        // Without "/.", a path starting with an empty segment would read back as a host.
        out += "/.";
    }
    // Moves the path's start past a "/." just written, which keeps it out of pathname() and so out
    // of the segments record_of makes.
    writer.start_path();
    if (segments != nullptr) {
        for (const auto& segment : *segments) {
            out += '/';
            out += segment;
        }
    } else {
        out += std::get<std::string>(record.path);
        writer.mark_opaque_path();
    }
    // Tests presence, not content: an empty query still writes its "?".
    if (record.query) {
        writer.start_query();
        out += *record.query;
    }
    if (record.fragment) {
        writer.start_fragment();
        out += *record.fragment;
    }
    return url;
}

UrlRecord UrlWriter::record_of(const Url& url) {
    UrlRecord record;
    record.scheme = url.scheme();
    record.username = url.username();
    record.password = url.password();
    if (url.has_host_)
        record.set_host(url.host_kind_, url.hostname());
    record.port = url.port_;
    const std::string path = url.pathname();
    if (url.opaque_path_) {
        record.path = path;
    } else {
        auto& segments = std::get<std::vector<std::string>>(record.path);
        // Every segment is preceded by its "/", and none holds one.
        for (std::size_t start = 0; start < path.size();) {
            // "/a//b" gives "a", "" and "b"; "/" gives one empty segment, and an empty path none.
            // The min turns npos after the last segment into the path's end.
            const std::size_t end = std::min(path.find('/', start + 1), path.size());
            segments.emplace_back(path, start + 1, end - start - 1);
            start = end;
        }
    }
    if (auto query = url.query())
        record.query.emplace(*query);
    if (auto fragment = url.fragment())
        record.fragment.emplace(*fragment);
    return record;
}

std::string_view Url::username() const {
    // Without a host the username's end lies before scheme_end_ + 3, and the length below would
    // wrap around.
    if (!has_host_)
        return {};
    return std::string_view(href_).substr(scheme_end_ + 3, username_end_ - (scheme_end_ + 3));
}

std::string_view Url::password() const {
    // ":" password "@" lies between the username and the host.
    if (!has_host_ || username_end_ + 1 >= host_start_)
        return {};
    return std::string_view(href_).substr(username_end_ + 1, host_start_ - 1 - (username_end_ + 1));
}

std::optional<Host> Url::host() const {
    if (!has_host_)
        return std::nullopt;
    return host_from_serialization(host_kind_,
                                   std::string_view(href_).substr(host_start_, host_end_ - host_start_));
}

std::optional<std::string_view> Url::query() const {
    // Absent and empty differ here: a bare "?" gives an empty view, not nullopt. search() returns
    // an empty string for both.
    if (query_start_ == absent)
        return std::nullopt;
    const std::size_t end = fragment_start_ == absent ? href_.size() : fragment_start_;
    return std::string_view(href_).substr(query_start_ + 1, end - query_start_ - 1);
}

std::optional<std::string_view> Url::fragment() const {
    if (fragment_start_ == absent)
        return std::nullopt;
    return std::string_view(href_).substr(fragment_start_ + 1);
}

bool Url::is_special() const {
    return is_special_scheme(scheme());
}

// https://url.spec.whatwg.org/#concept-url-serializer
std::string Url::serialize(bool exclude_fragment) const {
    return exclude_fragment && fragment_start_ != absent ? href_.substr(0, fragment_start_) : href_;
}

// https://url.spec.whatwg.org/#dom-url-protocol
std::string Url::protocol() const {
    return href_.substr(0, scheme_end_ + 1);
}

// https://url.spec.whatwg.org/#dom-url-host
std::string Url::host_text() const {
    // Runs up to the path's start to take in ":port". The test for a host keeps the "/." of a
    // hostless URL from being returned as one.
    return has_host_ ? href_.substr(host_start_, path_start_ - host_start_) : std::string();
}

// https://url.spec.whatwg.org/#dom-url-hostname
std::string Url::hostname() const {
    return href_.substr(host_start_, host_end_ - host_start_);
}

// https://url.spec.whatwg.org/#dom-url-port
std::string Url::port_text() const {
    return port_ ? href_.substr(host_end_ + 1, path_start_ - host_end_ - 1) : std::string();
}

// https://url.spec.whatwg.org/#dom-url-pathname
std::string Url::pathname() const {
    const std::size_t end = query_start_ != absent      ? query_start_
                            : fragment_start_ != absent ? fragment_start_
                                                        : href_.size();
    return href_.substr(path_start_, end - path_start_);
}

// https://url.spec.whatwg.org/#dom-url-search
std::string Url::search() const {
    auto text = query();
    return text && !text->empty() ? '?' + std::string(*text) : std::string();
}

// https://url.spec.whatwg.org/#dom-url-hash
std::string Url::hash() const {
    auto text = fragment();
    return text && !text->empty() ? '#' + std::string(*text) : std::string();
}

// https://url.spec.whatwg.org/#dom-url-search (the setter)
void Url::set_search(std::string_view value) {
    std::string replacement;
    // An empty value leaves the replacement empty, which removes the query with its "?"; the value
    // "?" leaves a bare "?", a query that is present but empty.
    if (!value.empty()) {
        if (value.front() == '?')
            value.remove_prefix(1);
        // NOTE: this is the basic URL parser run with the query state as state override: it removes ASCII
        // tabs and newlines, and then, with no end but the input's, percent-encodes every code point.
        replacement.reserve(value.size() + 1);
        replacement += '?';
        const EncodeSet& set = is_special() ? special_query_set : query_set;
        for (char c : value) {
            if (c == '\t' || c == '\n' || c == '\r')
                continue;
            append_percent_encoded(replacement, c, set);
        }
    }
    // With no query, start equals end, so the replacement goes in before the fragment or at the
    // end of href_.
    const std::size_t end = fragment_start_ == absent ? href_.size() : fragment_start_;
    const std::size_t start = query_start_ == absent ? end : query_start_;
    href_.replace(start, end - start, replacement);
    query_start_ = replacement.empty() ? absent : static_cast<std::uint32_t>(start);
    if (fragment_start_ != absent)
        fragment_start_ = static_cast<std::uint32_t>(start + replacement.size());
}

std::optional<Url> parse_address(const char* address) {
    if (address == nullptr)
        return std::nullopt;
    auto parsed = parse(address);
    if (!parsed)
        return std::nullopt;
    return *std::move(parsed);
}

bool is_web(const Url& url) {
    // Narrower than is_special(), which also accepts ws, wss, ftp and file.
    return url.scheme() == "https" || url.scheme() == "http";
}

}  // namespace taviq::url
