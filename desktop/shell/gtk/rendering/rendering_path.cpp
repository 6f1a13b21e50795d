#include "gtk/rendering/rendering_path.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace taviq::shell::gtk {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b,
        [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
}

// Mesa reads its boolean variables so: "1", "true", "y" or "yes" (any case) is true.
bool mesa_true(const std::optional<std::string>& value) {
    if (!value)
        return false;
    return *value == "1" || equals_ignoring_case(*value, "true") || equals_ignoring_case(*value, "y") ||
           equals_ignoring_case(*value, "yes");
}

bool software_gl(const GraphicsFacts& facts) {
    if (mesa_true(facts.libgl_always_software))
        return true;
    if (facts.gallium_driver == "llvmpipe" || facts.gallium_driver == "softpipe")
        return true;
    // Without a render node Mesa has no hardware driver to load; NVIDIA's own driver needs none.
    if (!facts.render_node && !facts.nvidia_device)
        return true;
    return facts.display == DisplayServer::X11WithoutDirectRendering;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RenderingPath::environment() const {
    std::vector<std::pair<std::string, std::string>> variables;
    if (gtk == GtkRenderer::Cairo) {
        // GSK_RENDERER alone still has GDK set GL up on the display to pick its visual, which
        // loads and starts the whole software driver; "gl-disable" spares that as well.
        variables.emplace_back("GSK_RENDERER", "cairo");
        variables.emplace_back("GDK_DEBUG", "gl-disable");
    }
    if (web == WebCompositing::Off) {
        // The variable rather than the web view's hardware acceleration setting: WebKit reads the
        // variable before it probes this process's display for GPU buffers, the setting only after.
        variables.emplace_back("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
        // Uncomposited pages share no GPU buffers, so the DMA-BUF renderer has nothing to carry.
        variables.emplace_back("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
        // Before its first web process WebKit starts the whole GL driver here only to ask it for its
        // DRM render node; software GL has none. A node that does not exist is the same answer
        // given up front: tens of milliseconds and MiB are spared, and nothing ever opens it.
        variables.emplace_back("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/none");
    }
    return variables;
}

RenderingPath decide_rendering_path(const GraphicsFacts& facts) {
    if (!software_gl(facts))
        return {};
    RenderingPath path;
    if (!facts.gsk_renderer && !facts.gdk_debug)
        path.gtk = GtkRenderer::Cairo;
    if (!facts.webkit_disable_compositing_mode && !facts.webkit_force_compositing_mode &&
        !facts.webkit_disable_dmabuf_renderer && !facts.webkit_web_render_device_file)
        path.web = WebCompositing::Off;
    return path;
}

}  // namespace taviq::shell::gtk
