#include "gtk/frame_gate/engine_facts.hpp"

#include "taviq/url/origin.hpp"

namespace taviq::shell::gtk {

namespace {

// Whether the document that asked for a load is of another origin than the window's page, as the
// request's Referer tells: the page itself is always on its own origin, so such a load is a frame's
// (or a frame's move of the page). Without a Referer nothing is known.
Initiator referer_initiator(const char* referer, WebKitWebView* view) {
    auto asker = url::parse_address(referer);
    auto page = url::parse_address(webkit_web_view_get_uri(view));
    return asker && page && !(url::origin_of(*asker) == url::origin_of(*page)) ? Initiator::FrameOfAnotherOrigin
                                                                               : Initiator::Page;
}

}  // namespace

Gesture gesture_of(WebKitNavigationAction* action) {
    return webkit_navigation_action_is_user_gesture(action) ? Gesture::User : Gesture::None;
}

NavigationFacts navigation_facts(WebKitNavigationAction* action, WebKitWebView* view,
                                 std::string_view own_load_token) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    NavigationFacts facts{.address = uri != nullptr ? uri : ""};
    const auto target = url::parse_address(uri);
    if (!target) {
        facts.readable = false;
        return facts;
    }
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    auto header = [headers](const char* name) {
        return headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
    };
    const char* mark = header(frames::own_load_header);
    const auto type = webkit_navigation_action_get_navigation_type(action);
    facts.kind = frames::address_kind(*target);
    facts.link_or_form =
        type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED || type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED;
    facts.step = webkit_navigation_action_is_redirect(action) ? frames::Step::Redirect : frames::Step::First;
    facts.destination = frames::destination(header("Sec-Fetch-Dest"));
    facts.program_mark = mark != nullptr && !own_load_token.empty() && own_load_token == mark;
    facts.gesture = gesture_of(action);
    facts.referer = referer_initiator(header("Referer"), view);
    return facts;
}

}  // namespace taviq::shell::gtk
