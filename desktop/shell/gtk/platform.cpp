#include "gtk/platform.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "gtk/app.hpp"
#include "gtk/icons.hpp"
#include "gtk/relaunch.hpp"
#include "gtk/rendering/graphics_facts.hpp"
#include "gtk/single_instance.hpp"
#include "taviq/shell/registered_add_ons.hpp"

namespace taviq::shell::gtk {

namespace {

Result<std::string> executable_path() {
    GError* raw = nullptr;
    GCharPtr path(g_file_read_link("/proc/self/exe", &raw));
    if (!path) {
        GErrorPtr error(raw);
        return failure(std::string("the program's executable cannot be found: ") + error->message);
    }
    return std::string(path.get());
}

}  // namespace

void close_remote_inspector(DeveloperTools tools) {
    if (tools == DeveloperTools::On)
        return;
    g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
    g_unsetenv("WEBKIT_INSPECTOR_SERVER");
}

// GTK and WebKit read their rendering path and their inspector from the environment, so both are
// settled here, while this is still the only thread.
GtkPlatform::GtkPlatform(int argc, char** argv)
    : argc_(argc),
      argv_(argv),
      system_(argc, argv),
      rendering_(decide_rendering_path(gather_graphics_facts())) {
    for (const auto& [name, value] : rendering_.environment())
        g_setenv(name.c_str(), value.c_str(), TRUE);
    close_remote_inspector(developer_tools);
}

void GtkPlatform::write_error(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

Result<> GtkPlatform::run_on_thread(std::size_t stack_bytes, std::function<void()> work) {
    pthread_attr_t attributes;
    if (int error = pthread_attr_init(&attributes); error != 0)
        return failure(std::strerror(error));
    int error = pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread{};
    if (error == 0) {
        error = pthread_create(
            &thread, &attributes,
            [](void* job) -> void* {
                (*static_cast<std::function<void()>*>(job))();
                return nullptr;
            },
            &work);
    }
    pthread_attr_destroy(&attributes);
    if (error != 0)
        return failure(std::strerror(error));
    pthread_join(thread, nullptr);
    return {};
}

// GTK has no system icon size; 32 pixels is the size the program icon is usually shown at.
IconMetrics GtkPlatform::icon_metrics() {
    return {32, 32};
}

Result<IconBitmaps> GtkPlatform::load_program_icon(int width, int height) {
    return decode_icon(program_icon_file(), width, height);
}

Result<std::unique_ptr<App>> GtkPlatform::build(Builder builder, Context context) {
    const RegisteredAddOns add_ons = registered_add_ons(builder.add_ons());
    auto executable = executable_path();
    if (!executable)
        return pass_up(executable);

    // The session bus carries the single-instance claim and the tray; without one the program runs
    // as a lone copy without a tray.
    auto bus = GObjectPtr<GDBusConnection>(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    const bool unique = add_ons.single_instance != nullptr && bus;
    if (unique && hand_over_to_running_copy(bus.get(), context.identifier, argv_) == RunningCopy::Present) {
        // A second copy: its command line and working directory went to the running copy's
        // command-line handler, and this process ends without a window of its own.
        std::exit(0);
    }
    GApplicationFlags flags = G_APPLICATION_HANDLES_COMMAND_LINE;
    if (!unique)
        flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
    auto application = adopt(gtk_application_new(context.identifier.c_str(), flags));
    GError* raw = nullptr;
    if (!g_application_register(G_APPLICATION(application.get()), nullptr, &raw)) {
        GErrorPtr error(raw);
        return failure(error->message);
    }
    if (g_application_get_is_remote(G_APPLICATION(application.get()))) {
        // Another copy took the id since the look above: GApplication hands the command line over.
        g_application_run(G_APPLICATION(application.get()), argc_, argv_);
        application.reset();
        std::exit(0);
    }

    SecondStartCallback on_second_start =
        add_ons.single_instance != nullptr ? add_ons.single_instance->on_second_start : nullptr;
    std::vector<std::string> launch_arguments = add_ons.start_at_login != nullptr
                                                    ? add_ons.start_at_login->launch_arguments
                                                    : std::vector<std::string>{};
    AppParts parts{std::move(application),     std::move(bus), system_, nullptr, *executable, {},
                   std::move(on_second_start), rendering_};
    parts.autostart = std::make_unique<XdgAutostart>(autostart_folders_from_environment(), context.product_name,
                                                     *executable, std::move(launch_arguments));
    for (int i = 0; i < argc_; ++i)
        parts.raw_arguments.emplace_back(argv_[i]);
    return std::make_unique<GtkShellApp>(std::move(parts), std::move(builder), std::move(context));
}

}  // namespace taviq::shell::gtk
