#include "gtk/relaunch.hpp"

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr char restart_mark[] = "TAVIQ_STARTED_BY_RESTART";

}  // namespace

Result<> start_again(std::string program_path, std::span<const std::string> arguments,
                     const std::vector<std::string>& dropped) {
    std::string self = "/proc/self/exe";
    std::vector<char*> argv{self.data(), program_path.data()};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));  // g_spawn_async does not write them
    argv.push_back(nullptr);
    GStrvPtr environment(g_get_environ());
    for (const auto& name : dropped)
        environment.reset(g_environ_unsetenv(environment.release(), name.c_str()));
    environment.reset(g_environ_setenv(environment.release(), restart_mark, "1", TRUE));
    // The child starts this very executable even if its file has been replaced since.
    GError* raw = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), environment.get(), G_SPAWN_FILE_AND_ARGV_ZERO, nullptr, nullptr,
                       nullptr, &raw)) {
        GErrorPtr error(raw);
        return failure(std::string("could not start the program again: ") + error->message);
    }
    return {};
}

bool started_by_restart() {
    if (g_getenv(restart_mark) == nullptr)
        return false;
    g_unsetenv(restart_mark);
    return true;
}

void wait_until_name_is_free(GDBusConnection* bus, const char* name, std::chrono::milliseconds limit) {
    struct Wait {
        bool free = false;
        bool over = false;
        bool watch_gone = false;
    } wait;
    // A context of its own, so that nothing else of the process runs while this one is iterated.
    GMainContextPtr context(g_main_context_new());
    g_main_context_push_thread_default(context.get());
    const guint watch = g_bus_watch_name_on_connection(
        bus, name, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
        [](GDBusConnection*, const char*, gpointer data) { static_cast<Wait*>(data)->free = true; }, &wait,
        [](gpointer data) { static_cast<Wait*>(data)->watch_gone = true; });
    GSourcePtr timeout(g_timeout_source_new(static_cast<guint>(limit.count())));
    g_source_set_callback(
        timeout.get(),
        [](gpointer data) {
            static_cast<Wait*>(data)->over = true;
            return G_SOURCE_REMOVE;
        },
        &wait, nullptr);
    g_source_attach(timeout.get(), context.get());
    while (!wait.free && !wait.over)
        g_main_context_iteration(context.get(), TRUE);
    g_source_destroy(timeout.get());
    g_bus_unwatch_name(watch);
    // The watch lets go of `wait` through this context, once its last call has come back.
    while (!wait.watch_gone)
        g_main_context_iteration(context.get(), TRUE);
    g_main_context_pop_thread_default(context.get());
}

}  // namespace taviq::shell::gtk
