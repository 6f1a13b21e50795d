#pragma once

#include <optional>
#include <string>

namespace taviq::shell::gtk {

// What the display the program will draw on offers for OpenGL.
enum class DisplayServer {
    Wayland,
    X11WithDirectRendering,     // DRI2, DRI3 or NVIDIA's own GLX: GL runs on the machine's driver
    X11WithoutDirectRendering,  // a virtual or remote X server: Mesa can only rasterise in software
    Unknown,                    // not asked, or no display that GDK could open
};

// The facts about the machine that tell a software GL driver from a hardware one, gathered before
// GTK opens its display. Each variable is its value in the environment, or nothing when unset.
struct GraphicsFacts {
    std::optional<std::string> gsk_renderer;
    std::optional<std::string> gdk_debug;
    std::optional<std::string> webkit_disable_compositing_mode;
    std::optional<std::string> webkit_force_compositing_mode;
    std::optional<std::string> webkit_disable_dmabuf_renderer;
    std::optional<std::string> webkit_web_render_device_file;
    std::optional<std::string> libgl_always_software;
    std::optional<std::string> gallium_driver;
    bool render_node = false;    // a DRM render node under /dev/dri
    bool nvidia_device = false;  // NVIDIA's proprietary driver, which needs no render node
    DisplayServer display = DisplayServer::Unknown;
};

// Reads the environment, /dev and, on a machine with a GPU device, the X server's extensions: well
// under a millisecond, before GTK starts and before any other thread runs.
GraphicsFacts gather_graphics_facts();

}  // namespace taviq::shell::gtk
