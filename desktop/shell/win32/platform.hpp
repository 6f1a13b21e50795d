#pragma once

#include "taviq/shell/platform.hpp"
#include "win32/dpi_awareness.hpp"
#include "win32/system.hpp"
#include "win32/tray.hpp"

namespace taviq::shell::win32 {

class Win32Platform final : public Platform {
public:
    // Declares the process's DPI awareness through `calls`: the platform is made before any window.
    // The tray asks the notification area through `tray`.
    explicit Win32Platform(const DpiAwarenessCalls& calls = system_dpi_awareness_calls(), TraySystem tray = {});

    System& system() override { return system_; }
    void write_error(std::string_view line) override;
    Result<> run_on_thread(std::size_t stack_bytes, std::function<void()> work) override;
    IconMetrics icon_metrics() override;
    Result<IconBitmaps> load_program_icon(int width, int height) override;
    Result<std::unique_ptr<App>> build(Builder builder, Context context) override;

private:
    ProcessSystem system_;
    TraySystem tray_;
};

}  // namespace taviq::shell::win32
