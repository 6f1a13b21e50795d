#pragma once

#include <string_view>

namespace taviq::url {

// Why the basic parser returned failure. Each kind has a short, stable name (the URL Standard's
// validation-error name), printed by start-up after "TAVIQ_URL is not an address: ".
enum class ParseError {
    MissingSchemeNonRelativeUrl,  // "missing-scheme-non-relative-URL"
    HostMissing,                  // "host-missing"
    HostInvalidCodePoint,         // "host-invalid-code-point": a forbidden host code point in an opaque host
    DomainInvalidCodePoint,       // "domain-invalid-code-point": a forbidden domain code point in a domain
    DomainToAscii,                // "domain-to-ASCII": UTS #46 rejected the domain, or it came out empty
    PortOutOfRange,               // "port-out-of-range"
    PortInvalid,                  // "port-invalid"
    Ipv4TooManyParts,             // "IPv4-too-many-parts"
    Ipv4NonNumericPart,           // "IPv4-non-numeric-part"
    Ipv4OutOfRangePart,           // "IPv4-out-of-range-part"
    Ipv6Unclosed,                 // "IPv6-unclosed"
    Ipv6InvalidCompression,       // "IPv6-invalid-compression"
    Ipv6TooManyPieces,            // "IPv6-too-many-pieces"
    Ipv6MultipleCompression,      // "IPv6-multiple-compression"
    Ipv6InvalidCodePoint,         // "IPv6-invalid-code-point"
    Ipv6TooFewPieces,             // "IPv6-too-few-pieces"
    Ipv4InIpv6TooManyPieces,      // "IPv4-in-IPv6-too-many-pieces"
    Ipv4InIpv6InvalidCodePoint,   // "IPv4-in-IPv6-invalid-code-point"
    Ipv4InIpv6OutOfRangePart,     // "IPv4-in-IPv6-out-of-range-part"
    Ipv4InIpv6TooFewParts,        // "IPv4-in-IPv6-too-few-parts"
};

std::string_view name(ParseError error);

}  // namespace taviq::url
