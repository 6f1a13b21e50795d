#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

enum class GtkRenderer {
    AsConfigured,  // GTK's own choice, or the one the user's environment makes
    Cairo,         // GTK draws with cairo and never initialises GL
};

enum class WebCompositing {
    AsConfigured,  // WebKit's own choice, or the one the user's environment makes
    Off,           // WebKit paints without accelerated compositing and looks for no GPU buffers
};

struct RenderingPath {
    GtkRenderer gtk = GtkRenderer::AsConfigured;
    WebCompositing web = WebCompositing::AsConfigured;

    bool operator==(const RenderingPath&) const = default;

    // The variables that make GTK and WebKit take this path. The program sets them for itself
    // before GTK starts, and the programs it starts do not inherit them.
    std::vector<std::pair<std::string, std::string>> environment() const;
};

// With a software GL driver, GTK draws with cairo and WebKit without accelerated compositing: both
// are faster and far smaller there. A hardware driver keeps GL. A toolkit whose rendering the
// user's environment already sets is left as the user set it.
RenderingPath decide_rendering_path(const GraphicsFacts& facts);

}  // namespace taviq::shell::gtk
