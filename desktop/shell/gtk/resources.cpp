/*
 * Serves the program's assets to WebKit from memory: a request's path becomes the lookup key, and
 * the bytes found go back as a stream typed by the key's extension.
 */
#include "resources.hpp"

#include <string_view>
#include <utility>

#include "gobject.hpp"

namespace taviq::shell::gtk {

namespace {

const char* mime_type(std::string_view key) {
    struct Type {
        std::string_view extension;
        const char* mime;
    };
    static constexpr Type types[] = {{".html", "text/html"},    {".js", "text/javascript"},
                                     {".css", "text/css"},      {".png", "image/png"},
                                     {".svg", "image/svg+xml"}, {".ico", "image/x-icon"}};
    // The match is case-sensitive: "/logo.png" gives image/png, "/logo.PNG" falls through to
    // application/octet-stream.
    for (const auto& type : types) {
        if (key.ends_with(type.extension)) {
            return type.mime;
        }
    }
    return "application/octet-stream";
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& assets = *static_cast<AssetLookup*>(data);
    std::string key = webkit_uri_scheme_request_get_path(request);
    if (key.empty() || key == "/") {
        key = "/index.html";
    }
    // An empty lookup function counts as a missing asset, since calling it would throw.
    auto bytes = assets ? assets(key) : std::nullopt;
    if (!bytes) {
        GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not an asset", key.c_str()));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    // Read before the move below, which leaves the source string's size unspecified.
    const auto length = static_cast<gint64>(bytes->size());
    auto* contents = new std::string(*std::move(bytes));
    // The GBytes borrows the string's buffer without copying, so the string lives on the heap
    // until the last reference goes.
    GBytes* shared = g_bytes_new_with_free_func(
        contents->data(), contents->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
        contents);
    auto stream = adopt(g_memory_input_stream_new_from_bytes(shared));
    // The stream holds its own reference, so the bytes outlast this one.
    g_bytes_unref(shared);
    webkit_uri_scheme_request_finish(request, stream.get(), length, mime_type(key));
}

}  // namespace

void serve_assets(WebKitWebContext* context, AssetLookup assets) {
    // WebKit keeps the heap copy for later requests and frees it through the last argument.
    webkit_web_context_register_uri_scheme(context, asset_scheme, &on_asset_request,
                                           new AssetLookup(std::move(assets)),
                                           [](gpointer data) { delete static_cast<AssetLookup*>(data); });
}

}  // namespace taviq::shell::gtk
