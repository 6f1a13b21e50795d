/*
 * Answers page requests under the program's own URI scheme from the asset table. Each request's
 * path becomes a key, the lookup gives bytes and a content type, and WebKit reads them from a
 * memory stream; an unknown key ends the request with a not-found error.
 */
#include "gtk/assets.hpp"

#include <string_view>
#include <utility>

#include "gtk/gobject.hpp"
#include "taviq/shell/assets.hpp"

namespace taviq::shell::gtk {

namespace {

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& assets = *static_cast<AssetLookup*>(data);
    const std::string key = asset_key(webkit_uri_scheme_request_get_path(request));
    auto asset = serve_asset(assets, key);
    if (!asset) {
        GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not an asset", key.c_str()));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    // Taken before the bytes are moved out below.
    const auto length = static_cast<gint64>(asset->bytes.size());
    // WebKit takes the charset from the content type.
    const std::string content_type(asset->content_type);
    // On the heap because WebKit may read the stream after this function returns; the GBytes
    // deletes the string with its last reference.
    auto* contents = new std::string(std::move(asset->bytes));
    GBytes* shared = g_bytes_new_with_free_func(
        contents->data(), contents->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
        contents);
    auto stream = adopt(g_memory_input_stream_new_from_bytes(shared));
    // The stream holds a reference of its own, so this one can go.
    g_bytes_unref(shared);
    webkit_uri_scheme_request_finish(request, stream.get(), length, content_type.c_str());
}

}  // namespace

void serve_assets(WebKitWebContext* context, AssetLookup assets) {
    // WebKit keeps the lookup for as long as the scheme is registered and frees it through the
    // last argument.
    webkit_web_context_register_uri_scheme(
        context, asset_scheme, &on_asset_request, new AssetLookup(std::move(assets)),
        [](gpointer data) { delete static_cast<AssetLookup*>(data); });
}

}  // namespace taviq::shell::gtk
