/*
 * Builds, compares and serializes the origins of URLs. An origin is either a tuple of scheme, host
 * and port or an opaque id; origin_of picks one from the scheme, looking inside the path of a
 * "blob" URL.
 */
#include <atomic>

#include "scheme.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

namespace taviq::url {

Origin Origin::tuple(std::string scheme, Host host, std::optional<std::uint16_t> port) {
    // Filling in the default port makes an origin given without a port equal to one that names it.
    // This reads scheme, so it must come before the move below.
    if (!port)
        port = default_port(scheme);
    return Origin(Tuple{std::move(scheme), std::move(host), port});
}

Origin Origin::opaque() {
    // Each call takes a new id, so an opaque origin equals only its own copies. Relaxed order is
    // enough, because only the uniqueness of the number matters.
    static std::atomic<std::uint64_t> next_id{0};
    return Origin(OpaqueId{next_id.fetch_add(1, std::memory_order_relaxed)});
}

// https://html.spec.whatwg.org/multipage/browsers.html#ascii-serialisation-of-an-origin
std::string Origin::serialize() const {
    const auto* tuple = std::get_if<Tuple>(&value_);
    if (tuple == nullptr)
        return "null";
    std::string out = tuple->scheme + "://" + tuple->host.serialize();
    if (tuple->port && tuple->port != default_port(tuple->scheme))
        out += ':' + std::to_string(*tuple->port);
    return out;
}

// https://html.spec.whatwg.org/multipage/browsers.html#same-origin
bool operator==(const Origin& a, const Origin& b) {
    const auto* ta = std::get_if<Origin::Tuple>(&a.value_);
    const auto* tb = std::get_if<Origin::Tuple>(&b.value_);
    if (ta == nullptr || tb == nullptr)
        return ta == nullptr && tb == nullptr &&
               std::get<Origin::OpaqueId>(a.value_).id == std::get<Origin::OpaqueId>(b.value_).id;
    return ta->scheme == tb->scheme && ta->host == tb->host && ta->port == tb->port;
}

// https://url.spec.whatwg.org/#concept-url-origin
Origin origin_of(const Url& url) {
    if (url.scheme() == "blob") {
        // There is no blob URL store here, so the origin comes from the URL inside the path.
        auto path_url = parse(url.pathname());
        // The inner scheme can't be "blob" here, so the recursion goes one level deep at most. An
        // inner "file" URL still ends up opaque.
        if (path_url &&
            (path_url->scheme() == "http" || path_url->scheme() == "https" || path_url->scheme() == "file"))
            return origin_of(*path_url);
        return Origin::opaque();
    }
    const std::string_view scheme = url.scheme();
    if (scheme == "ftp" || scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss")
        return Origin::tuple(std::string(scheme), url.host().value_or(Host{EmptyHost{}}), url.port());
    // "file" and every scheme that is not special: opaque.
    return Origin::opaque();
}

}  // namespace taviq::url
