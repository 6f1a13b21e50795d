// Carries taviq.exe's own resources and prints the default window icon that start-up makes from
// them: "size=WxH metrics=WxH rgba=<hex>".

#include <windows.h>

#include <cstdio>

#include "resources/window_icon.hpp"
#include "win32/platform.hpp"

int main() {
    taviq::shell::win32::Win32Platform platform;
    const auto metrics = platform.icon_metrics();
    const auto icon = taviq::resources::make_default_window_icon(platform);
    if (!icon) {
        std::printf("error no-icon\n");
        return 1;
    }
    std::printf("size=%ux%u metrics=%dx%d rgba=", icon->width, icon->height, metrics.width, metrics.height);
    for (const auto value : icon->rgba)
        std::printf("%02x", value);
    std::printf("\n");
    return 0;
}
