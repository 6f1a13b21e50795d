#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "taviq/url/host.hpp"

namespace taviq::url {

class Url;

// https://url.spec.whatwg.org/#origin: a tuple origin, or an opaque one that equals only itself.
class Origin {
public:
    static Origin tuple(std::string scheme, Host host, std::optional<std::uint16_t> port);
    static Origin opaque();  // a fresh identity from a process-wide counter

    bool is_opaque() const;
    // https://html.spec.whatwg.org/multipage/browsers.html#ascii-serialisation-of-an-origin
    std::string serialize() const;
    friend bool operator==(const Origin&, const Origin&);
    // (private representation chosen by the URL layer's author)
};

// https://url.spec.whatwg.org/#concept-url-origin
Origin origin_of(const Url& url);

}  // namespace taviq::url
