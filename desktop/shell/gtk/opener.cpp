/*
 * Launches the system's default handler for an address, with the program's own variables removed
 * from the handler's environment only, and turns GIO's error into a failed result.
 */
#include "gtk/opener.hpp"

#include <gio/gio.h>

#include <string>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

Result<> GioOpener::open(std::string_view address) {
    const std::string text(address);
    auto context = adopt(g_app_launch_context_new());
    for (const auto& name : own_variables_)
        g_app_launch_context_unsetenv(context.get(), name.c_str());
    GError* raw = nullptr;
    if (!g_app_info_launch_default_for_uri(text.c_str(), context.get(), &raw)) {
        GErrorPtr error(raw);
        return failure(error->message);
    }
    return {};
}

}  // namespace taviq::shell::gtk
