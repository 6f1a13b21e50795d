/*
 * Maps each ParseError case to a fixed text in the style of the URL Standard's validation error
 * names, for example HostMissing to "host-missing". The lookup is a single switch with no state.
 * The views it returns refer to string literals, so they stay valid for the whole run of the
 * program and need no copy.
 */
#include "taviq/url/parse_error.hpp"

namespace taviq::url {

std::string_view name(ParseError error) {
    // There is no default label, so a compiler that checks enum switches can point out a case
    // added to ParseError without a text here.
    switch (error) {
        case ParseError::MissingSchemeNonRelativeUrl:
            return "missing-scheme-non-relative-URL";
        case ParseError::HostMissing:
            return "host-missing";
        case ParseError::HostInvalidCodePoint:
            return "host-invalid-code-point";
        case ParseError::DomainInvalidCodePoint:
            return "domain-invalid-code-point";
        case ParseError::DomainToAscii:
            return "domain-to-ASCII";
        case ParseError::PortOutOfRange:
            return "port-out-of-range";
        case ParseError::PortInvalid:
            return "port-invalid";
        case ParseError::Ipv4TooManyParts:
            return "IPv4-too-many-parts";
        case ParseError::Ipv4NonNumericPart:
            return "IPv4-non-numeric-part";
        case ParseError::Ipv4OutOfRangePart:
            return "IPv4-out-of-range-part";
        case ParseError::Ipv6Unclosed:
            return "IPv6-unclosed";
        case ParseError::Ipv6InvalidCompression:
            return "IPv6-invalid-compression";
        case ParseError::Ipv6TooManyPieces:
            return "IPv6-too-many-pieces";
        case ParseError::Ipv6MultipleCompression:
            return "IPv6-multiple-compression";
        case ParseError::Ipv6InvalidCodePoint:
            return "IPv6-invalid-code-point";
        case ParseError::Ipv6TooFewPieces:
            return "IPv6-too-few-pieces";
        case ParseError::Ipv4InIpv6TooManyPieces:
            return "IPv4-in-IPv6-too-many-pieces";
        case ParseError::Ipv4InIpv6InvalidCodePoint:
            return "IPv4-in-IPv6-invalid-code-point";
        case ParseError::Ipv4InIpv6OutOfRangePart:
            return "IPv4-in-IPv6-out-of-range-part";
        case ParseError::Ipv4InIpv6TooFewParts:
            return "IPv4-in-IPv6-too-few-parts";
    }
    // Reached only when error holds a value that matches no case above, such as an integer cast to
    // ParseError.
    return "unknown";
}

}  // namespace taviq::url
