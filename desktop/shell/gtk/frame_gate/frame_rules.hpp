#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

// How the GTK shell tells the window's own page from its frames. WebKitGTK's navigation actions do
// not say which frame they are for, so a navigation the page started is let go at first; the web
// process extension then sees the request that would leave for it, marked by the engine's loader as
// the top document's or a frame's, and holds back a move of the page to another origin before it is
// sent. Both processes use these rules; they include no platform header.
namespace taviq::shell::gtk::frames {

// The scheme a held request is sent to instead, so that it reaches this process and not the network.
inline constexpr std::string_view held_scheme = "taviq-held";
// The header that marks a load the program asked for itself; the extension removes it before sending.
inline constexpr const char* own_load_header = "Taviq-Own-Load";

// When the window's navigation hook decides a navigation action.
enum class Moment {
    Now,      // the action is surely the page's own, or its address gets no network request
    Request,  // the page's request decides: held back when it would move the page elsewhere
};
// Who started a load: the program's own loads carry its mark, and the page's document tells of its
// own links and forms that move it; of the rest the engine does not say whether it is the page's or
// a frame's.
enum class StartedBy { Program, PageDocument, Page };
enum class AddressKind { Network, Local };
// A redirect's request still carries the engine's Sec-Fetch-Dest of the request it replaces, which
// tells the page's document from a frame's (where the engine sent one).
enum class Step { First, Redirect };
enum class Destination { Document, Frame, Unmarked };

struct ActionFacts {
    StartedBy started_by = StartedBy::Page;
    AddressKind kind = AddressKind::Network;
    Step step = Step::First;
    Destination destination = Destination::Unmarked;
};
Moment decision_moment(const ActionFacts& facts);
AddressKind address_kind(const url::Url& target);
Destination destination(const char* sec_fetch_dest);

// The Sec-Fetch-Site value of a request; Absent where the engine sends none (an address that is
// not potentially trustworthy, such as plain http to another machine).
enum class FetchSite { None, SameOrigin, SameSite, CrossSite, Absent };
FetchSite fetch_site(const char* header);

// Whether a request is the page's own document: the engine's Sec-Fetch-Dest says so where it is
// sent; otherwise the page's address, which the engine sets to the new address before the page's
// request (and keeps until after a redirect's), tells the page's request from a frame's.
struct RequestFacts {
    const char* destination = nullptr;      // Sec-Fetch-Dest, or null
    std::string_view address;               // the request's address
    const char* redirected_from = nullptr;  // the address whose response redirected here, or null
    const char* page_address = nullptr;     // the page's address as the extension sees it
};
bool is_page_document(const RequestFacts& facts);

enum class Gate { Send, Hold };
// The page's own first request for a network document: sent as the engine made it (method, body,
// Referer, fetch metadata) when it keeps the page on the home origin, the one the program decides
// with; any other is held back and decided by the program before anything is sent, which refuses
// it. A redirect is always sent on: the window decided it already where it could, and a held redirect
// would end in WebKit's error page.
struct DocumentRequest {
    std::optional<url::Url> target;
    std::optional<url::Origin> home;  // nothing when the program's home origin is opaque
    Step step = Step::First;
};
Gate gate_document_request(const DocumentRequest& request);

// Whether the engine's Sec-Fetch-Site says that a document of another origin asked for a move of the
// page to the home origin (the page itself is on it): a frame's move, which the program decides at
// the response, as it does one whose Referer tells the same. Of a move off the home origin it tells
// nothing: the field compares the asker with the target.
bool asked_by_another_origin(FetchSite site);

// The message the extension sends the window about each first request of the page's own that it lets
// go, with its address and whether another origin asked for it ("(sb)"): the page's load starts
// there, and its redirects belong to it.
inline constexpr const char* page_request_message = "taviq-page-request";

// The address a held request goes to, and back; the token keeps pages from making one.
std::string held_address(std::string_view token, std::string_view address);
std::optional<std::string> held_target(std::string_view token, std::string_view held);

}  // namespace taviq::shell::gtk::frames
