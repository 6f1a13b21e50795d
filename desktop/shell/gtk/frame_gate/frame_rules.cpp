/*
 * Decides, from plain facts and without state, when a navigation is judged and whether its request
 * may leave. An action is first sorted into one decided at once or one left to its request; a
 * request is then recognised as the page's document or not, and sent or held. A held one has its
 * address packed into a URI of the held scheme, which held_target unpacks again.
 */
#include "gtk/frame_gate/frame_rules.hpp"

#include <cstring>

#include "taviq/url/origin.hpp"

namespace taviq::shell::gtk::frames {

Moment decision_moment(const ActionFacts& facts) {
    // A redirect counts as surely the page's only when marked Document; marked Frame or unmarked,
    // it waits for the request like a first step.
    if (facts.started_by != StartedBy::Page || facts.kind == AddressKind::Local)
        return Moment::Now;
    return facts.step == Step::Redirect && facts.destination == Destination::Document ? Moment::Now
                                                                                      : Moment::Request;
}

Destination destination(const char* sec_fetch_dest) {
    // No header is kept apart from Frame, since it tells nothing; any value but "document", such
    // as "iframe", counts as a frame's.
    if (sec_fetch_dest == nullptr)
        return Destination::Unmarked;
    return std::strcmp(sec_fetch_dest, "document") == 0 ? Destination::Document : Destination::Frame;
}

// A blob's document comes from the engine, not the network, but it is answered like one.
AddressKind address_kind(const url::Url& target) {
    const std::string protocol = target.protocol();
    return protocol == "http:" || protocol == "https:" || protocol == "blob:" ? AddressKind::Network
                                                                              : AddressKind::Local;
}

FetchSite fetch_site(const char* header) {
    if (header == nullptr)
        return FetchSite::Absent;
    const std::string_view value = header;
    if (value == "none")
        return FetchSite::None;
    if (value == "same-origin")
        return FetchSite::SameOrigin;
    if (value == "same-site")
        return FetchSite::SameSite;
    return FetchSite::CrossSite;  // "cross-site", and any value the engine may add later
}

bool is_page_document(const RequestFacts& facts) {
    // When present, the header settles it and the addresses are not compared.
    if (facts.destination != nullptr)
        return std::strcmp(facts.destination, "document") == 0;
    if (facts.page_address == nullptr)
        return false;
    const std::string_view page = facts.page_address;
    // In a redirect from A to B the page's address is still A, so it is compared with A, not with
    // the request's own address B.
    return facts.redirected_from != nullptr ? page == facts.redirected_from : page == facts.address;
}

Gate gate_document_request(const DocumentRequest& request) {
    if (!request.target)
        return Gate::Hold;
    // Only a request that leaves for the network is held; the window decides every other at once.
    const std::string protocol = request.target->protocol();
    if (protocol != "http:" && protocol != "https:")
        return Gate::Send;
    // Tested before the home origin, so a redirect goes on even when there is no home to compare
    // with.
    if (request.step == Step::Redirect)
        return Gate::Send;
    if (!request.home)
        return Gate::Hold;
    // Origins include the port: with home on 443, the same host on 8443 is held.
    return url::origin_of(*request.target) == *request.home ? Gate::Send : Gate::Hold;
}

bool asked_by_another_origin(FetchSite site) {
    // SameSite counts too, as two subdomains of one site are different origins. Absent answers
    // false because nothing is known, not because the origins match.
    return site == FetchSite::SameSite || site == FetchSite::CrossSite;
}

namespace {

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Takes upper-case digits only, the form held_address writes; "%2f" makes held_target fail.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Escapes all but unreserved characters: with token T, "a/b" becomes "taviq-held:T:a%2Fb", as "/"
// is byte 0x2F.
std::string held_address(std::string_view token, std::string_view address) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string held = std::string(held_scheme) + ":" + std::string(token) + ":";
    for (const char c : address) {
        if (unreserved(c)) {
            held += c;
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside digits.
            const auto byte = static_cast<unsigned char>(c);
            held += '%';
            held += digits[byte >> 4];
            held += digits[byte & 0xF];
        }
    }
    return held;
}

std::optional<std::string> held_target(std::string_view token, std::string_view held) {
    const std::string prefix = std::string(held_scheme) + ":" + std::string(token) + ":";
    // An empty token is refused first, or "taviq-held::" would pass as a valid prefix.
    if (token.empty() || !held.starts_with(prefix))
        return std::nullopt;
    std::string address;
    for (std::size_t i = prefix.size(); i < held.size(); ++i) {
        if (unreserved(held[i])) {
            address += held[i];
            continue;
        }
        // Both digits must be there: an address ending in "%2" is refused whole, not cut short.
        if (held[i] != '%' || i + 2 >= held.size())
            return std::nullopt;
        const int high = hex_value(held[i + 1]);
        const int low = hex_value(held[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        address += static_cast<char>(high << 4 | low);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return address;
}

}  // namespace taviq::shell::gtk::frames
