/*
 * Ties the transfers of one web view to the bar and the prompt that show them, and tells responses
 * to save from pages to display.
 */
#include "gtk/features/downloads.hpp"

#include <utility>

namespace taviq::shell::gtk {

// Members are built in declaration order, so both callbacks are stored before transfers_ exists
// and may run only after construction.
Downloads::Downloads(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications,
                     DownloadStarterLookup starter_of)
    : bar_([this](TransferId id) { transfers_.cancel(id); }),
      prompt_(GTK_WIDGET(view), [this](std::optional<DownloadAnswer> answer) { transfers_.answered(answer); }),
      transfers_(session, view, notifications, std::move(starter_of), *this) {}

bool Downloads::wanted(WebKitResponsePolicyDecision* decision) {
    SoupMessageHeaders* headers =
        webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
    char* disposition = nullptr;
    if (headers != nullptr && soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) {
        GCharPtr owned(disposition);
        // Compared without case, so "Attachment" counts as well; another disposition goes on to
        // the type check.
        if (g_ascii_strcasecmp(disposition, "attachment") == 0)
            return true;
    }
    return !webkit_response_policy_decision_is_mime_type_supported(decision);
}

}  // namespace taviq::shell::gtk
