#pragma once

#include "gtk/rendering/rendering_path.hpp"
#include "gtk/system.hpp"
#include "taviq/shell/platform.hpp"
#include "taviq/shell/web_view_policy.hpp"

namespace taviq::shell::gtk {

// WebKit serves its remote inspector (the page, its cookies and its scripts, to any process that
// reaches the port) when WEBKIT_INSPECTOR_HTTP_SERVER or WEBKIT_INSPECTOR_SERVER is set as the engine
// starts: without the developer tools they are taken out of the environment first. It changes the
// environment, so it is called while the process has one thread.
void close_remote_inspector(DeveloperTools tools);

// GTK 4 and WebKitGTK 6.0 under the program.
class GtkPlatform final : public Platform {
public:
    GtkPlatform(int argc, char** argv);

    System& system() override { return system_; }
    void write_error(std::string_view line) override;
    Result<> run_on_thread(std::size_t stack_bytes, std::function<void()> work) override;
    IconMetrics icon_metrics() override;
    Result<IconBitmaps> load_program_icon(int width, int height) override;
    Result<std::unique_ptr<App>> build(Builder builder, Context context) override;

private:
    int argc_;
    char** argv_;
    ProcessSystem system_;
    RenderingPath rendering_;
};

}  // namespace taviq::shell::gtk
