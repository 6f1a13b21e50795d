#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "taviq/url/host.hpp"

namespace taviq::url {

class Url;

// https://url.spec.whatwg.org/#origin: a tuple origin, or an opaque one that equals only itself.
class Origin {
public:
    // The port is kept with the scheme's default filled in, so that "https://a" and "https://a:443"
    // give the same origin however the tuple was made.
    static Origin tuple(std::string scheme, Host host, std::optional<std::uint16_t> port);
    static Origin opaque();  // a fresh identity from a process-wide counter

    bool is_opaque() const { return std::holds_alternative<OpaqueId>(value_); }
    // https://html.spec.whatwg.org/multipage/browsers.html#ascii-serialisation-of-an-origin
    std::string serialize() const;
    friend bool operator==(const Origin&, const Origin&);

private:
    struct Tuple {
        std::string scheme;
        Host host;
        std::optional<std::uint16_t> port;
    };
    struct OpaqueId {
        std::uint64_t id;
    };
    explicit Origin(std::variant<Tuple, OpaqueId> value) : value_(std::move(value)) {}

    std::variant<Tuple, OpaqueId> value_;
};

// https://url.spec.whatwg.org/#concept-url-origin
Origin origin_of(const Url& url);

}  // namespace taviq::url
