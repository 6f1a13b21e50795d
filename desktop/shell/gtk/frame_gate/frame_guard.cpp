#include "gtk/frame_gate/frame_guard.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "gtk/frame_gate/frame_rules.hpp"
#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

namespace {

struct Guard {
    std::string token;
    HeldNavigation on_held;
};

// The one place that knows where the extension lives: a folder beside the program in the build
// tree, and lib/taviq beside the program's bin folder when installed.
Result<std::string> extension_directory() {
    GCharPtr executable(g_file_read_link("/proc/self/exe", nullptr));
    if (!executable)
        return failure("the program's executable cannot be found");
    GCharPtr folder(g_path_get_dirname(executable.get()));
    const std::array candidates{std::string(folder.get()) + "/web-process-extensions",
                                std::string(folder.get()) + "/../lib/taviq/web-process-extensions"};
    for (const auto& candidate : candidates) {
        GCharPtr module(g_build_filename(candidate.c_str(), frame_gate_module, nullptr));
        if (g_file_test(module.get(), G_FILE_TEST_IS_REGULAR)) {
            GCharPtr canonical(g_canonicalize_filename(candidate.c_str(), nullptr));
            return std::string(canonical.get());
        }
    }
    return failure(std::string("the web process extension ") + frame_gate_module + " is missing beside " +
                   folder.get());
}

// A held move fails in the page's frame as a cancelled load does, which leaves the page as it is.
void on_held_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& guard = *static_cast<Guard*>(data);
    auto target = frames::held_target(guard.token, webkit_uri_scheme_request_get_uri(request));
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    GErrorPtr error(g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, "held back"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    if (target && view != nullptr)
        guard.on_held(view, *target);
}

}  // namespace

Result<std::string> guard_frames(WebKitWebContext* context, const url::Origin& home_origin,
                                 HeldNavigation on_held) {
    auto directory = extension_directory();
    if (!directory)
        return pass_up(directory);
    GCharPtr token(g_uuid_string_random());
    // The sandbox shows a web process only the folders it is given.
    webkit_web_context_add_path_to_sandbox(context, directory->c_str(), TRUE);
    webkit_web_context_set_web_process_extensions_directory(context, directory->c_str());
    webkit_web_context_set_web_process_extensions_initialization_user_data(
        context, g_variant_new("(ss)", token.get(), home_origin.serialize().c_str()));
    auto* guard = new Guard{token.get(), std::move(on_held)};
    webkit_web_context_register_uri_scheme(context, std::string(frames::held_scheme).c_str(), &on_held_request,
                                           guard, [](gpointer data) { delete static_cast<Guard*>(data); });
    return std::string(token.get());
}

}  // namespace taviq::shell::gtk
