#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "taviq/url/url.hpp"

namespace taviq::url {

// https://url.spec.whatwg.org/#concept-url with its components apart, as the state machine edits it:
// the path as a list of segments, the host already serialized.
struct UrlRecord {
    std::string scheme;
    std::string username;
    std::string password;
    std::optional<std::string> host;
    HostKind host_kind = HostKind::Empty;
    std::optional<std::uint16_t> port;
    // An opaque path is one string; otherwise a list of segments.
    std::variant<std::string, std::vector<std::string>> path = std::vector<std::string>{};
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool has_opaque_path() const { return std::holds_alternative<std::string>(path); }
    void set_host(HostKind kind, std::string text) {
        host = std::move(text);
        host_kind = kind;
    }
};

// Lays a URL out in its serialization: each call appends a component's delimiters and records where it
// starts or ends, in the serializer's order. The fast path and the serializer of records both write
// through it, so that they lay out alike.
class UrlWriter {
public:
    UrlWriter(Url& url, std::size_t capacity) : url_(url) {
        url_.href_.clear();
        url_.href_.reserve(capacity);
    }

    std::string& out() { return url_.href_; }
    std::string_view scheme() const { return std::string_view(url_.href_).substr(0, url_.scheme_end_); }

    // out() holds the scheme.
    void end_scheme() {
        url_.scheme_end_ = here();
        url_.href_ += ':';
        url_.username_end_ = url_.host_start_ = url_.host_end_ = url_.path_start_ = here();
    }
    void start_authority() {
        url_.href_ += "//";
        url_.has_host_ = true;
        url_.username_end_ = url_.host_start_ = here();
    }
    // After the username; the password follows with its ":", if there is one.
    void end_username() { url_.username_end_ = here(); }
    void end_credentials() {
        url_.href_ += '@';
        url_.host_start_ = here();
    }
    void end_host(HostKind kind) {
        url_.host_end_ = url_.path_start_ = here();
        url_.host_kind_ = kind;
    }
    void add_port(std::uint16_t port) {
        char text[5];
        url_.href_ += ':';
        url_.href_.append(text, std::to_chars(text, text + sizeof text, port).ptr);
        url_.port_ = port;
        url_.path_start_ = here();
    }
    void start_path() { url_.path_start_ = here(); }
    std::size_t path_start() const { return url_.path_start_; }
    void mark_opaque_path() { url_.opaque_path_ = true; }
    void start_query() {
        url_.query_start_ = here();
        url_.href_ += '?';
    }
    void start_fragment() {
        url_.fragment_start_ = here();
        url_.href_ += '#';
    }

    // The record of a URL, for the state machine to build on as a base.
    static UrlRecord record_of(const Url& url);

private:
    std::uint32_t here() const { return static_cast<std::uint32_t>(url_.href_.size()); }

    Url& url_;
};

// https://url.spec.whatwg.org/#concept-url-serializer
Url serialize_record(const UrlRecord& record);

}  // namespace taviq::url
