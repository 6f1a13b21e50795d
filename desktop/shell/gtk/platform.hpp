#pragma once

#include "gtk/rendering/rendering_path.hpp"
#include "gtk/system.hpp"
#include "taviq/shell/platform.hpp"

namespace taviq::shell::gtk {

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
