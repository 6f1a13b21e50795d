#include "gtk/single_instance.hpp"

#include <string>
#include <utility>

#include "gtk/activation.hpp"
#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr int answer_timeout_ms = 10'000;

// GApplication's object path for an id: "/" and the id with "." as "/" and "-" as "_".
std::string object_path(const std::string& id) {
    std::string path = "/" + id;
    for (char& c : path)
        if (c == '.')
            c = '/';
        else if (c == '-')
            c = '_';
    return path;
}

GVariant* platform_data() {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    GCharPtr cwd(g_get_current_dir());
    g_variant_builder_add(&builder, "{sv}", "cwd", g_variant_new_bytestring(cwd.get()));
    // What lets the running copy's window take the focus, as the launcher gave it to this copy.
    const LaunchTokens tokens = launch_tokens_of_this_process();
    for (const auto& [key, value] : {std::pair{activation_token_key, &tokens.activation_token},
                                     std::pair{startup_id_key, &tokens.startup_id}})
        if (!value->empty())
            g_variant_builder_add(&builder, "{sv}", key, g_variant_new_string(value->c_str()));
    return g_variant_builder_end(&builder);
}

}  // namespace

RunningCopy hand_over_to_running_copy(GDBusConnection* bus, const std::string& id, char** argv) {
    // The running copy may call back on this path to print; it never does, and nothing is served here.
    GVariant* parameters =
        g_variant_new("(o^aay@a{sv})", "/org/gtk/Application/CommandLine", argv, platform_data());
    GError* raw = nullptr;
    const GVariantPtr reply(g_dbus_connection_call_sync(
        bus, id.c_str(), object_path(id).c_str(), "org.gtk.Application", "CommandLine", parameters,
        G_VARIANT_TYPE("(i)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, answer_timeout_ms, nullptr, &raw));
    if (reply)
        return RunningCopy::Present;
    GErrorPtr error(raw);
    const bool nobody = g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                        g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
    return nobody ? RunningCopy::Absent : RunningCopy::Present;
}

}  // namespace taviq::shell::gtk
