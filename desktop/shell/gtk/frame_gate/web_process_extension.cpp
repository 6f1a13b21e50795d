// The web process extension that holds back a move of the window's page to another origin before
// its request leaves: it runs beside every page, where the engine's loader marks each request as
// the top document's or a frame's, and sends a held request to the UI process's held scheme, which
// fails the load there (the page stays) and lets the program decide.
#include <webkit/webkit-web-process-extension.h>

#include <optional>
#include <string>

#include "gtk/frame_gate/frame_rules.hpp"
#include "taviq/url/origin.hpp"

namespace taviq::shell::gtk::frames {

namespace {

// Shared with the UI process through the extension's initialisation data.
std::string& token() {
    static std::string value;
    return value;
}
// The origin the program decides the page's moves with.
std::optional<url::Origin>& home_origin() {
    static std::optional<url::Origin> value;
    return value;
}

gboolean on_send_request(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse* redirected,
                         gpointer) {
    const char* address = webkit_uri_request_get_uri(request);
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    if (headers != nullptr) {
        const char* mark = soup_message_headers_get_one(headers, own_load_header);
        const bool own = mark != nullptr && !token().empty() && token() == mark;
        if (mark != nullptr)
            soup_message_headers_remove(headers, own_load_header);
        if (own)
            return FALSE;
    }
    auto header = [headers](const char* name) {
        return headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
    };
    const char* redirected_from = redirected != nullptr ? webkit_uri_response_get_uri(redirected) : nullptr;
    if (!is_page_document({header("Sec-Fetch-Dest"), address, redirected_from, webkit_web_page_get_uri(page)}))
        return FALSE;
    const Step step = redirected != nullptr ? Step::Redirect : Step::First;
    const DocumentRequest document{url::parse_address(address), home_origin(), step};
    if (gate_document_request(document) == Gate::Hold) {
        webkit_uri_request_set_uri(request, held_address(token(), address).c_str());
        return FALSE;
    }
    // Sent before the engine asks about the response, on the same channel, so the window knows in time.
    if (step == Step::First) {
        const bool by_another_origin = asked_by_another_origin(fetch_site(header("Sec-Fetch-Site")));
        webkit_web_page_send_message_to_view(
            page,
            webkit_user_message_new(page_request_message, g_variant_new("(sb)", address, by_another_origin)),
            nullptr, nullptr, nullptr);
    }
    return FALSE;
}

// The handler goes with the page, which emits it; the extension outlives every page.
void on_page_created(WebKitWebProcessExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "send-request", G_CALLBACK(on_send_request), nullptr);
}

}  // namespace

}  // namespace taviq::shell::gtk::frames

extern "C" G_MODULE_EXPORT void webkit_web_process_extension_initialize_with_user_data(
    WebKitWebProcessExtension* extension, GVariant* data) {
    using namespace taviq::shell::gtk::frames;
    if (data != nullptr && g_variant_is_of_type(data, G_VARIANT_TYPE("(ss)"))) {
        const char* mark = nullptr;
        const char* home = nullptr;
        g_variant_get(data, "(&s&s)", &mark, &home);
        token() = mark;
        // An origin's serialisation is an address of that origin; an opaque one ("null") is none.
        if (const auto address = taviq::url::parse_address(home))
            home_origin() = taviq::url::origin_of(*address);
    }
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
