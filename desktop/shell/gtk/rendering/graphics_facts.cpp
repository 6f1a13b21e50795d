#include "gtk/rendering/graphics_facts.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace taviq::shell::gtk {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool set_and_not_empty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool has_render_node() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

// Whether X clients on this display render on the machine's GL driver: Mesa needs DRI2 or DRI3 for
// that, NVIDIA's driver its own GLX; a virtual or remote X server has none of them.
DisplayServer x11_display() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return DisplayServer::Unknown;
    int opcode = 0;
    int event = 0;
    int error = 0;
    bool direct = false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        direct = direct || XQueryExtension(display, extension, &opcode, &event, &error);
    XCloseDisplay(display);
    return direct ? DisplayServer::X11WithDirectRendering : DisplayServer::X11WithoutDirectRendering;
}

// The display GDK will open: its first backend in GDK_BACKEND that has a display to connect to.
DisplayServer display_server() {
    const std::string backends = variable("GDK_BACKEND").value_or("*");
    std::string_view rest = backends;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view backend = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if ((backend == "*" || backend == "wayland") && set_and_not_empty("WAYLAND_DISPLAY"))
            return DisplayServer::Wayland;
        if ((backend == "*" || backend == "x11") && set_and_not_empty("DISPLAY"))
            return x11_display();
    }
    return DisplayServer::Unknown;
}

}  // namespace

GraphicsFacts gather_graphics_facts() {
    GraphicsFacts facts;
    facts.gsk_renderer = variable("GSK_RENDERER");
    facts.gdk_debug = variable("GDK_DEBUG");
    facts.webkit_disable_compositing_mode = variable("WEBKIT_DISABLE_COMPOSITING_MODE");
    facts.webkit_force_compositing_mode = variable("WEBKIT_FORCE_COMPOSITING_MODE");
    facts.webkit_disable_dmabuf_renderer = variable("WEBKIT_DISABLE_DMABUF_RENDERER");
    facts.webkit_web_render_device_file = variable("WEBKIT_WEB_RENDER_DEVICE_FILE");
    facts.libgl_always_software = variable("LIBGL_ALWAYS_SOFTWARE");
    facts.gallium_driver = variable("GALLIUM_DRIVER");
    facts.render_node = has_render_node();
    facts.nvidia_device = access("/dev/nvidiactl", F_OK) == 0;
    // Without a GPU device the display cannot change the answer: spare the round trip to it.
    if (facts.render_node || facts.nvidia_device)
        facts.display = display_server();
    return facts;
}

}  // namespace taviq::shell::gtk
