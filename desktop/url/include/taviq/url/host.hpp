#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace taviq::url {

// https://url.spec.whatwg.org/#concept-host
struct Domain { std::string name; };
struct Ipv4 { std::uint32_t address = 0; };
struct Ipv6 { std::array<std::uint16_t, 8> pieces{}; };
struct OpaqueHost { std::string name; };
struct EmptyHost {};

enum class HostKind { Domain, Ipv4, Ipv6, Opaque, Empty };

class Host {
public:
    std::variant<Domain, Ipv4, Ipv6, OpaqueHost, EmptyHost> value;

    HostKind kind() const { return static_cast<HostKind>(value.index()); }
    // https://url.spec.whatwg.org/#concept-host-serializer
    std::string serialize() const;
    friend bool operator==(const Host&, const Host&);
};

}  // namespace taviq::url
