/*
 * Holds a URL's host as one of five alternatives, each a type of its own, so that a domain and an
 * opaque host with the same text stay distinct.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace taviq::url {

// https://url.spec.whatwg.org/#concept-host
struct Domain {
    std::string name;  // ASCII, lower case, internationalised labels in their "xn--" form
    friend bool operator==(const Domain&, const Domain&) = default;
};
struct Ipv4 {
    std::uint32_t address = 0;
    friend bool operator==(const Ipv4&, const Ipv4&) = default;
};
struct Ipv6 {
    std::array<std::uint16_t, 8> pieces{};
    friend bool operator==(const Ipv6&, const Ipv6&) = default;
};
struct OpaqueHost {
    std::string name;  // percent-encoded with the C0 control percent-encode set
    friend bool operator==(const OpaqueHost&, const OpaqueHost&) = default;
};
struct EmptyHost {
    friend bool operator==(const EmptyHost&, const EmptyHost&) = default;
};

// Must keep the order of the variant in `Host`, because `kind()` casts its index: Ipv6 is 2 in
// both. A change to one alone still compiles but gives wrong kinds.
enum class HostKind { Domain, Ipv4, Ipv6, Opaque, Empty };

class Host {
public:
    // A default-made Host holds the first alternative, a Domain with an empty name, not EmptyHost.
    std::variant<Domain, Ipv4, Ipv6, OpaqueHost, EmptyHost> value;

    HostKind kind() const { return static_cast<HostKind>(value.index()); }
    // https://url.spec.whatwg.org/#concept-host-serializer
    std::string serialize() const;
    friend bool operator==(const Host&, const Host&);
};

}  // namespace taviq::url
